// A hidden-object picture from arbitrary ini text: the bytes up to the first
// zero byte are its "layers.ini", those after it (to the next zero byte) its
// "pic.ini". The picture loads, its images come from the queue, it chooses
// its items, animates, draws, is clicked, and saves and restores its state.
// No element is ever listed twice, every record counts the elements that
// carry its text, and a rewritten pic.ini has a line for every findable.
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/Sprite.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "resources/ini/IniFile.h"
#include "resources/ini/LangTable.h"
#include "util/RandomGenerator.h"

#include "tests/fuzz/game/hog/HogFuzzSetup.h"

#include <algorithm>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HogFuzz::Setup();
    FuzzScratchFolder inside;
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    FuzzCheck(store.LoadCurrentProfile());
    std::filesystem::remove("res/lang.ini");
    Tandry::ResetLangTableForTests();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t cut = std::min(bytes.find('\0'), bytes.size());
    const std::string layersText = bytes.substr(0, cut);
    const std::string rest = cut < bytes.size() ? bytes.substr(cut + 1) : std::string();
    const std::string picBefore = rest.substr(0, std::min(rest.find('\0'), rest.size()));
    std::filesystem::create_directories("data/hog/fz");
    FuzzScratchFolder::Write("data/hog/fz/layers.ini", reinterpret_cast<const uint8_t*>(layersText.data()),
                             layersText.size());
    FuzzScratchFolder::Write("data/hog/fz/pic.ini", reinterpret_cast<const uint8_t*>(picBefore.data()),
                             picBefore.size());

    {
        Tandry::TPicture picture("fz", nullptr);
        while (Tandry::GetDeferredImageQueue().LoadFirst()) {
        }
        std::ifstream written("data/hog/fz/pic.ini", std::ios::binary);
        const std::string picAfter((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
        if (picAfter != picBefore) {
            Tandry::IniFile reread;
            reread.Load("data/hog/fz/pic.ini");
            std::vector<std::string> keys;
            reread.GetKeyNames("fz", keys);
            for (const auto& element : picture.GetFindables())
                FuzzCheck(std::find(keys.begin(), keys.end(), element->name) != keys.end());
        }

        picture.SetHogItem("key");
        Tandry::CrtSeed(7);
        picture.BuildItemList();
        HogFuzz::CheckLists(picture, true);

        for (const float dt : {0.01f, 0.7f, 9.5f}) {
            for (const auto* list : {&picture.GetScenery(), &picture.GetFindables()})
                for (const auto& element : *list)
                    element->AdvanceAnimation(dt);
        }
        Tandry::MemoryImage drawn(nullptr);
        drawn.Create(64, 64);
        Tandry::Graphics g(&drawn);
        for (Tandry::TPaintElement* element : picture.GetElements())
            element->Draw(&g, Tandry::Point(), Tandry::Color(255, 255, 255, 255));
        for (int i = 0; i < 9; ++i)
            picture.FindElementAt(i * 7, 63 - i * 5);

        picture.SaveState("lvl");
        picture.LoadState("lvl");
        HogFuzz::CheckLists(picture, true);
        FuzzCheck(!store.HasKey("lvl_fz", "CurrList"));
    }
    FuzzCheck(Tandry::GetDeferredImageQueue().Count() == 0);
    store.RemoveSection("lvl_fz");
    std::filesystem::remove_all("data/hog/fz");
    return 0;
}
