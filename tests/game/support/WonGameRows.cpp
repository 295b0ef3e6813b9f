/*
 * Helps the won-game road tests tell whether a win has come and what it gave. It supplies the
 * attic as a fixed row, rewrites the study scene file so the attic's win waits, and reads item
 * states from scenes the controller already holds without loading others. A win is recognised by a
 * row's first won state, the attic board's won flag or a field mini-game's won flag. The prize is
 * the difference between the bar lists before and after.
 */
#include "tests/game/support/WonGameRows.h"

#include "game/hog/ISpy.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"
#include "tests/game/support/AtticRoad.h"
#include "tests/platform/fs/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ShellTest {

const MinigameRow& AtticRow()
{
    // Built once on first call. The reference stays valid for the rest of the run.
    static const MinigameRow row = {"hidden_object", "study",
                                    {{"desk", "open"}, {"safe", "open"}, {"attic_key", "pool"}},
                                    {"study:attic_key"}, {}, {}, {{"hatch", "searched"}, {"hairpin", "pool"}},
                                    {"study:hairpin"}, "study", "", 0};
    return row;
}

// Only the first occurrence of the SetState text is wrapped in a half-second Wait. If the text is
// absent, ASSERT fails the test and returns before the file is written.
void MakeTheAtticWinWait(const std::filesystem::path& game)
{
    const std::filesystem::path sceneFile = game / "data" / "scenes" / "study.xml";
    std::string scene = TestSupport::ReadFile(sceneFile);
    const std::string instant = "<SetState item=\"hatch\" new_state=\"searched\"/>";
    const size_t at = scene.find(instant);
    ASSERT_NE(at, std::string::npos);
    scene.replace(at, instant.size(), "<Wait time=\"0.5\">" + instant + "</Wait>");
    TestSupport::WriteFile(sceneFile, scene);
    // The scenes' pack is read before the loose files.
    std::filesystem::remove(game / "game.dat");
}

Tandry::QstScene* LoadedScene(const std::string& sceneName)
{
    // Null when there is no controller or it holds no scene of that name. Nothing is loaded here.
    Tandry::QstGameControllerScene* scenes = Tandry::FindQstGameControllerScene();
    if (scenes == nullptr)
        return nullptr;
    const auto found = scenes->Levels().find(sceneName);
    return found != scenes->Levels().end() ? found->second.get() : nullptr;
}

std::string LoadedState(const std::string& sceneName, const std::string& itemName)
{
    Tandry::QstScene* scene = LoadedScene(sceneName);
    Tandry::QstItem* item = scene != nullptr ? scene->FindItem(itemName) : nullptr;
    // Empty when the scene, the item or its current state is missing.
    return item != nullptr && item->currentState != nullptr ? item->currentState->name : std::string();
}

bool WinHasCome(const MinigameRow& row)
{
    // Three signs are checked in turn: the row's first won state, a won attic board, and a won
    // mini-game in the row's field. row.won must not be empty, because front() is read.
    if (LoadedState(row.scene, row.won.front().first) == row.won.front().second)
        return true;
    if (Tandry::ISpy* board = AtticRoad::Board(); board != nullptr && board->won)
        return true;
    Tandry::QstScene* scene = LoadedScene(row.fieldScene);
    auto* game = scene != nullptr ? dynamic_cast<Tandry::QstFieldMinigame*>(scene->FindField(row.field)) : nullptr;
    return game != nullptr && game->won;
}

bool ListHolds(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> SortedNames(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Items in barAfter that are absent from bar, kept in barAfter's order. A repeated item is kept
// each time it appears.
std::vector<std::string> PrizeOf(const MinigameRow& row)
{
    std::vector<std::string> prize;
    for (const std::string& item : row.barAfter)
        if (!ListHolds(row.bar, item))
            prize.push_back(item);
    return prize;
}

} // namespace ShellTest
