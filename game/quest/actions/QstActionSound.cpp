/*
 * Plays a UI sound by its name and finishes at once.
 */
#include "game/quest/actions/QstActionSound.h"

#include "game/sound/UiSound.h"

namespace Tandry {

void QstActionSound::Start()
{
    PlayUiSoundByName(data->soundName);
    done = true;
}

} // namespace Tandry
