// A hidden-object level's saved state from arbitrary profile values: the
// bytes, split at zero bytes, are "HintsStay", "lang", "CurrList" and
// "Notepad" of the level, then key and value pairs of the picture's used
// counts. Starting the level chooses its items and restores that state. No
// element is ever listed twice; a fresh choice counts its records exactly;
// afterwards the saved section is gone, or untouched for another language.
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/TLevel.h"
#include "resources/ini/LangTable.h"
#include "util/RandomGenerator.h"

#include "tests/fuzz/game/hog/HogFuzzSetup.h"

#include <fstream>

namespace {

constexpr char kLayers[] = "[loft]\nbg = 0 0 0 0 0 255 0\nclock/clock_1 = 40 4 0 0 0 255 3\n"
                           "clock/clock_2 = 40 4 0 0 0 255 2\ntrash/coin/coin = 8 8 0 0 0 255 5\n"
                           "trash/key/key = 20 8 0 0 0 255 4\ntrash/cup = 30 20 0 0 0 128 5\n"
                           "trash/cup2 = 44 20 0 0 0 255 6\ntrash/dust_fx = 2 2 0 0 0 255 7\n";
constexpr char kPic[] = "[loft]\ntrash/coin = coin\ntrash/key = key/coin\ntrash/cup = cup/mug\n"
                        "trash/cup2 = mug\ntrash/dust_fx = dust\n";

void WriteText(const char* path, const char* text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HogFuzz::World& world = HogFuzz::Setup();
    FuzzScratchFolder inside;
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    FuzzCheck(store.LoadCurrentProfile());
    std::filesystem::remove("res/lang.ini");
    std::filesystem::create_directories("data/hog/loft");
    WriteText("data/hog/loft/layers.ini", kLayers);
    WriteText("data/hog/loft/pic.ini", kPic);

    std::vector<std::string> values(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            values.emplace_back();
        else
            values.back() += static_cast<char>(data[i]);
    }
    values.resize(std::max<size_t>(values.size(), 4));
    const std::string section = "loft/1_loft";
    store.SetValue("loft/1", "HintsStay", values[0]);
    store.SetValue(section, "lang", values[1]);
    store.SetValue(section, "CurrList", values[2]);
    store.SetValue(section, "Notepad", values[3]);
    for (size_t i = 4; i + 1 < values.size(); i += 2)
        store.SetValue("ispy_loft_used", values[i], values[i + 1]);

    // What the store holds of them.
    const std::string heldList = store.GetString(section, "CurrList");
    const std::string heldNotepad = store.GetString(section, "Notepad");
    const bool restored = store.HasKey(section, "CurrList") && store.GetString(section, "lang").empty();
    {
        Tandry::TLevel level("loft/1");
        level.Load();
        Tandry::CrtSeed(5);
        level.SetHogItem("key");
        Tandry::TPicture& picture = *level.GetPictures().front();
        // A restored state's counts are the profile's; a fresh choice's are exact.
        HogFuzz::CheckLists(picture, !restored);
        if (restored)
            FuzzCheck(!store.HasKey(section, "CurrList"));
        else
            FuzzCheck(store.GetString(section, "CurrList") == heldList &&
                      store.GetString(section, "Notepad") == heldNotepad);
        level.SaveState();
    }
    FuzzCheck(Tandry::GetDeferredImageQueue().Count() == 0);
    for (const char* name : {"loft/1", "loft/1_loft", "ispy_loft_used"})
        store.RemoveSection(name);
    HogFuzz::EndInput(world);
    return 0;
}
