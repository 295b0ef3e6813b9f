/*
 * Load and Save pass a profile through the player data, which may be null and is then skipped, and
 * the scenario. Save writes the profile file last, after both are stored.
 */
#include "game/profiles/GameControllerBase.h"

#include "game/profiles/PlayerInfoBase.h"
#include "game/profiles/ProfileManager.h"
#include "game/profiles/Scenario.h"

namespace Tandry {

void GameControllerBase::Load()
{
    if (mPlayerData != nullptr)
        mPlayerData->Load();
    GetScenario().Reload();
}

void GameControllerBase::Save()
{
    GetScenario().SaveAllLevelInfos();
    if (mPlayerData != nullptr)
        mPlayerData->Save();
    GetProfileManager().SaveCurrentProfile();
}

} // namespace Tandry
