#include "game/boards/GameAutosave.h"

#include "app/TandryAppBase.h"
#include "game/boards/GameBoard.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/scene/QstGameControllerScene.h"

namespace Tandry {

namespace {

void StoreGame()
{
    QstGameControllerScene& scenes = GetQstGameControllerScene();
    // The hidden-object board's level is current in the scenes' place, and
    // its win changes the scene it returns to.
    if (scenes.CurrentOrNull() == nullptr)
        scenes.StoreScenes();
    GameBoard::StoreAllLevels();
    // The diary's records live in the player data until it is stored.
    GameControllerCommon& common = GetGameControllerCommon();
    common.GetPlayerInfo().Save();
    // Stored whole, as the file may hold it: what an exit or a switch of
    // traveller in the middle of a later sequence writes instead of its
    // first half.
    common.KeepWholeGame();
}

} // namespace

void GameAutosave::Update(float dt, bool busy)
{
    sinceWrite += dt;
    sinceCheck += dt;
    if (busy || sinceWrite < kWriteGapSeconds || sinceCheck < kCheckGapSeconds)
        return;
    sinceCheck = 0.0f;
    // A write that failed waits its second too: a folder that stays shut or
    // a disk that stays full is tried once a second, not at every check.
    if (StoreGameIfChanged())
        sinceWrite = 0.0f;
}

bool StoreGameIfChanged()
{
    ProfileManager& profile = GetProfileManager();
    {
        const QstFieldMinigame::SkipChargesHeld held;
        StoreGame();
        // Another file whose write failed (a new traveller's, the settings)
        // goes at the same pace as the game's own.
        if (!profile.CurrentProfileChanged())
            return profile.WriteOwed();
    }
    StoreGame();
    profile.SaveCurrentProfileIfChanged();
    return true;
}

bool ScriptedStepUnderWay()
{
    return GetQstGameControllerScene().HasRunningActions() || DeferredStepPending();
}

bool HiddenObjectStepUnderWay(bool won)
{
    return won ? ScriptedStepUnderWay() : DeferredStepPending();
}

bool DeferredStepPending()
{
    return gApplication != nullptr && !gApplication->mDeferredDeletes.empty();
}

} // namespace Tandry
