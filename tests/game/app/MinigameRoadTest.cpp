// Every mini-game of the sample, on the whole game, from a profile that
// stands just before it: the program starts on the profile, the game is
// opened through the item that opens it and won by play and, where it has a
// skip button, on a second copy whose skip time is lowered, by that button.
// The profile the program writes at exit, once the win's group has run to
// its end, must hold what the group did: the states it set and the bar it
// filled or emptied.
#include "game/minigames/QstFieldMinigame.h"
#include "game/quest/scene/QstScene.h"
#include "resources/ini/GameIni.h"
#include "tests/game/support/MinigameRows.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using ShellTest::MinigameRoads;
using ShellTest::MinigameRow;
using ShellTest::MinigameRows;
using ShellTest::MinigameWinShown;
using ShellTest::ScriptedInput;
using Strings = std::vector<std::string>;

struct MinigameRun {
    size_t row;
    bool bySkip;
};

std::vector<MinigameRun> Runs()
{
    std::vector<MinigameRun> runs;
    for (size_t row = 0; row < MinigameRows().size(); ++row) {
        runs.push_back({row, false});
        if (MinigameRows()[row].skip)
            runs.push_back({row, true});
    }
    return runs;
}

Strings Sorted(Strings names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class MinigameRoadTest : public ShellTest::StandingRoadTest, public ::testing::WithParamInterface<MinigameRun> {};

TEST_P(MinigameRoadTest, TheGameOpensFromItsItemAndItsWinIsSavedInTheProfile)
{
    const MinigameRow& row = MinigameRows()[GetParam().row];
    const bool bySkip = GetParam().bySkip;
    StandIn(row.scene, row.standing, row.bar);
    if (bySkip)
        LowerTheSkipTime();

    MinigameRoads roads;
    float skipTime = 0.0f;
    // The mini-games that came on top of their scene on the way.
    std::set<std::string> shown;
    mRoad.onAdvance = [this, &shown] {
        watch.Sample();
        Tandry::QstScene* scene = ShellTest::RoadScene();
        if (auto* game = scene != nullptr ? dynamic_cast<Tandry::QstFieldMinigame*>(scene->GetTopField()) : nullptr)
            shown.insert(game->type);
    };
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([&row] { return ShellTest::SceneReady(row.scene); }).Run([&] {
            skipTime = Tandry::gGameIni.GetFloat("MinigameSkipTime", "Game", 0.0f);
        });
        (bySkip ? row.skip : row.play)(roads, in);
        // Once the win's group has run to its end: left in the middle of it
        // (the tomb's and the lookout's wait), the game keeps the file from
        // before the win, never half of it.
        in.When([&row] { return MinigameWinShown(row) && !ShellTest::SceneSequenceRunning(); }).CloseWindow();
    });

    EXPECT_EQ(skipTime, bySkip ? 1.0f : 120.0f);
    EXPECT_EQ(shown, std::set<std::string>{row.type});
    const std::map<std::string, std::string> saved = StoredStates(row.scene);
    for (const auto& [item, state] : row.won) {
        const auto found = saved.find(item);
        EXPECT_TRUE(found != saved.end() && found->second == state)
            << item << " should be saved \"" << state << "\" in\n"
            << Stored("Scenes", row.scene);
    }
    EXPECT_EQ(Sorted(StoredGlenPool()), Sorted(row.barAfter)) << Stored("Pools", "glen");
}

INSTANTIATE_TEST_SUITE_P(Games, MinigameRoadTest, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<MinigameRun>& run) {
                             std::string name = MinigameRows()[run.param.row].type;
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name + (run.param.bySkip ? "BySkip" : "ByPlay");
                         });

} // namespace
