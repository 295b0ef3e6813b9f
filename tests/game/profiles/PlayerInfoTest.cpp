/*
 * Checks that PlayerInfo's Load and Save move its fields between the object and the current
 * profile's [Main], [Levels] and [Notebook] sections. Load replaces every field, the notebook map
 * included. AddProgressStep raises progress by one ProgressParts share and stores it in the
 * profile without writing the file. ProgressParts reads [Game] ProgressParts from the game ini and
 * keeps it until ResetProgressParts, and any value below one counts as one. With no profile
 * selected, Load gives start values and Save writes nothing.
 */
#include "game/profiles/PlayerInfo.h"

#include "platform/fs/ScratchFolder.h"
#include "tests/game/support/ProfileFolderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tandry::GetProfileManager;
using Tandry::PlayerInfo;

class PlayerInfoTest : public ShellTest::ProfileFolderFixture {};

TEST_F(PlayerInfoTest, NewProfileLoadsStartValuesAndSavesThem)
{
    UseNewProfile(L"Ann");
    PlayerInfo info;
    // These values are not start values, and there is a stray notebook, so the checks show that
    // Load resets every field on a profile that stores no keys.
    info.progress = 0.7f;
    info.showTutorial = false;
    info.currentTutorial = 9;
    info.notebooks["old"];
    info.Load();
    EXPECT_EQ(info.progress, 0.0f);
    EXPECT_TRUE(info.showTutorial);
    EXPECT_EQ(info.currentTutorial, 0);
    EXPECT_FALSE(info.gameComplete);
    EXPECT_TRUE(info.notebooks.empty());

    // Save fills the store and SaveCurrentProfile writes the file. Progress 0 is written as "0",
    // and an empty notebook list as an empty value.
    info.Save();
    GetProfileManager().SaveCurrentProfile();
    Tandry::NarrowIniDocument saved = SavedProfile();
    EXPECT_EQ(ValueOf(saved, "Main", "IsShowTutorial"), "1");
    EXPECT_EQ(ValueOf(saved, "Main", "IsGameComplete"), "0");
    EXPECT_EQ(ValueOf(saved, "Main", "CurTutor"), "0");
    EXPECT_EQ(ValueOf(saved, "Main", "Progress"), "0");
    EXPECT_EQ(ValueOf(saved, "Main", "Notebook"), "");
    // The play time is kept under [Levels], not [Main].
    EXPECT_EQ(ValueOf(saved, "Levels", "TimePlayed"), "0");
}

TEST_F(PlayerInfoTest, EveryValueReadsBackInANewStore)
{
    UseNewProfile(L"Ann");
    PlayerInfo info;
    info.timePlayed = 12.5f;
    info.progress = 0.375f;
    info.gameComplete = true;
    info.showTutorial = false;
    info.currentTutorial = 7;
    info.tutorialHogItems = true;
    info.tutorialHogHint = true;
    // operator[] creates the entries. One has only a spread and the other only a record, so both
    // shapes must come back.
    info.notebooks["b"].spread = 2;
    info.notebooks["a"].records.push_back({"x", 4});
    info.Save();
    // Shutting down writes the profile and drops the store, so the Load below reads from disk into
    // a new manager.
    Tandry::ShutdownProfileManager();

    PlayerInfo read;
    read.Load();
    EXPECT_EQ(read.timePlayed, 12.5f);
    EXPECT_EQ(read.progress, 0.375f);
    EXPECT_TRUE(read.gameComplete);
    EXPECT_FALSE(read.showTutorial);
    EXPECT_EQ(read.currentTutorial, 7);
    EXPECT_TRUE(read.tutorialHogItems);
    EXPECT_TRUE(read.tutorialHogHint);
    ASSERT_EQ(read.notebooks.size(), 2u);
    EXPECT_EQ(read.notebooks["b"].spread, 2);
    ASSERT_EQ(read.notebooks["a"].records.size(), 1u);
    EXPECT_EQ(read.notebooks["a"].records[0].name, "x");
    EXPECT_EQ(read.notebooks["a"].records[0].pages, 4);
}

// A step is one action of a group that changes the scene besides: the file
// takes it with the rest, when the board writes the game.
TEST_F(PlayerInfoTest, ProgressStepsAddOnePartEachToTheProfileAndLeaveTheFileAsItWas)
{
    // With 4 parts each step adds 0.25. The fifth step reaches 1.25, so progress is not held at 1.
    SetGameIni("[Game]\nProgressParts=4\n");
    UseNewProfile(L"Ann");
    // Saved once, so its bytes can be compared: each step changes the store's value but must leave
    // these bytes as they are.
    GetProfileManager().SaveCurrentProfile();
    const std::string fileBefore = TestSupport::ReadFile(Profiles() / "profile0.prf");
    PlayerInfo info;
    const std::vector<std::string> stored = {"0.25", "0.5", "0.75", "1", "1.25"};
    for (const std::string& expected : stored) {
        info.AddProgressStep();
        // The stored text is the shortest form of the number, for example "1" rather than "1.00".
        EXPECT_EQ(GetProfileManager().GetString("Main", "Progress"), expected);
        EXPECT_EQ(TestSupport::ReadFile(Profiles() / "profile0.prf"), fileBefore) << expected;
    }
    EXPECT_EQ(info.progress, 1.25f);
    GetProfileManager().SaveCurrentProfile();
    Tandry::NarrowIniDocument saved = SavedProfile();
    EXPECT_EQ(ValueOf(saved, "Main", "Progress"), "1.25");
}

TEST_F(PlayerInfoTest, ProgressPartsIsReadOnceAndBelowOneCountsAsOne)
{
    struct Case {
        const char* ini;
        int parts;
    };
    // An empty ini gives 22 parts, and 0 and -3 both give 1.
    for (const Case& c : {Case{"", 22}, Case{"[Game]\nProgressParts=4\n", 4}, Case{"[Game]\nProgressParts=0\n", 1},
                          Case{"[Game]\nProgressParts=-3\n", 1}}) {
        Tandry::ResetGameIni();
        // Both resets are needed in every case. Without ResetProgressParts, the count cached by
        // the previous case would come back.
        Tandry::ResetProgressParts();
        SetGameIni(c.ini);
        EXPECT_EQ(Tandry::ProgressParts(), c.parts) << c.ini;
    }
    // Only the ini is reset here, so the 1 cached from the -3 case is still returned although the
    // ini now says 9.
    Tandry::ResetGameIni();
    SetGameIni("[Game]\nProgressParts=9\n");
    EXPECT_EQ(Tandry::ProgressParts(), 1) << "the value read first stays until the reset";
}

TEST_F(PlayerInfoTest, NotebookIsStoredAsOneValueAndReadsBackEqual)
{
    UseNewProfile(L"Ann");
    PlayerInfo info;
    Tandry::NotebookEntry& book = info.notebooks["book_new"];
    book.spread = 3;
    book.newRecord = true;
    book.records = {{"a", 1}, {"b", 2}};
    info.Save();
    GetProfileManager().SaveCurrentProfile();
    Tandry::NarrowIniDocument saved = SavedProfile();
    // The entry is stored as one comma text under its name: spread 3, newRecord as 1, then a name
    // and a page count for each record. [Main] Notebook lists the names.
    EXPECT_EQ(ValueOf(saved, "Notebook", "book_new"), "3,1,a,1,b,2");
    EXPECT_EQ(ValueOf(saved, "Main", "Notebook"), "book_new");

    PlayerInfo read;
    read.Load();
    ASSERT_EQ(read.notebooks.count("book_new"), 1u);
    const Tandry::NotebookEntry& back = read.notebooks["book_new"];
    EXPECT_EQ(back.spread, 3);
    EXPECT_TRUE(back.newRecord);
    ASSERT_EQ(back.records.size(), 2u);
    EXPECT_EQ(back.records[1].name, "b");
    EXPECT_EQ(back.records[1].pages, 2);
}

TEST_F(PlayerInfoTest, StoredTextsLoadWhatTheyCan)
{
    UseNewProfile(L"Ann");
    Tandry::ProfileManager& store = GetProfileManager();
    // "lost" has no [Notebook] key, "twice" is listed twice, empty names are skipped.
    store.SetValue("Main", "Notebook", " lost,,twice, twice ,odd");
    store.SetValue("Notebook", "twice", "1,0,r,5");
    // Traced: "x" gives spread 0 and "1" sets newRecord. The empty token is skipped. "a" takes "b"
    // as its count, which is no number, and "c" has no count at all.
    store.SetValue("Notebook", "odd", "x,1,,a,b,c");
    store.SetValue("Main", "IsShowTutorial", "true");
    store.SetValue("Main", "IsGameComplete", "1");
    store.SetValue("Main", "TutorialHogHint", "01");
    // Not a number, so it reads as tutorial 0.
    store.SetValue("Main", "CurTutor", "abc");
    PlayerInfo info;
    info.Load();
    EXPECT_FALSE(info.showTutorial) << "only \"1\" is true";
    EXPECT_TRUE(info.gameComplete);
    EXPECT_FALSE(info.tutorialHogHint);
    EXPECT_EQ(info.currentTutorial, 0);

    ASSERT_EQ(info.notebooks.size(), 3u);
    // Listed in [Main] without a [Notebook] key, "lost" still gets an entry, which is empty. The
    // leading space of " lost" is trimmed.
    EXPECT_EQ(info.notebooks["lost"].spread, 0);
    EXPECT_FALSE(info.notebooks["lost"].newRecord);
    EXPECT_TRUE(info.notebooks["lost"].records.empty());
    // " twice " trims to the same name, so it makes no second entry.
    EXPECT_EQ(info.notebooks["twice"].records.size(), 1u);
    const Tandry::NotebookEntry& odd = info.notebooks["odd"];
    EXPECT_EQ(odd.spread, 0);
    EXPECT_TRUE(odd.newRecord);
    ASSERT_EQ(odd.records.size(), 2u);
    // A count that is no number, or none, reads as the page every record takes.
    EXPECT_EQ(odd.records[0].name, "a");
    EXPECT_EQ(odd.records[0].pages, 1);
    EXPECT_EQ(odd.records[1].name, "c");
    EXPECT_EQ(odd.records[1].pages, 1);
}

TEST_F(PlayerInfoTest, WithoutAProfileLoadGivesStartValuesAndSaveWritesNothing)
{
    // No profile is selected in this test.
    PlayerInfo info;
    info.currentTutorial = 4;
    info.Load();
    EXPECT_EQ(info.currentTutorial, 0);
    info.progress = 0.5f;
    info.Save();
    info.AddProgressStep();
    Tandry::ShutdownProfileManager();
    // After the shutdown, not one file has been written under the profiles folder.
    EXPECT_TRUE(TestSupport::NamesIn(data.Path() / "profiles").empty());
}

} // namespace
