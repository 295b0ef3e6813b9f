// Every mini-game of the sample, on the whole game, from a profile that
// stands just before it: the program starts on the profile, the game is
// opened through the item that opens it and won by play and, where it has a
// skip button, on a second copy whose skip time is lowered, by that button.
// The profile the program writes at exit must hold what the game's win group
// did: the states it set and the bar it filled or emptied.
#include "game/minigames/QstFieldMinigame.h"
#include "game/quest/scene/QstScene.h"
#include "resources/ini/GameIni.h"
#include "tests/game/support/CryptRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StudyRoad.h"
#include "tests/game/support/TowerRoad.h"
#include "tests/game/support/WorkshopRoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using ShellTest::ItemStates;
using ShellTest::ScriptedInput;
using Strings = std::vector<std::string>;

// The scripted steps of every stretch, each on the running game's board.
struct Roads {
    ShellTest::StudyRoad study{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); }};
    ShellTest::TowerRoad tower{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); },
                               [](const std::string& sceneName) { return ShellTest::SceneReady(sceneName); }};
    ShellTest::WorkshopRoad workshop{[] { return ShellTest::RoadScene(); }};
    ShellTest::CryptRoad crypt{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); }};
};

using Steps = std::function<void(Roads&, ScriptedInput&)>;

struct MinigameRow {
    const char* type;
    // Where the profile stands: the scene, its items' states, the glen's bar.
    const char* scene;
    ItemStates standing;
    Strings bar;
    // Opens the game through its opener and wins it by play.
    Steps play;
    // Opens the game and wins it by its skip button; empty without one.
    Steps skip;
    // What the win group leaves in the scene's saved states and the bar.
    ItemStates won;
    Strings barAfter;
};

// The field opened through the main field's layer, its tutor dialog closed.
Steps OpenWithTutor(const char* layer, const char* field)
{
    return [layer, field](Roads& roads, ScriptedInput& in) {
        roads.study.OpenField(in, layer, field);
        roads.study.CloseTutorDialog(in);
    };
}

const std::vector<MinigameRow>& Rows()
{
    static const std::vector<MinigameRow> rows = {
        {"safe", "study", {}, {},
         [](Roads& r, ScriptedInput& in) { r.study.PlayTheSafe(in); }, {},
         {{"safe", "open"}, {"attic_key", "pool"}}, {"study:attic_key"}},
        {"buro", "study", {}, {},
         [](Roads& r, ScriptedInput& in) { r.study.PlayTheDesk(in); },
         [](Roads& r, ScriptedInput& in) {
             OpenWithTutor("main/desk", "desk")(r, in);
             r.study.SkipField(in, "desk");
         },
         {{"desk", "open"}, {"card", "shown"}}, {}},
        {"door_lock", "study", {{"desk", "open"}, {"card", "shown"}, {"safe", "open"}, {"hatch", "searched"},
                                {"hairpin", "pool"}}, {"study:hairpin"},
         [](Roads& r, ScriptedInput& in) { r.study.PlayTheLock(in); },
         [](Roads& r, ScriptedInput& in) {
             r.study.UseHairpinOnDoor(in);
             r.study.CloseTutorDialog(in);
             r.study.SkipField(in, "lock");
         },
         {{"cellar_door", "open"}}, {}},
        {"lock15", "tower", {{"key1", "pool"}, {"key2", "pool"}, {"key3", "pool"}, {"key4", "pool"},
                             {"musicbox", "done"}, {"spyglass", "used"}},
         {"tower:key1", "tower:key2", "tower:key3", "tower:key4"},
         [](Roads& r, ScriptedInput& in) { r.tower.PlayTheTileLock(in); },
         [](Roads& r, ScriptedInput& in) {
             r.tower.OpenTheTileLock(in);
             r.tower.DropTheKeys(in);
             r.study.SkipField(in, "tiles");
         },
         {{"tilelock", "open"}, {"trapdoor", "open"}}, {}},
        {"puzzle", "workshop", {}, {},
         [](Roads& r, ScriptedInput& in) { r.workshop.PlayTheJigsaw(in); },
         [](Roads& r, ScriptedInput& in) {
             OpenWithTutor("main/frame", "jig")(r, in);
             r.study.SkipField(in, "jig");
         },
         {{"frame", "done"}, {"burner", "ready"}}, {}},
        {"gorelka", "workshop", {{"frame", "done"}, {"burner", "ready"}}, {},
         [](Roads& r, ScriptedInput& in) { r.workshop.PlayTheBurner(in); }, {},
         {{"burner", "lit"}, {"door", "open"}}, {}},
        {"spy_glass", "tower", {{"key1", "pool"}, {"key2", "pool"}}, {"tower:key1", "tower:key2"},
         [](Roads& r, ScriptedInput& in) { r.tower.WaitOutTheLookout(in); }, {},
         {{"spyglass", "used"}, {"key4", "pool"}}, {"tower:key1", "tower:key2", "tower:key4"}},
        {"musicbox", "tower", {}, {},
         [](Roads& r, ScriptedInput& in) { r.tower.PlayTheMusicBox(in); },
         [](Roads& r, ScriptedInput& in) {
             r.tower.OpenTheMusicBox(in);
             r.study.SkipField(in, "mbox");
         },
         {{"musicbox", "done"}, {"key3", "pool"}}, {"tower:key3"}},
        // The rope's win group gives the sling only once ring 1 is threaded,
        // so the skip button is pressed after that.
        {"chain", "crypt", {}, {},
         [](Roads& r, ScriptedInput& in) { r.crypt.PlayTheWell(in); },
         [](Roads& r, ScriptedInput& in) {
             r.crypt.OpenTheWell(in);
             r.crypt.TakeTheChain(in);
             r.crypt.ThreadTheFirstRing(in);
             r.crypt.SkipField(in, "rope");
         },
         {{"well", "done"}, {"ring1", "chained"}, {"sling", "pool"}}, {"crypt:sling"}},
        {"mummy", "crypt", {{"well", "done"}, {"ring1", "chained"}, {"sling", "pool"}}, {"crypt:sling"},
         [](Roads& r, ScriptedInput& in) { r.crypt.PlayTheTomb(in); },
         [](Roads& r, ScriptedInput& in) {
             r.crypt.OpenTheTomb(in);
             r.crypt.SkipField(in, "tomb");
         },
         {{"tomb", "quiet"}}, {}},
    };
    return rows;
}

struct MinigameRun {
    size_t row;
    bool bySkip;
};

std::vector<MinigameRun> Runs()
{
    std::vector<MinigameRun> runs;
    for (size_t row = 0; row < Rows().size(); ++row) {
        runs.push_back({row, false});
        if (Rows()[row].skip)
            runs.push_back({row, true});
    }
    return runs;
}

// Whether the scene shows with every won state set and its main field on top,
// or, for a win that leaves the scene for the ending, the ending plays.
bool WinShown(const MinigameRow& row)
{
    if (ShellTest::RoadMovieNamed("mov_22") != nullptr)
        return true;
    if (!ShellTest::SceneReady(row.scene) || !ShellTest::RoadTopFieldIs("main"))
        return false;
    return std::all_of(row.won.begin(), row.won.end(),
                       [](const auto& won) { return ShellTest::RoadStateOf(won.first) == won.second; });
}

Strings Sorted(Strings names)
{
    std::sort(names.begin(), names.end());
    return names;
}

class MinigameRoadTest : public ShellTest::StandingRoadTest, public ::testing::WithParamInterface<MinigameRun> {};

TEST_P(MinigameRoadTest, TheGameOpensFromItsItemAndItsWinIsSavedInTheProfile)
{
    const MinigameRow& row = Rows()[GetParam().row];
    const bool bySkip = GetParam().bySkip;
    StandIn(row.scene, row.standing, row.bar);
    if (bySkip)
        LowerTheSkipTime();

    Roads roads;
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
        in.When([&row] { return WinShown(row); }).CloseWindow();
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
                             std::string name = Rows()[run.param.row].type;
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name + (run.param.bySkip ? "BySkip" : "ByPlay");
                         });

} // namespace
