/*
 * Maps each interface sound kind to its name in the UI sound bank and plays it by that name,
 * skipping kinds that have no name.
 */
#include "game/sound/UiSound.h"

#include "app/TandryAppBase.h"
#include "audio/SoundBank.h"

namespace Tandry {

std::string UiSoundName(int kind)
{
    switch (kind) {
    case kUiSoundButtonPress:
    case kUiSoundButtonPress2:
        return "buttonPress";
    case kUiSoundButtonEnter:
        return "buttonEnter";
    // Resume plays the same sound as pause.
    case kUiSoundPause:
    case kUiSoundResume:
        return "pause";
    case kUiSoundKeyPick:
        return "KeyPick";
    case kUiSoundKeyPlaceRight:
        return "KeyPlaceRight";
    case kUiSoundKeyPlace:
        return "KeyPlace";
    case kUiSoundSpyMove:
        return "SpyMove";
    // Kinds 5 and 6 (level won and left), and any number outside the enum, arrive here and so play
    // nothing.
    default:
        return std::string();
    }
}

void PlayUiSound(int kind)
{
    const std::string name = UiSoundName(kind);
    if (!name.empty())
        PlayUiSoundByName(name);
}

void PlayUiSoundByName(const std::string& name)
{
    // Without an application there is no volume to play at.
    if (gApplication == nullptr)
        return;
    GetUiSoundBank().Play(name, true, false, false, gApplication->GetSfxVolume(), 0.0);
}

} // namespace Tandry
