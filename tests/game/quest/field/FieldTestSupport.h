// What the close-up field tests share: the item fixture's scene "hall" and
// picture, a frame layout "data/gui/ramka/" served by the fake host and set
// as the shared one, the texts of [Interface], [Scenes] and [Hint], an
// inventory pool and a portrait lent to the scene, and fields built from
// "Field" elements the way the scene loader builds them.
#pragma once

#include "game/controls/Avatar.h"
#include "game/layouts/GuiLayout.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/pool/QstPoolData.h"
#include "tests/game/quest/items/ItemTestSupport.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuestTest {

// One entry of a fixture frame layout and its picture (none when empty).
struct FrameEntry {
    std::string name;
    int x = 0;
    int y = 0;
    LayerPicture pixels;
};

class FieldFixture : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        WriteTexts();
        scene->SetPool(&pool);
        scene->SetPortrait(&portrait);
    }
    void TearDown() override
    {
        fields.clear();
        Tandry::ResetGameControllerCommon();
        frame.reset();
        ItemFixture::TearDown();
    }

    void WriteTexts(const std::vector<std::pair<std::wstring, std::wstring>>& scenes = {})
    {
        Tandry::WideIniDocument document;
        const auto interface = document.FindOrAddSection(L"Interface");
        document.FindOrAddKey(interface, L"FieldClose").SetValue(L"Close it");
        document.FindOrAddKey(interface, L"FieldSkip").SetValue(L"Skip it");
        const auto section = document.FindOrAddSection(L"Scenes");
        document.FindOrAddKey(section, L"scene_cellar").SetValue(L"Cellar");
        for (const auto& [key, text] : scenes)
            document.FindOrAddKey(section, key).SetValue(text);
        ASSERT_TRUE(Tandry::WideIniDocument::SaveUtf16("res\\lang.ini", document));
        Tandry::ResetLangTableForTests();
    }

    // Writes "data/gui/ramka/layers.ini", serves its pictures and makes the
    // layout the shared frame layout.
    void UseFrame(const std::vector<FrameEntry>& entries)
    {
        std::string ini = "[layers]\n";
        int layer = 0;
        for (const FrameEntry& entry : entries) {
            ini += entry.name + "=" + std::to_string(entry.x) + " " + std::to_string(entry.y) + " 0 0 0 0 " +
                   std::to_string(layer++) + "\n";
            if (entry.pixels.width > 0)
                pictures["data/gui/ramka/" + entry.name] = entry.pixels;
        }
        std::filesystem::create_directories(scratch.Path() / "data/gui/ramka");
        TestSupport::WriteFile(scratch.Path() / "data/gui/ramka/layers.ini", ini);
        frame = std::make_unique<Tandry::GuiLayout>("data/gui/ramka/", true);
        Tandry::GetGameControllerCommon().frameLayout = frame.get();
    }

    // Frame 12 x 12 at (100, 100); plates 40 x 10 at (90, 92) and (90, 106),
    // so the insets are 8 and 4; buttons 20 x 6 on the plates.
    void UseStandardFrame()
    {
        UseFrame({{"frame", 100, 100, SolidPicture(12, 12, 0xFFC08040u)},
                  {"up", 90, 92, SolidPicture(40, 10, 0xFF604020u)},
                  {"bottom", 90, 106, SolidPicture(40, 10, 0xFF604020u)},
                  {"close/close_in", 100, 108, SolidPicture(20, 6, 0xFF0000FFu)},
                  {"close/close_ac", 100, 108, SolidPicture(20, 6, 0xFF00FF00u)},
                  {"close/close_dn", 100, 108, SolidPicture(20, 6, 0xFFFF0000u)},
                  {"skip/skip_in", 100, 94, SolidPicture(20, 6, 0xFF0000FFu)},
                  {"skip/skip_ac", 100, 94, SolidPicture(20, 6, 0xFF00FF00u)},
                  {"skip/skip_dn", 100, 94, SolidPicture(20, 6, 0xFFFF0000u)}});
    }

    // A field of the scene built from the element as the scene loader does:
    // loaded, linked, its groups linked, laid out.
    Tandry::QstField* MakeField(const std::string& xml, bool layOut = true)
    {
        fields.push_back(std::make_unique<Tandry::QstField>(scene.get(), &picture));
        Tandry::QstField* made = fields.back().get();
        Tandry::XmlElement element = Element(xml);
        made->Load(element, picture);
        made->LinkLayers(picture);
        made->LinkVisibleGroups();
        if (layOut)
            made->LoadImages();
        return made;
    }

    std::unique_ptr<Tandry::GuiLayout> frame;
    Tandry::QstPoolData pool;
    Tandry::Avatar portrait;
    std::vector<std::unique_ptr<Tandry::QstField>> fields;
};

} // namespace QuestTest
