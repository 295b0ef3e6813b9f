/*
 * Runs the process's shared software mixer. Acquire hands out one mixer while any client holds it,
 * opening the platform's audio output for the first client. Render cuts a request into blocks of
 * at most kBlockFrames and lets the feeders decode each block under mFeedLock. MixBlock then sums
 * every playing voice into 32-bit accumulators under mLock, scales them by the process-wide
 * speaker volume and saturates them to 16 bits. A change of a voice's gains glides towards the new
 * values frame by frame instead of jumping.
 */
#include "platform/dsound/SoundMixer.h"

#include "platform/Platform.h"
#include "platform/dsound/VoiceMixing.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Platform {
namespace {

std::mutex gShareLock;
std::weak_ptr<SoundMixer> gShared;
std::atomic<uint32_t> gSpeakerVolume{SoundMixer::kFullSpeakerVolume};

// Frames until a heard gain reaches its target at the glide's pace.
uint32_t GlideFrames(int32_t heard, int32_t target)
{
    // Rounds up at 128 per frame. A move from 0 to 32768 takes 256 frames, and a distance of 1
    // still takes one frame.
    const auto distance = static_cast<uint32_t>(std::abs(static_cast<int64_t>(target) - heard));
    return (distance + SoundMixer::kGainGlidePerFrame - 1) / SoundMixer::kGainGlidePerFrame;
}

int32_t GlideTowards(int32_t heard, int32_t target)
{
    // Each step moves at most kGainGlidePerFrame and never overshoots the target.
    return heard + std::clamp(target - heard, -SoundMixer::kGainGlidePerFrame, SoundMixer::kGainGlidePerFrame);
}

// The voice's next frames (at most a block) while its heard gains move
// towards its gains: its frames at unity gain, each then scaled by that
// frame's gains with the loops' own rounding, so the glide ends exactly
// where the loops go on.
void MixGliding(MixerVoice& voice, const PcmView& pcm, int32_t* mix, uint32_t frames)
{
    std::array<int32_t, SoundMixer::kBlockFrames * 2> dry{};
    const int32_t left = voice.gainLeft;
    const int32_t right = voice.gainRight;
    // Mixes at unity gain so that dry holds the voice's own samples, then restores the gains
    // before scaling.
    voice.gainLeft = voice.gainRight = MixerVoice::kUnityGain;
    MixVoiceInto(voice, pcm, dry.data(), frames);
    voice.gainLeft = left;
    voice.gainRight = right;
    for (uint32_t i = 0; i < frames; ++i) {
        voice.heardLeft = GlideTowards(voice.heardLeft, left);
        voice.heardRight = GlideTowards(voice.heardRight, right);
        // The >> 15 applies the Q15 gain per frame. For example, dry 1000 at heard 16384 adds 500.
        mix[i * 2] += static_cast<int32_t>((static_cast<int64_t>(dry[i * 2]) * voice.heardLeft) >> 15);
        mix[i * 2 + 1] += static_cast<int32_t>((static_cast<int64_t>(dry[i * 2 + 1]) * voice.heardRight) >> 15);
    }
}

void MixAny(MixerVoice& voice, int32_t* mix, uint32_t frames)
{
    const PcmView pcm = voice.source ? voice.source->Pcm() : PcmView{};
    // A voice whose source has no frames stops instead of being mixed.
    if (pcm.data == nullptr || pcm.frames == 0) {
        voice.playing = false;
        return;
    }
    // The first mix after a start takes the gains at once, which makes the glide zero.
    if (!voice.heard) {
        voice.heardLeft = voice.gainLeft;
        voice.heardRight = voice.gainRight;
        voice.heard = true;
    }
    // The glide lasts as long as the slower side needs, capped at the block. For example, moving
    // from 0 to 32768 in a 1024-frame block glides 256 frames and mixes the other 768 directly.
    const uint32_t glide = std::min(frames, std::max(GlideFrames(voice.heardLeft, voice.gainLeft),
                                                     GlideFrames(voice.heardRight, voice.gainRight)));
    if (glide > 0)
        MixGliding(voice, pcm, mix, glide);
    // playing is checked again, so the rest of the block is mixed only if the voice still plays
    // after the glide.
    if (glide < frames && voice.playing)
        MixVoiceInto(voice, pcm, mix + static_cast<size_t>(glide) * 2, frames - glide);
}

} // namespace

std::shared_ptr<SoundMixer> SoundMixer::Acquire(std::string& error)
{
    std::lock_guard<std::mutex> hold(gShareLock);
    // An existing mixer is returned while any client holds it. After the last client releases it,
    // the next Acquire opens the device anew.
    if (std::shared_ptr<SoundMixer> shared = gShared.lock())
        return shared;
    auto mixer = std::make_shared<SoundMixer>();
    AudioOutput& output = GetPlatform().GetAudioOutput();
    // On failure the new mixer is dropped with mOutput still null, so its destructor closes
    // nothing.
    if (!output.Open(*mixer, error))
        return nullptr;
    mixer->mOutput = &output;
    gShared = mixer;
    return mixer;
}

SoundMixer::~SoundMixer()
{
    if (mOutput != nullptr)
        mOutput->Close();
}

void SoundMixer::AttachLocked(MixerVoice* voice)
{
    mVoices.push_back(voice);
}

void SoundMixer::DetachLocked(MixerVoice* voice)
{
    mVoices.erase(std::remove(mVoices.begin(), mVoices.end(), voice), mVoices.end());
}

void SoundMixer::AddFeeder(MixerFeeder* feeder)
{
    std::lock_guard<std::mutex> hold(mFeedLock);
    mFeeders.push_back(feeder);
}

void SoundMixer::RemoveFeeder(MixerFeeder* feeder)
{
    std::lock_guard<std::mutex> hold(mFeedLock);
    mFeeders.erase(std::remove(mFeeders.begin(), mFeeders.end(), feeder), mFeeders.end());
}

void SoundMixer::Render(int16_t* samples, uint32_t frames)
{
    while (frames > 0) {
        const uint32_t block = std::min(frames, kBlockFrames);
        {
            // Feeders run before mLock is taken, so their decoding does not hold up changes to the
            // voices.
            std::lock_guard<std::mutex> hold(mFeedLock);
            for (MixerFeeder* feeder : mFeeders)
                feeder->Feed(block);
        }
        MixBlock(samples, block);
        samples += static_cast<size_t>(block) * 2;
        frames -= block;
    }
}

void SoundMixer::MixBlock(int16_t* samples, uint32_t frames)
{
    std::array<int32_t, kBlockFrames * 2> mix{};
    {
        std::lock_guard<std::mutex> hold(mLock);
        for (MixerVoice* voice : mVoices)
            if (voice->playing)
                MixAny(*voice, mix.data(), frames);
    }
    const uint32_t speaker = gSpeakerVolume.load(std::memory_order_relaxed);
    if (speaker != kFullSpeakerVolume)
        for (uint32_t i = 0; i < frames * 2; ++i)
            mix[i] = static_cast<int32_t>(static_cast<int64_t>(mix[i]) * speaker / kFullSpeakerVolume);
    SaturateInto(mix.data(), samples, frames * 2);
}

uint32_t SoundMixer::GetSpeakerVolume()
{
    return gSpeakerVolume.load();
}

void SoundMixer::SetSpeakerVolume(uint32_t volume)
{
    // Values above 65535 are clamped to full volume.
    gSpeakerVolume.store(std::min(volume, kFullSpeakerVolume));
}

void SoundMixer::ResetSpeakerVolume()
{
    gSpeakerVolume.store(kFullSpeakerVolume);
}

} // namespace Platform
