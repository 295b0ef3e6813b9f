// A hidden-object picture from arbitrary ini text: the bytes up to the first
// zero byte are its "layers.ini", those after it (to the next zero byte) its
// "pic.ini". The picture loads, its images come from the queue, it chooses
// its items, animates, draws, is clicked, and saves and restores its state.
// No element is ever listed twice, every record counts the elements that
// carry its text, and a rewritten pic.ini gives every findable back its item
// names when the picture is loaded again, and is not rewritten again unless
// it holds a key that begins no layer's key (nor is begun by one).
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

namespace {

std::string ReadPic()
{
    std::ifstream in("data/hog/fz/pic.ini", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> KeysOf(const char* path)
{
    Tandry::IniFile file;
    file.Load(path);
    std::vector<std::string> keys;
    file.GetKeyNames("fz", keys);
    return keys;
}

// A pic.ini key that agrees with no layers.ini key over the shorter length.
bool HasStrayKey()
{
    const std::vector<std::string> layers = KeysOf("data/hog/fz/layers.ini");
    for (const std::string& key : KeysOf("data/hog/fz/pic.ini")) {
        const bool agrees = std::any_of(layers.begin(), layers.end(), [&key](const std::string& layer) {
            const size_t length = std::min(key.size(), layer.size());
            return key.compare(0, length, layer, 0, length) == 0;
        });
        if (!agrees)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HogFuzz::World& world = HogFuzz::Setup();
    FuzzScratchFolder inside;
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    FuzzCheck(store.LoadCurrentProfile());
    std::filesystem::remove("res/lang.ini");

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
        const std::string picAfter = ReadPic();
        if (picAfter != picBefore) {
            // A line without "=" is no key: a rewrite drops it.
            const std::string marked = picAfter + "\n;kept\n";
            FuzzScratchFolder::Write("data/hog/fz/pic.ini", reinterpret_cast<const uint8_t*>(marked.data()),
                                     marked.size());
            const bool stray = HasStrayKey();
            Tandry::TPicture again("fz", nullptr);
            while (Tandry::GetDeferredImageQueue().LoadFirst()) {
            }
            FuzzCheck(stray || ReadPic() == marked);
            FuzzCheck(again.GetFindables().size() == picture.GetFindables().size());
            for (size_t i = 0; i < picture.GetFindables().size(); ++i)
                FuzzCheck(again.GetFindables()[i]->itemNames == picture.GetFindables()[i]->itemNames);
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
    HogFuzz::EndInput(world);
    return 0;
}
