/*
 * Deleting the actor runs the mini-game's winning step unless Forget cleared the pointer.
 */
#include "game/animation/DelayActor.h"

#include "game/animation/MinigameWinStep.h"

DelayActor::~DelayActor()
{
    if (mMinigame != nullptr)
        mMinigame->RunOnWin();
}
