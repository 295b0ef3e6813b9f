/*
 * Drives every record of an ambient set at once. Preload warms the UI sound bank, Start and Stop
 * set each record's fade and running flag, and Update hands the frame time to each record, which
 * does its own playing and fading. The static forms accept a null set and do nothing with it.
 * AllFinished is what AmbientSounds checks before deleting a released set.
 */
#include "game/sound/AmbientSet.h"

#include "audio/SoundBank.h"
#include "audio/SoundInstance.h"

#include <algorithm>

namespace Tandry {

void AmbientSet::Preload(AmbientSet* set)
{
    if (set != nullptr)
        for (const auto& sound : set->sounds)
            GetUiSoundBank().Preload(sound->name);
}

void AmbientSet::Start(AmbientSet* set)
{
    if (set == nullptr)
        return;
    for (const auto& sound : set->sounds) {
        AmbientSound& s = *sound;
        s.BeginFade(1);
        s.running = true;
        s.finished = false;
        if (!s.looping) {
            // BeginFade has just zeroed nextInterval and the timer, so the first delay must be
            // picked after it, not before.
            s.nextInterval = PickFromRanges(s.delays);
        } else if (s.playing.empty()) {
            // A bed with no kept instance starts a fresh one; its volume is stored as picked so
            // that later fades can rescale it.
            const float volume = PickFromRanges(s.volumes);
            const float pan = PickFromRanges(s.pans);
            if (SoundInstance* instance =
                    GetUiSoundBank().Play(s.name, false, true, true, volume * s.LoudnessFactor(), pan))
                s.playing.push_back({instance, volume});
        } else {
            // The kept instances of a stopped bed are resumed rather than replaced.
            for (const AmbientSound::Playing& p : s.playing)
                if (!p.instance->IsPlaying())
                    p.instance->Play(true, false);
        }
    }
}

void AmbientSet::Stop(AmbientSet* set)
{
    if (set == nullptr)
        return;
    for (const auto& sound : set->sounds) {
        AmbientSound& s = *sound;
        // A record that is not running only has its timers cleared; it gets no fade-out, and so no
        // fade marks it finished.
        if (!s.running) {
            s.timer = 0;
            s.nextInterval = 0;
            continue;
        }
        s.BeginFade(0);
        s.running = false;
    }
}

void AmbientSet::Update(AmbientSet* set, float dt)
{
    if (set != nullptr)
        for (const auto& sound : set->sounds)
            sound->Update(dt);
}

bool AmbientSet::AllFinished() const
{
    // A record that was never started has no fade to finish; waiting for it
    // would keep a released set (and every later release's walk over it) for
    // the rest of the game.
    return std::all_of(sounds.begin(), sounds.end(), [](const auto& sound) {
        return sound->finished || (!sound->running && !sound->fading && sound->playing.empty());
    });
}

} // namespace Tandry
