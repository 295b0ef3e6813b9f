// A hidden-object test with pictures: the profile fixture, a widget host
// whose images are read from the data folder, and helpers that copy a
// checked-in picture ("layers.ini" and "pic.ini" of tests/data/hog/<name>/)
// into "data/hog/<name>/" of the data folder, draw its element images as
// small PNGs, and give item names their texts in the language table. The
// read-once settings, the image queue and the process list are put back.
#pragma once

#include "game/animation/ProcessList.h"
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/PickHintTarget.h"
#include "game/hog/TLevel.h"
#include "game/hog/TNotepad.h"
#include "resources/images/ImageLib.h"
#include "resources/images/ImageWriters.h"
#include "resources/ini/LangTable.h"
#include "tests/game/hog/HogProfileFixture.h"
#include "tests/support/BuildPaths.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "util/StringUtils.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace HogTest {

class HogPictureFixture : public HogProfileFixture {
protected:
    void SetUp() override
    {
        HogProfileFixture::SetUp();
        ResetSettings();
    }
    void TearDown() override
    {
        Tandry::FreeAllProcesses();
        ResetSettings();
        HogProfileFixture::TearDown();
    }
    static void ResetSettings()
    {
        Tandry::ResetDeferredImageQueue();
        Tandry::ResetItemsInHog();
        Tandry::ResetNotepadLines();
        Tandry::ResetPlaceAllSpheres();
        Tandry::ResetPickHintTarget();
        Tandry::ResetLangTableForTests();
    }

    static std::filesystem::path PictureFolder(const std::string& name)
    {
        return std::filesystem::path("data") / "hog" / name;
    }
    // The checked-in ini files of the picture, into the data folder.
    static void CopyPicture(const std::string& name)
    {
        const std::filesystem::path from = std::filesystem::path(BuildPaths::TestData()) / "hog" / name;
        std::filesystem::create_directories(PictureFolder(name));
        for (const char* file : {"layers.ini", "pic.ini"})
            std::filesystem::copy_file(from / file, PictureFolder(name) / file,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // A width x height PNG of one colour at "data/hog/<picture>/<key>.png".
    static void WriteImage(const std::string& picture, const std::string& key, int width, int height,
                           uint32_t argb = 0xFF808080u)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), argb);
        WriteImage(picture, key, width, height, pixels);
    }
    static void WriteImage(const std::string& picture, const std::string& key, int width, int height,
                           const std::vector<uint32_t>& pixels)
    {
        const std::filesystem::path path = PictureFolder(picture) / (key + ".png");
        std::filesystem::create_directories(path.parent_path());
        Tandry::ImageLib::ImageView view;
        view.width = width;
        view.height = height;
        view.bits = pixels.data();
        ASSERT_TRUE(Tandry::SavePngToFile(path.string(), view)) << path;
    }
    static void DrainImageQueue()
    {
        while (Tandry::GetDeferredImageQueue().LoadFirst()) {
        }
    }
    // The item name's text in the "Keys" section of the language table.
    static void SetItemText(const std::string& itemName, const std::wstring& text)
    {
        Tandry::WideIniDocument& table = Tandry::GetLangTable();
        table.FindOrAddKey(table.FindOrAddSection(L"Keys"), Tandry::WidenString(itemName)).SetValue(text);
    }
    // The loft picture: copied, an image for every layer, and the texts
    // Coin, Key, Cup, Mug, Jug and Dust.
    static void MakeLoft()
    {
        CopyPicture("loft");
        WriteImage("loft", "bg", 64, 64);
        WriteImage("loft", "shelf", 64, 8);
        WriteImage("loft", "clock/clock_1", 8, 8);
        WriteImage("loft", "clock/clock_2", 8, 8);
        WriteImage("loft", "trash/coin/coin", 6, 6);
        WriteImage("loft", "trash/key/key", 6, 6);
        WriteImage("loft", "trash/cup", 6, 6);
        WriteImage("loft", "trash/cup2", 6, 6);
        WriteImage("loft", "trash/dust_fx", 6, 6);
        WriteImage("loft", "fire/fire1_effect", 6, 6);
        for (const auto& [name, text] : {std::pair{"coin", L"Coin"}, {"key", L"Key"}, {"cup", L"Cup"},
                                         {"mug", L"Mug"}, {"jug", L"Jug"}, {"dust", L"Dust"}})
            SetItemText(name, text);
    }

    Tandry::FakeWidgetHost host;
};

} // namespace HogTest
