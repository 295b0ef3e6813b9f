#include "game/boards/GameAutosave.h"

#include "game/boards/GameBoard.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"

namespace Tandry {

void GameAutosave::Update(float dt, bool busy)
{
    sinceWrite += dt;
    sinceCheck += dt;
    if (busy || sinceWrite < kWriteGapSeconds || sinceCheck < kCheckGapSeconds)
        return;
    sinceCheck = 0.0f;
    if (StoreGameIfChanged())
        sinceWrite = 0.0f;
}

bool StoreGameIfChanged()
{
    GameBoard::StoreAllLevels();
    // The diary's records live in the player data until it is stored.
    GetGameControllerCommon().GetPlayerInfo().Save();
    return GetProfileManager().SaveCurrentProfileIfChanged();
}

} // namespace Tandry
