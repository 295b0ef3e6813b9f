// The items-to-find panel's saved form on arbitrary text: the bytes are the
// value of the panel's "Notepad" key in the current profile. A picture
// restores it beside a saved element list: no record counts more than the
// listed elements carrying its text, and the language table is left as it
// was, since it holds the number word of every count the list can give. A
// panel of its own loads it too: loading never fails, makes at most one
// record per token and no negative count, and what the panel writes back
// reads back as the same records.
#include "game/hog/TNotepad.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/profiles/ProfileManager.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/LangTable.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"
#include "tests/fuzz/game/hog/HogFuzzSetup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Three findables carry "A", one "B"; the saved list has found one of the
// A's, so it holds two A's and a B.
constexpr char kShedLayers[] = "[shed]\nbg = 0 0 0 0 0 255 0\ntrash/a1 = 0 0 0 0 0 255 1\n"
                               "trash/a2 = 4 0 0 0 0 255 2\ntrash/a3 = 8 0 0 0 0 255 3\n"
                               "trash/b = 12 0 0 0 0 255 4\n";
constexpr char kShedPic[] = "[shed]\ntrash/a1 = a\ntrash/a2 = a\ntrash/a3 = a\ntrash/b = b\n";
constexpr char kSavedList[] = "trash/a2|0041,trash/a3|0041,trash/b|0042";

void WriteShed()
{
    std::filesystem::create_directories("data/hog/shed");
    std::ofstream("data/hog/shed/layers.ini", std::ios::binary) << kShedLayers;
    std::ofstream("data/hog/shed/pic.ini", std::ios::binary) << kShedPic;
}

std::vector<std::pair<std::wstring, int>> RecordsOf(const Tandry::TNotepad& notepad)
{
    std::vector<std::pair<std::wstring, int>> records;
    for (const Tandry::TNotepad::TRecord& record : notepad.GetRecords())
        records.emplace_back(record.itemText, record.count);
    return records;
}

void CheckRestoredBeside(const std::string& text)
{
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    Tandry::WideIniDocument& table = Tandry::GetLangTable();
    const auto keys = table.FindOrAddSection(L"Keys");
    for (const auto& [key, value] : {std::pair{L"a", L"A"}, {L"b", L"B"}, {L"Num_2", L"two"}})
        table.FindOrAddKey(keys, key).SetValue(value);

    Tandry::TPicture picture("shed", nullptr);
    picture.BuildItemList();
    store.SetValue("lvl_shed", "lang", "");
    store.SetValue("lvl_shed", "CurrList", kSavedList);
    store.SetValue("lvl_shed", "Notepad", text);
    const std::string tableBefore = Tandry::WideIniDocument::SaveBytes(table);
    picture.LoadState("lvl");
    const std::vector<Tandry::TPaintElement*>& listed = picture.GetElements();
    for (const Tandry::TNotepad::TRecord& record : picture.GetNotepad().GetRecords()) {
        const auto carriers = std::count_if(listed.begin(), listed.end(), [&record](const Tandry::TPaintElement* element) {
            return element->itemText == record.itemText;
        });
        FuzzCheck(record.count >= 0 && record.count <= carriers);
    }
    FuzzCheck(Tandry::WideIniDocument::SaveBytes(table) == tableBefore);
    FuzzCheck(!store.HasKey("lvl_shed", "CurrList"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HogFuzz::World& world = HogFuzz::Setup();
    FuzzScratchFolder inside;
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    FuzzCheck(store.LoadCurrentProfile());
    std::filesystem::remove("res/lang.ini");
    WriteShed();
    const std::string text(reinterpret_cast<const char*>(data), size);

    CheckRestoredBeside(text);

    store.SetValue("lvl_pic", "Notepad", text);
    Tandry::TNotepad notepad;
    notepad.LoadState("lvl_pic");
    const auto records = RecordsOf(notepad);
    FuzzCheck(records.size() <= static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1);
    for (const auto& [name, count] : records)
        FuzzCheck(count >= 0 && name.size() <= size / 4);

    notepad.SaveState("lvl_pic2");
    Tandry::TNotepad reread;
    reread.LoadState("lvl_pic2");
    FuzzCheck(RecordsOf(reread) == records);

    for (const char* section : {"lvl_pic", "lvl_pic2", "lvl_shed"})
        store.RemoveSection(section);
    // The panel of its own looks up the number word of any count it reads;
    // the table must not grow from input to input.
    HogFuzz::EndInput(world);
    return 0;
}
