/*
 * Adds a progress step to the player's info, then is done at once.
 */
#include "game/quest/actions/QstActionAddProgress.h"

#include "game/profiles/GameControllerCommon.h"

namespace Tandry {

void QstActionAddProgress::Start()
{
    GetGameControllerCommon().GetPlayerInfo().AddProgressStep();
    done = true;
}

} // namespace Tandry
