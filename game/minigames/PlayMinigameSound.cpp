/*
 * Passes the name on unchanged to the UI sound player.
 */
#include "game/minigames/PlayMinigameSound.h"

#include "game/sound/UiSound.h"

namespace Tandry {

void PlayMinigameSound(const std::string& name)
{
    PlayUiSoundByName(name);
}

} // namespace Tandry
