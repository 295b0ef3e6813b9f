// The counts of a restored items-to-find panel against its picture: a saved
// count can ask for no more elements than the restored list carries, and
// reading a hand-edited or damaged value leaves the language table (and its
// file) as they were, since the number word of every count a record can hold
// is there already.
#include "game/hog/TNotepad.h"
#include "game/hog/TPicture.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/LangTable.h"

#include "platform/fs/ScratchFolder.h"
#include "tests/game/hog/HogPictureFixture.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

class TNotepadSavedCountsTest : public HogTest::HogPictureFixture {};

using SavedRecord = std::pair<std::wstring, int>;

std::vector<SavedRecord> PanelRecords(Tandry::TPicture& picture)
{
    std::vector<SavedRecord> records;
    for (const Tandry::TNotepad::TRecord& record : picture.GetNotepad().GetRecords())
        records.emplace_back(record.itemText, record.count);
    return records;
}

// Three findables carry the text "A", one carries "B".
constexpr char kShedLayers[] = "[shed]\nbg = 0 0 0 0 0 255 0\ntrash/a1 = 0 0 0 0 0 255 1\n"
                               "trash/a2 = 4 0 0 0 0 255 2\ntrash/a3 = 8 0 0 0 0 255 3\n"
                               "trash/b = 12 0 0 0 0 255 4\n";
constexpr char kShedPic[] = "[shed]\ntrash/a1 = a\ntrash/a2 = a\ntrash/a3 = a\ntrash/b = b\n";
// Saved element lists: all four findables, or two of the A's found.
constexpr char kWholeList[] = "trash/a1|0041,trash/a2|0041,trash/a3|0041,trash/b|0042";
constexpr char kTwoAsLeft[] = "trash/a2|0041,trash/a3|0041,trash/b|0042";

TEST_F(TNotepadSavedCountsTest, SavedCountsAreBoundedByTheRestoredListAndNeverReachTheLanguageTable)
{
    // The language table's file would be written here.
    std::filesystem::create_directories("res");
    std::filesystem::create_directories(PictureFolder("shed"));
    TestSupport::WriteFile(PictureFolder("shed") / "layers.ini", kShedLayers);
    TestSupport::WriteFile(PictureFolder("shed") / "pic.ini", kShedPic);
    SetItemText("a", L"A");
    SetItemText("b", L"B");
    SetItemText("Num_2", L"two");
    SetItemText("Num_3", L"three");

    Tandry::TPicture picture("shed", nullptr);
    ASSERT_EQ(picture.GetFindables().size(), 4u);
    // As the level's start does: a fresh choice, then the saved state.
    picture.BuildItemList();

    const struct {
        const char* list;
        const char* notepad;
        std::vector<SavedRecord> records;
    } cases[] = {
        {kWholeList, "0041/3", {{L"A", 3}}},
        {kWholeList, "0041/3,0042/1", {{L"A", 3}, {L"B", 1}}},
        // More than the picture holds, however far.
        {kWholeList, "0041/4,0042/1", {{L"B", 1}}},
        {kWholeList, "0041/1109242", {}},
        {kWholeList, "0042/2147483647", {}},
        // More than the restored list still holds.
        {kTwoAsLeft, "0041/3,0042/1", {{L"B", 1}}},
        {kTwoAsLeft, "0041/2", {{L"A", 2}}},
        // A text no listed element carries can only be a finished record.
        {kWholeList, "0043/1", {}},
        {kWholeList, "0043/0,0041/3", {{L"C", 0}, {L"A", 3}}},
        // Two tokens of one text count together; the one that overflows goes.
        {kWholeList, "0041/2,0041/2,0041/1", {{L"A", 3}}},
        // Zero, and a sign, which is no digit.
        {kWholeList, "0041/0", {{L"A", 0}}},
        {kWholeList, "0041/-3", {{L"A", 0}}},
        {kWholeList, "0041/-1109242,0042/1", {{L"A", 0}, {L"B", 1}}},
    };
    for (const auto& c : cases) {
        Store().SetValue("lvl_shed", "lang", "");
        Store().SetValue("lvl_shed", "CurrList", c.list);
        Store().SetValue("lvl_shed", "Notepad", c.notepad);
        const std::string tableBefore = Tandry::WideIniDocument::SaveBytes(Tandry::GetLangTable());
        picture.LoadState("lvl");
        EXPECT_EQ(PanelRecords(picture), c.records) << c.list << " / " << c.notepad;
        EXPECT_EQ(Tandry::WideIniDocument::SaveBytes(Tandry::GetLangTable()), tableBefore) << c.notepad;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path("res") / "lang.ini")) << c.notepad;
    }
}

} // namespace
