/*
 * Tests the scenario, which builds its scene list from the [Clusters] section of game.ini and
 * drives a scene service through reload. It keeps per-level records read from the current profile.
 * It starts levels through a scene starter and releases the current level when a replay is
 * pending. The fixture puts in a recording scene service and a starter that only records names,
 * resetting controllers and scenario before and after each test. Level records and the profile
 * store are shared between the scenario and the game controller, so the tests follow the profile
 * screen's order: save, reset levels, select, load.
 */
#include "game/profiles/Scenario.h"

#include "tests/game/support/LevelTestSupport.h"
#include "tests/game/support/ProfileFolderFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ShellTest::LoggingController;
using Strings = std::vector<std::string>;

// Fixture over the profile folders that records scene-service calls and started scene names.
class ScenarioTest : public ShellTest::ProfileFolderFixture {
protected:
    void SetUp() override
    {
        ProfileFolderFixture::SetUp();
        ShellTest::ResetControllersAndScenario();
        Tandry::SetSceneService(&scenes);
        // Starting a level only records its name here, so the tests can check which scenes were
        // asked for.
        Tandry::SetSceneStarter([this](const std::string& name) { started.push_back(name); });
    }
    void TearDown() override
    {
        ShellTest::ResetControllersAndScenario();
        ProfileFolderFixture::TearDown();
    }

    static Tandry::Scenario& TheScenario() { return Tandry::GetScenario(); }
    std::string DebugText() { return platform->Debug().GetAll(); }

    ShellTest::RecordingSceneService scenes;
    Strings started;
};

TEST_F(ScenarioTest, ReloadGivesEachClusterSceneItsStateOnceThenLoadsPoolsThenLinks)
{
    struct Case {
        const char* hintSetting;
        bool hints;
    };
    // Hint ids are requested only for GenerateHintIds=1; an empty setting, 0 or 2 leave them out.
    for (const Case& c : {Case{"", false}, Case{"GenerateHintIds=0\n", false}, Case{"GenerateHintIds=1\n", true},
                          Case{"GenerateHintIds=2\n", false}}) {
        Tandry::ResetGameIni();
        SetGameIni(std::string("[Clusters]\na=s2,s1\nb=s1, ,s3\n[Game]\n") + c.hintSetting);
        scenes.calls.clear();
        TheScenario().Reload();
        // Scenes from both clusters merge into s1, s2, s3: the repeated s1 appears once and the
        // blank entry is dropped. Each scene gets its state, then the pools load, then each scene
        // is linked.
        Strings expected = {"state s1", "state s2", "state s3", "pools", "link s1", "link s2", "link s3"};
        if (c.hints)
            expected.insert(expected.end(), {"hints s1", "hints s2", "hints s3"});
        EXPECT_EQ(scenes.calls, expected) << c.hintSetting;
    }
}

TEST_F(ScenarioTest, ClusterScenesAreMergedInNameOrder)
{
    SetGameIni("[Clusters]\nb=zed,Alpha\na=alpha,,mid\n[Other]\nc=no\n");
    // The game ini reads its text in lower case.
    EXPECT_EQ(Tandry::CollectClusterScenes(), (std::set<std::string>{"alpha", "mid", "zed"}));
    Tandry::ResetGameIni();
    EXPECT_TRUE(Tandry::CollectClusterScenes().empty());
}

TEST_F(ScenarioTest, WithoutASceneServiceReloadOnlyClearsTheRecords)
{
    Tandry::SetSceneService(nullptr);
    SetGameIni("[Clusters]\na=s1\n[Game]\nGenerateHintIds=1\n");
    TheScenario().GetLevelInfo("s1");
    TheScenario().Reload();
    // Without a service the reload still clears the record made above for s1.
    EXPECT_TRUE(TheScenario().Records().empty());
    EXPECT_TRUE(scenes.calls.empty());
}

TEST_F(ScenarioTest, RecordsAreReadOnceAndGoneAfterAProfileSwitch)
{
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    UseNewProfile(L"Bo");
    UseNewProfile(L"Ann");
    store.SetValue("Levels", "s1", "1,0.750");
    Tandry::GameControllerCommon& common = Tandry::GetGameControllerCommon();
    common.Load();
    Tandry::LevelInfo& record = TheScenario().GetLevelInfo("s1");
    EXPECT_TRUE(record.done);
    EXPECT_EQ(record.value, 0.75f);
    store.SetValue("Levels", "s1", "0,0");
    // The record is read from the profile only once, so the later profile value does not reach it.
    EXPECT_EQ(&TheScenario().GetLevelInfo("s1"), &record) << "read from the profile once";
    EXPECT_TRUE(record.done);
    record.value = 0.5f;

    // The profile screen's switch: save the old profile, drop every level, load the new one.
    common.Save();
    common.ResetLevels();
    store.SelectProfile(L"Bo");
    common.Load();
    EXPECT_TRUE(TheScenario().Records().empty());
    EXPECT_EQ(TheScenario().FindLevelInfo("s1"), nullptr);
    EXPECT_FALSE(TheScenario().GetLevelInfo("s1").done);

    store.SelectProfile(L"Ann");
    EXPECT_EQ(store.GetString("Levels", "s1"), "1,0.500") << "the old profile kept its record";
}

TEST_F(ScenarioTest, LevelMarkedDoneIsSavedAndItsNextStartReleasesTheCurrentLevel)
{
    UseNewProfile(L"Ann");
    LoggingController controller;
    controller.SetCurrentName("close_up");
    controller.GetCurrentLevel();
    Tandry::GameControllerCommon& common = Tandry::GetGameControllerCommon();

    TheScenario().Play("s1");
    EXPECT_EQ(started, Strings({"s1"}));
    // Play starts s1 right away; with no replay pending, the controller's current level stays.
    EXPECT_NE(common.GetCurrentLevel(), nullptr) << "nothing pending: the current level stays";

    TheScenario().MarkLevelDone("s1");
    Tandry::LevelInfo* record = TheScenario().FindLevelInfo("s1");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->done);
    EXPECT_TRUE(record->replayPending);
    Tandry::NarrowIniDocument saved = SavedProfile();
    // Marking the level done saves it to the profile at once, as done with value 0.
    EXPECT_EQ(ValueOf(saved, "Levels", "s1"), "1,0.000");

    TheScenario().StartLevel("s1");
    EXPECT_EQ(started, Strings({"s1", "s1"}));
    // A pending replay makes this start release the current level, on the common controller and on
    // the logging controller alike, and then clears the flag.
    EXPECT_EQ(common.GetCurrentLevel(), nullptr);
    EXPECT_EQ(controller.CurrentOrNull(), nullptr);
    EXPECT_FALSE(record->replayPending);
}

TEST_F(ScenarioTest, PendingReplayWaitsForACurrentLevel)
{
    UseNewProfile(L"Ann");
    TheScenario().Play("s1");
    TheScenario().MarkLevelDone("s1");
    TheScenario().Play("s1");
    // No level was current, so the flag survives until a start finds one to release.
    EXPECT_TRUE(TheScenario().FindLevelInfo("s1")->replayPending) << "no level was current to release";

    LoggingController controller;
    controller.SetCurrentName("x");
    controller.GetCurrentLevel();
    TheScenario().Play("s1");
    EXPECT_EQ(controller.CurrentOrNull(), nullptr);
    EXPECT_FALSE(TheScenario().FindLevelInfo("s1")->replayPending);
}

TEST_F(ScenarioTest, MarkingAnUnknownLevelOnlyLogs)
{
    UseNewProfile(L"Ann");
    TheScenario().MarkLevelDone("nowhere");
    // The debug log names the unknown level in quotes; no record, start, profile key or file
    // results.
    EXPECT_NE(DebugText().find("\"nowhere\""), std::string::npos);
    EXPECT_TRUE(TheScenario().Records().empty());
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(Tandry::GetProfileManager().HasKey("Levels", "nowhere"));
    EXPECT_TRUE(TestSupport::NamesIn(data.Path() / "profiles").empty()) << "no file was written";
}

TEST_F(ScenarioTest, WithoutASceneStarterAStartOnlyLogs)
{
    Tandry::ResetSceneStarter();
    TheScenario().Play("s9");
    EXPECT_NE(DebugText().find("\"s9\""), std::string::npos);
    // Even with no starter, the play still creates a record for the level.
    EXPECT_NE(TheScenario().FindLevelInfo("s9"), nullptr);
}

} // namespace
