// Every mini-game of the sample as a row for the whole game's road tests:
// where a profile stands just before it, the scripted steps that open it
// through its item and win it by play (and, where it has a skip button, by
// that button), the close-up it is played in, and what its win group leaves
// behind: the items' states, the glen's bar and the story's progress steps.
#pragma once

#include "tests/game/support/CryptRoad.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/ScriptedInput.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/StudyRoad.h"
#include "tests/game/support/TowerRoad.h"
#include "tests/game/support/WorkshopRoad.h"

#include <functional>
#include <string>
#include <vector>

namespace ShellTest {

// The scripted steps of every stretch, each on the running game's board.
struct MinigameRoads {
    StudyRoad study{[] { return RoadScene(); }, [] { return RoadPool(); }};
    TowerRoad tower{[] { return RoadScene(); }, [] { return RoadPool(); },
                    [](const std::string& sceneName) { return SceneReady(sceneName); }};
    WorkshopRoad workshop{[] { return RoadScene(); }};
    CryptRoad crypt{[] { return RoadScene(); }, [] { return RoadPool(); }};
};

using MinigameSteps = std::function<void(MinigameRoads&, ScriptedInput&)>;

struct MinigameRow {
    const char* type;
    // Where the profile stands: the scene, its items' states, the glen's bar.
    const char* scene;
    ItemStates standing;
    std::vector<std::string> bar;
    // Opens the game through its opener and wins it by play.
    MinigameSteps play;
    // Opens the game and wins it by its skip button; empty without one.
    MinigameSteps skip;
    // What the win group leaves in the scene's saved states and the bar.
    ItemStates won;
    std::vector<std::string> barAfter;
    // The close-up the game is played in, and the scene that holds it.
    const char* fieldScene;
    const char* field;
    // The story's progress steps the win group adds.
    int progressSteps;
};

// The sample's ten games, each with the profile that stands before it.
const std::vector<MinigameRow>& MinigameRows();

// Whether the row's scene shows with every won state set and its main field
// on top, or, for a win that leaves the scene for the ending, the ending plays.
bool MinigameWinShown(const MinigameRow& row);

} // namespace ShellTest
