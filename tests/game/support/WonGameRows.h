// What the whole game's road tests of a won game share: the attic's win as a
// row beside the mini-games', the attic's win group made to wait for the
// study, the states of the scenes the game holds loaded, whether a row's win
// has come, and what the win puts into the bar.
#pragma once

#include "tests/game/support/MinigameRows.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Tandry {
class QstScene;
} // namespace Tandry

namespace ShellTest {

// One story step of the sample: 1 / [Game] "ProgressParts".
constexpr float kSampleProgressStep = 1.0f / 8.0f;

// The attic as a row: the hatch opened with the key and every object found.
// Its play is not the row's: see MinigameRow's users.
const MinigameRow& AtticRow();
// The study's group for the attic's win made to wait half a second before
// it marks the hatch searched, in the game folder's loose files: it goes on
// only once the study is back, while the hairpin is in the bar at once.
void MakeTheAtticWinWait(const std::filesystem::path& game);

// A scene as the controller holds it, without loading one it lacks.
Tandry::QstScene* LoadedScene(const std::string& sceneName);
// The item's state in that scene; empty when either is missing.
std::string LoadedState(const std::string& sceneName, const std::string& itemName);
// The first of the row's won states is set by the win group alone: the mark
// that the win has come. A game won through Win, and the attic won, are
// marked from then on.
bool WinHasCome(const MinigameRow& row);

bool ListHolds(const std::vector<std::string>& names, const std::string& name);
std::vector<std::string> SortedNames(std::vector<std::string> names);
// What the win puts into the bar.
std::vector<std::string> PrizeOf(const MinigameRow& row);

} // namespace ShellTest
