/*
 * Runs one ambient record. Update times the occasional plays, removes their ended instances,
 * advances the fade set by BeginFade and rescales every kept instance through ApplyVolume.
 * Loudness combines the fade factor with the game's ambient volume and a multiplier from the game
 * ini. At the end of a fade-out, looping beds stop their instances and keep them, while occasional
 * sounds discard theirs. Both then stay finished until the next start clears the flag.
 */
#include "game/sound/AmbientSound.h"

#include "audio/SoundBank.h"
#include "audio/SoundInstance.h"
#include "game/app/GameApp.h"
#include "resources/ini/GameIni.h"
#include "util/ReadOnce.h"

#include <cmath>

namespace Tandry {
namespace {

ReadOnce<float> gAmbientMultiplier;

} // namespace

float AmbientMultiplier()
{
    return gAmbientMultiplier.Get([] { return gGameIni.GetFloat("ambientmul", "game", 0); });
}

void ResetAmbientMultiplier()
{
    gAmbientMultiplier.Reset();
}

AmbientSound::AmbientSound(std::string soundName, bool loops)
    : name(std::move(soundName))
    , looping(loops)
{
    // Occasional sounds start at full factor, so their fade-in from Start runs from 1 to 1 and
    // their first play is at full loudness; beds start silent and fade up.
    if (!looping) {
        fadeFactor = 1;
        fadeStart = 1;
        fadeTarget = 1;
    }
}

AmbientSound::~AmbientSound()
{
    // Stopped beds keep their instances so that a new start reuses them; once
    // the record goes, nothing else could give their slots back.
    for (const Playing& p : playing)
        p.instance->Discard();
}

float AmbientSound::LoudnessFactor() const
{
    // Without the game object the loudness is 0; a factor of 0.5, an ambient volume of 0.8 and a
    // multiplier of 1 give 0.4.
    const double ambientVolume = gGameApp != nullptr ? gGameApp->GetAmbientVolume() : 0;
    return static_cast<float>(fadeFactor * ambientVolume * AmbientMultiplier());
}

float AmbientSound::FadeSpeed() const
{
    // Example: a pick of 2 gives 0.5 per second, a two-second fade; NaN fails pick > 0 and also
    // gets 1000.
    const float pick = PickFromRanges(fades);
    // A negative or endless fade would never finish, and its set would never go.
    if (!(pick > 0) || !std::isfinite(pick))
        return 1000;
    return 1 / pick;
}

void AmbientSound::ApplyVolume()
{
    const float loudness = LoudnessFactor();
    for (const Playing& p : playing)
        p.instance->SetPlayVolume(p.volume * loudness);
}

void AmbientSound::BeginFade(float target)
{
    timer = 0;
    nextInterval = 0;
    fadeStart = fadeFactor;
    fading = true;
    fadeTarget = target;
    fadeProgress = 0;
    fadeSpeed = FadeSpeed();
}

void AmbientSound::Update(float dt)
{
    if (finished)
        return;
    if (running && !looping) {
        timer += dt;
        // The timer counts up to the current wait, and each play picks the next wait from the
        // pauses; the first wait came from the delays at start.
        if (nextInterval <= timer) {
            timer = 0;
            nextInterval = PickFromRanges(pauses);
            const float volume = PickFromRanges(volumes);
            const float pan = PickFromRanges(pans);
            if (SoundInstance* instance =
                    GetUiSoundBank().Play(name, false, false, fading, volume * LoudnessFactor(), pan))
                playing.push_back({instance, volume});
        }
    }
    if (!looping) {
        // Ended occasional instances are discarded on every update, so the list holds only sounds
        // still playing.
        std::erase_if(playing, [](const Playing& p) {
            if (p.instance->IsPlaying())
                return false;
            p.instance->Discard();
            return true;
        });
    }
    if (!fading)
        return;
    fadeProgress += dt * fadeSpeed;
    // Overshoot is dropped and the factor snaps exactly to the target, which lets the exact
    // comparison with 0 below hold.
    if (fadeProgress >= 1) {
        fadeProgress = 0;
        fadeFactor = fadeTarget;
        fading = false;
        if (fadeTarget == 0) {
            for (const Playing& p : playing) {
                if (looping)
                    p.instance->Stop();
                else
                    p.instance->Discard();
            }
            if (!looping)
                playing.clear();
            finished = true;
        }
    } else {
        // The fade is linear: from 0 to 1 at progress 0.25, the factor is 0.25.
        fadeFactor = fadeStart + fadeProgress * (fadeTarget - fadeStart);
    }
    // This also runs on the fade's last update, so the instances end at the target loudness.
    ApplyVolume();
}

} // namespace Tandry
