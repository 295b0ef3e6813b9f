/*
 * Opens an SDL audio device in the output format and passes each buffer that SDL asks for to the
 * source's Render on SDL's audio thread. Close waits out a running callback before mSource is
 * cleared, so the source is not called after Close returns. The audio subsystem that Open starts
 * is quit only by the destructor.
 */
#include "platform/sdl/SdlAudioOutput.h"

#include "platform/dsound/DSoundRuntime.h"

#include <SDL.h>

namespace Platform {

SdlAudioOutput::SdlAudioOutput()
{
    // Only tests read the sound stand-in's call log; a player's game keeps none.
    DSoundSettings settings = DSoundRuntime::Get().GetSettings();
    settings.logCalls = false;
    DSoundRuntime::Get().SetSettings(settings);
}

SdlAudioOutput::~SdlAudioOutput()
{
    Close();
    if (mSubsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open(AudioSource& source, std::string& error)
{
    if (mDevice != 0) {
        error = "the sound device is open already";
        return false;
    }
    // Started once and kept across a Close and a later Open.
    if (!mSubsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no sound device: ") + SDL_GetError();
            return false;
        }
        mSubsystemStarted = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<uint8_t>(kChannels);
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // mSource is set before the device starts; SDL opens devices paused, so no callback runs until
    // the unpause below.
    mSource = &source;
    // No change allowed: SDL converts to whatever the hardware takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        mSource = nullptr;
        error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    mDevice = device;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void SdlAudioOutput::Close()
{
    if (mDevice == 0)
        return;
    // Waits for a running callback to finish.
    SDL_CloseAudioDevice(mDevice);
    mDevice = 0;
    mSource = nullptr;
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int length)
{
    auto* output = static_cast<SdlAudioOutput*>(self);
    // Length is in bytes: with 2 channels of 16-bit samples, 4096 bytes are 1024 frames.
    const uint32_t frames = static_cast<uint32_t>(length) / (kChannels * sizeof(int16_t));
    output->mSource->Render(reinterpret_cast<int16_t*>(stream), frames);
}

} // namespace Platform
