/*
 * Tests for the common controller part, which lets only one controller at a time hold a current
 * level and keeps the player data, the profile load and the profile save. The fixture wipes every
 * registered controller and the scenario both before and after each test, so no earlier test's
 * current level is still registered. The shared LevelLog records each level's load, save and
 * delete, and RecordingController adds its own forget and clear entries there. The order of those
 * entries across controllers is what most tests check. The tests also read the profile file back
 * to see what each reset or save wrote.
 */
#include "game/profiles/GameControllerDer.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"

#include "tests/game/support/LevelTestSupport.h"
#include "tests/game/support/ProfileFolderFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using ShellTest::LevelLog;
using ShellTest::LoggingController;
using ShellTest::LoggingLevel;
using Strings = std::vector<std::string>;

class GameControllerTest : public ShellTest::ProfileFolderFixture {
protected:
    // The profile folder is set up first and the controllers reset after it; TearDown undoes these
    // in the opposite order.
    void SetUp() override
    {
        ProfileFolderFixture::SetUp();
        ShellTest::ResetControllersAndScenario();
    }
    void TearDown() override
    {
        // Controllers are wiped while the profile folder still exists, so anything a reset writes
        // goes into this test's folder.
        ShellTest::ResetControllersAndScenario();
        ProfileFolderFixture::TearDown();
    }

    // The one common part that every controller registers with; tests compare its current level
    // with the controller's own.
    static Tandry::GameControllerCommon& Common() { return Tandry::GetGameControllerCommon(); }
};

// Says when its release call and its clear-all call reach it.
class RecordingController : public LoggingController {
public:
    // Adds "forget <id>" and "clear <id>" to the shared log before the base class adds its own
    // entries, so the log shows which controller was reached and in what order.
    explicit RecordingController(std::string id) : mId(std::move(id)) {}
    void ForgetCurrent() override
    {
        LevelLog().push_back("forget " + mId);
        LoggingController::ForgetCurrent();
    }
    void ClearAll() override
    {
        LevelLog().push_back("clear " + mId);
        LoggingController::ClearAll();
    }

private:
    // The label that names this controller's entries in the log.
    std::string mId;
};

// A second request for the same name gives the same pointer with no second load, and switching
// back to "a" finds the kept level, so the log stays at two loads.
TEST_F(GameControllerTest, CurrentLevelIsLoadedOnceAndFollowsTheName)
{
    LoggingController controller;
    controller.SetCurrentName("a");
    LoggingLevel* first = controller.GetCurrentLevel();
    EXPECT_EQ(controller.GetCurrentLevel(), first);
    EXPECT_EQ(LevelLog(), Strings({"load a"}));
    EXPECT_EQ(Common().GetCurrentLevel(), first);

    controller.SetCurrentName("b");
    LoggingLevel* second = controller.GetCurrentLevel();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->name, "b");
    EXPECT_EQ(Common().GetCurrentLevel(), second);
    EXPECT_EQ(LevelLog(), Strings({"load a", "load b"})) << "the released level stays loaded";
    EXPECT_EQ(controller.Levels().size(), 2u);

    controller.SetCurrentName("a");
    EXPECT_EQ(controller.GetCurrentLevel(), first);
    EXPECT_EQ(LevelLog().size(), 2u);
}

// When hog takes the current level, quest is made to forget its own first, which puts "forget
// quest" between the two loads.
TEST_F(GameControllerTest, OnlyOneControllerHasACurrentLevel)
{
    RecordingController quest("quest");
    RecordingController hog("hog");
    quest.SetCurrentName("scene");
    quest.GetCurrentLevel();
    hog.SetCurrentName("level");
    LoggingLevel* level = hog.GetCurrentLevel();
    EXPECT_EQ(quest.CurrentOrNull(), nullptr);
    EXPECT_EQ(hog.CurrentOrNull(), level);
    EXPECT_EQ(Common().GetCurrentLevel(), level);
    EXPECT_EQ(LevelLog(), Strings({"load scene", "forget quest", "load level"}));

    Common().ReleaseCurrent();
    EXPECT_EQ(hog.CurrentOrNull(), nullptr);
    EXPECT_EQ(Common().GetCurrentLevel(), nullptr);
    // The second release adds no entry, so the last entry is still the first release's "forget
    // hog".
    Common().ReleaseCurrent();  // nothing left to release
    EXPECT_EQ(LevelLog().back(), "forget hog");
}

// The levels are loaded in the order c, a, b but saved in name order, and every save comes before
// any delete. The "saved" value for c in the profile comes from the logging level's save.
TEST_F(GameControllerTest, ClearAllSavesEveryLevelInNameOrderThenDeletesThem)
{
    UseNewProfile(L"Ann");
    LoggingController controller;
    for (const char* name : {"c", "a", "b"})
        controller.GetOrLoadLevel(name);
    controller.SetCurrentName("b");
    controller.GetCurrentLevel();
    LevelLog().clear();
    controller.ClearAll();
    EXPECT_EQ(LevelLog(), Strings({"save a", "save b", "save c", "delete a", "delete b", "delete c"}));
    EXPECT_TRUE(controller.Levels().empty());
    EXPECT_EQ(Common().GetCurrentLevel(), nullptr);
    EXPECT_EQ(Tandry::GetProfileManager().GetString("State", "c"), "saved");
}

// StoreAll writes nothing while this controller has no current level. It writes nothing again once
// the other controller takes the current level away.
TEST_F(GameControllerTest, StoreAllSavesOnlyWhileTheControllerHasACurrentLevel)
{
    LoggingController controller;
    LoggingController other;
    controller.GetOrLoadLevel("b");
    controller.GetOrLoadLevel("a");
    LevelLog().clear();
    controller.StoreAll();
    EXPECT_TRUE(LevelLog().empty());

    controller.SetCurrentName("b");
    controller.GetCurrentLevel();
    controller.StoreAll();
    EXPECT_EQ(LevelLog(), Strings({"save a", "save b"}));

    other.SetCurrentName("x");
    other.GetCurrentLevel();
    LevelLog().clear();
    controller.StoreAll();
    EXPECT_TRUE(LevelLog().empty());
}

// The early controller, registered first, has its current level released before any clear. The
// clears then run in registration order, each saving and then deleting its own levels, and the
// profile is written to file after all of them.
TEST_F(GameControllerTest, ResetLevelsReleasesClearsInRegistrationOrderThenSavesTheProfile)
{
    UseNewProfile(L"Ann");
    RecordingController early("early");
    RecordingController late("late");
    late.GetOrLoadLevel("f");
    early.SetCurrentName("s");
    early.GetCurrentLevel();
    LevelLog().clear();

    Common().ResetLevels();
    EXPECT_EQ(LevelLog(), Strings({"forget early", "clear early", "save s", "delete s", "clear late", "save f", "delete f"}));
    // The levels' states reached the file: the profile was saved after the clears.
    Tandry::NarrowIniDocument saved = SavedProfile();
    EXPECT_EQ(ValueOf(saved, "State", "s"), "saved");
    EXPECT_EQ(ValueOf(saved, "State", "f"), "saved");
    EXPECT_EQ(ValueOf(saved, "Main", "IsShowTutorial"), "1");
}

// With no profile chosen, levels are still saved and deleted in memory, but the profiles folder
// stays empty even after shutdown.
TEST_F(GameControllerTest, ResetLevelsWithoutAProfileWritesNothing)
{
    RecordingController controller("1");
    controller.GetOrLoadLevel("a");
    Common().ResetLevels();
    EXPECT_EQ(LevelLog(), Strings({"load a", "clear 1", "save a", "delete a"}));
    Tandry::ShutdownProfileManager();
    EXPECT_TRUE(TestSupport::NamesIn(data.Path() / "profiles").empty());
}

// An exit (ResetLevels) and a switch of traveller (Save, then ResetLevels)
// in the middle of a scene's sequence, and once it has ended: the profile
// was loaded at progress 0.25 with its level "before"; then the sequence's
// first half gave a progress step and moved the last place, and the level
// changed in memory.
struct HalfDoneLeave {
    // Shown as the case's name in failure output and in the test names.
    const char* name;
    // When true, Common().Save() runs before ResetLevels, as when the player switches traveller.
    bool switchOfTraveller;
    // What the recording scene service reports about a running sequence when the progress step is
    // taken.
    bool underWay;
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const HalfDoneLeave& c, std::ostream* out)
{
    *out << c.name;
}

class GameControllerLeaveTest : public GameControllerTest, public ::testing::WithParamInterface<HalfDoneLeave> {};

// While a sequence is under way, the level is dropped unsaved and the file gets the game exactly
// as Load found it, even if Save ran first. Once the sequence has ended, the level is saved and
// the stepped progress and the new last place are written.
TEST_P(GameControllerLeaveTest, AHalfDoneSequenceLeavesTheGameAsLastStoredWholeAndAnEndedOneIsStored)
{
    const HalfDoneLeave& c = GetParam();
    UseNewProfile(L"Ann");
    ShellTest::RecordingSceneService scenes;
    Tandry::SetSceneService(&scenes);
    Tandry::ProfileManager& profile = Tandry::GetProfileManager();
    profile.SetValue("Main", "Progress", "0.25");
    profile.SetValue("State", "s", "before");
    profile.SetValue("Main", "LastScene", "scene:s");
    // The player's profile loaded: the game as it stands there is whole.
    Common().Load();
    RecordingController controller("quest");
    controller.GetOrLoadLevel("s");
    Tandry::PlayerInfo& player = Common().GetPlayerInfo();

    // This is set before the progress step, so the step is taken inside or outside a sequence as
    // the case says.
    scenes.sequenceUnderWay = c.underWay;
    player.AddProgressStep();
    profile.SetValue("Main", "LastScene", "scene:next");
    // The progress after the step is read back as the profile stores it, so the file can be
    // compared string for string.
    const std::string stepped = profile.GetString("Main", "Progress");
    LevelLog().clear();
    if (c.switchOfTraveller)
        Common().Save();
    Common().ResetLevels();

    Tandry::NarrowIniDocument saved = SavedProfile();
    if (c.underWay) {
        EXPECT_EQ(LevelLog(), Strings({"clear quest", "delete s"})) << "the level is dropped unsaved";
        EXPECT_EQ(ValueOf(saved, "Main", "Progress"), "0.25");
        EXPECT_EQ(ValueOf(saved, "State", "s"), "before");
        EXPECT_EQ(ValueOf(saved, "Main", "LastScene"), "scene:s");
    } else {
        EXPECT_EQ(LevelLog(), Strings({"clear quest", "save s", "delete s"}));
        EXPECT_EQ(ValueOf(saved, "Main", "Progress"), stepped);
        EXPECT_EQ(ValueOf(saved, "State", "s"), "saved");
        EXPECT_EQ(ValueOf(saved, "Main", "LastScene"), "scene:next");
    }
    // The traveller chosen again later reads the document in memory, which
    // is the file's.
    EXPECT_EQ(profile.GetString("Main", "Progress"), ValueOf(saved, "Main", "Progress"));
    EXPECT_EQ(profile.GetString("State", "s"), ValueOf(saved, "State", "s"));
}

// The four cases cross exit or switch with a sequence under way or ended; the lambda gives each
// test its case's name.
INSTANTIATE_TEST_SUITE_P(Leaves, GameControllerLeaveTest,
                         ::testing::Values(HalfDoneLeave{"ExitHalfWay", false, true},
                                           HalfDoneLeave{"SwitchHalfWay", true, true},
                                           HalfDoneLeave{"ExitAfterTheSequence", false, false},
                                           HalfDoneLeave{"SwitchAfterTheSequence", true, false}),
                         [](const ::testing::TestParamInfo<HalfDoneLeave>& leave) { return leave.param.name; });

// Half-way through a sequence with nothing kept (no traveller was loaded as
// the player's), the document is written as it stands, as before.
TEST_F(GameControllerTest, AHalfDoneResetWithNothingKeptWritesTheDocumentAsItStands)
{
    // Common().Load() is never called here, so nothing is kept and the value set just now reaches
    // the file even though a sequence is under way.
    UseNewProfile(L"Ann");
    ShellTest::RecordingSceneService scenes;
    scenes.sequenceUnderWay = true;
    Tandry::SetSceneService(&scenes);
    Tandry::GetProfileManager().SetValue("Main", "LastScene", "scene:next");
    Common().ResetLevels();
    Tandry::NarrowIniDocument saved = SavedProfile();
    EXPECT_EQ(ValueOf(saved, "Main", "LastScene"), "scene:next");
}

// The traveller renamed on the profile screen after the game was left in
// the middle of a sequence: the game last stored whole goes back to the
// file under the new name, and a later start finds it so.
TEST_F(GameControllerTest, AHalfDoneResetAfterARenameWritesTheWholeGameUnderTheNewName)
{
    // The progress step happens mid-sequence and is followed by a rename. The reset writes the
    // game stored at Load, with progress 0.25, under the new name, and only that name is left in
    // the folder.
    UseNewProfile(L"Ann");
    ShellTest::RecordingSceneService scenes;
    Tandry::SetSceneService(&scenes);
    Tandry::ProfileManager& profile = Tandry::GetProfileManager();
    profile.SetValue("Main", "Progress", "0.25");
    Common().Load();
    scenes.sequenceUnderWay = true;
    Common().GetPlayerInfo().AddProgressStep();
    ASSERT_TRUE(profile.RenameProfile(L"Ann", L"Bo"));
    Common().ResetLevels();
    Tandry::ShutdownProfileManager();

    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Bo"});
    Tandry::GetProfileManager().SelectProfile(L"Bo");
    ASSERT_TRUE(Tandry::GetProfileManager().LoadCurrentProfile());
    EXPECT_EQ(Tandry::GetProfileManager().GetString("Main", "Progress"), "0.25");
}

// The short-lived controller releases its current level as it is destroyed. The later ResetLevels
// log has no "gone" entries, so it is no longer on the clear-all list either.
TEST_F(GameControllerTest, DestroyedControllerLeavesNoCallBehind)
{
    {
        RecordingController shortLived("gone");
        shortLived.SetCurrentName("t");
        shortLived.GetCurrentLevel();
    }
    EXPECT_EQ(Common().GetCurrentLevel(), nullptr);
    LevelLog().clear();
    RecordingController kept("kept");
    kept.SetCurrentName("k");
    // Both release through the common part and walk the clear-all list.
    kept.GetCurrentLevel();
    Common().ResetLevels();
    EXPECT_EQ(LevelLog(), Strings({"load k", "forget kept", "clear kept", "save k", "delete k"}));
}

// Load reads CurTutor into currentTutorial. Save writes each scenario level as done and a
// fraction: s2, only marked done, is written as "1,0.000", and s1 keeps the value that was loaded.
TEST_F(GameControllerTest, CommonPartOwnsThePlayerDataAndLoadsAndSavesTheGame)
{
    UseNewProfile(L"Ann");
    Tandry::GetProfileManager().SetValue("Main", "CurTutor", "5");
    Tandry::GetProfileManager().SetValue("Levels", "s1", "1,0.500");
    EXPECT_EQ(Common().GetPlayerData(), &Common().GetPlayerInfo());
    Common().Load();
    EXPECT_EQ(Common().GetPlayerInfo().currentTutorial, 5);

    Tandry::GetScenario().GetLevelInfo("s2").done = true;
    Common().GetPlayerInfo().progress = 0.5f;
    Common().Save();
    Tandry::NarrowIniDocument saved = SavedProfile();
    EXPECT_EQ(ValueOf(saved, "Levels", "s2"), "1,0.000");
    EXPECT_EQ(ValueOf(saved, "Levels", "s1"), "1,0.500");
    EXPECT_EQ(ValueOf(saved, "Main", "Progress"), "0.5");
}

} // namespace
