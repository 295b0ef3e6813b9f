// A crash in the middle of a scene, on the whole game: the program starts on
// a profile standing in the tower with the four keys in the bar, the tile
// lock is keyed and solved, and one second later the process is killed. A
// kill writes nothing more: the game's folder is put back as it was at that
// moment over what the exit wrote. The next start finds the lock solved, the
// trapdoor open and the keys gone from the bar. In the study the desk's last
// press is followed by the plate's turn of nearly three seconds before the
// game is won; a kill one second after that press still keeps the code, and
// the next start finishes the desk.
#include "game/minigames/QstFieldBuro.h"
#include "platform/Platform.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/StudyRoad.h"
#include "tests/game/support/TowerRoad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using ShellTest::ScriptedInput;

class GameAutosaveRoadTest : public ShellTest::StandingRoadTest {
protected:
    static uint32_t Now() { return Platform::GetPlatform().GetClock().TimeGetTime(); }
};

TEST_F(GameAutosaveRoadTest, ATileLockSolvedASecondBeforeAKillIsSolvedAtTheNextStart)
{
    StandIn("tower",
            {{"key1", "pool"}, {"key2", "pool"}, {"key3", "pool"}, {"key4", "pool"}, {"musicbox", "done"},
             {"spyglass", "used"}},
            {"tower:key1", "tower:key2", "tower:key3", "tower:key4"});
    ShellTest::TowerRoad tower{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); },
                               [](const std::string& sceneName) { return ShellTest::SceneReady(sceneName); }};

    bool solved = false;
    uint32_t solvedAt = 0;
    FolderFiles leftByTheKill;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); });
        tower.PlayTheTileLock(in);
        in.When([] { return ShellTest::RoadStateOf("tilelock") == "open" && ShellTest::RoadStateOf("trapdoor") == "open"; })
            .Run([&] {
                solved = true;
                solvedAt = Now();
            })
            .When([&] { return Now() - solvedAt >= 1000; })
            .Run([&] { leftByTheKill = FilesNow(); })
            .CloseWindow();
    });
    ASSERT_TRUE(solved);
    ASSERT_FALSE(leftByTheKill.empty());
    PutBackAsKilled(leftByTheKill);

    const std::map<std::string, std::string> states = StoredStates("tower");
    for (const char* item : {"tilelock", "trapdoor"}) {
        const auto found = states.find(item);
        EXPECT_TRUE(found != states.end() && found->second == "open")
            << item << " should be saved open in\n"
            << Stored("Scenes", "tower");
    }
    EXPECT_EQ(StoredGlenPool(), std::vector<std::string>{}) << "the keys are in the lock";

    // The next start plays on where the kill left it.
    std::vector<std::string> barOnReturn{"none seen"};
    std::string lockOnReturn;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); })
            .Run([&] {
                lockOnReturn = ShellTest::RoadStateOf("tilelock");
                barOnReturn.clear();
                for (const char* key : {"key1", "key2", "key3", "key4"})
                    if (tower.InBar(key))
                        barOnReturn.push_back(key);
            })
            .CloseWindow();
    });
    EXPECT_EQ(lockOnReturn, "open");
    EXPECT_EQ(barOnReturn, std::vector<std::string>{});
}

TEST_F(GameAutosaveRoadTest, TheDesksLastPressIsKeptByAKillASecondLaterAndTheNextStartFinishesTheDesk)
{
    StandIn("study", {}, {});
    ShellTest::StudyRoad study([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); });
    uint32_t lastPressAt = 0;
    std::string deskAtKill;
    FolderFiles leftByTheKill;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("study"); });
        study.OpenField(in, "main/desk", "desk");
        study.CloseTutorDialog(in);
        // Three presses, then a pause as long as a slow player's: the file
        // has caught up with them when the last press comes.
        const std::string code = Tandry::QstFieldBuro::kCode;
        study.PressDeskButtons(in, code.substr(0, 3));
        in.Run([&] { lastPressAt = Now(); }).When([&] { return Now() - lastPressAt >= 1500; });
        study.PressDeskButtons(in, code.substr(3));
        in.Run([&] { lastPressAt = Now(); })
            .When([&] { return Now() - lastPressAt >= 1000; })
            .Run([&] {
                deskAtKill = study.StateOf("desk");
                leftByTheKill = FilesNow();
            })
            .CloseWindow();
    });
    ASSERT_FALSE(leftByTheKill.empty());
    EXPECT_EQ(deskAtKill, "locked") << "the plate was still turning";
    PutBackAsKilled(leftByTheKill);

    // The desk shows again, its plate turns, and the game is won.
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("study"); })
            .When([&] { return study.StateOf("desk") == "open" && study.StateOf("card") == "shown"; })
            .CloseWindow();
    });
    const std::map<std::string, std::string> states = StoredStates("study");
    EXPECT_EQ(states.count("desk") != 0 ? states.at("desk") : "", "open") << Stored("Scenes", "study");
}

} // namespace
