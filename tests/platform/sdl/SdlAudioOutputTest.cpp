/*
 * Checks the SDL audio output under SDL's dummy audio driver. It opens, refuses a second open,
 * pulls samples through the source on its own thread, stops pulling after Close and opens again.
 * It also checks that DirectSound calls made on the SDL platform leave no call log.
 */
#include "platform/sdl/SdlAudioOutput.h"

#include "platform/Platform.h"
#include "platform/dsound/DSoundRuntime.h"
#include "platform/dsound/DirectSound.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace Platform;

class SilentSource : public AudioSource {
public:
    void Render(int16_t* samples, uint32_t frames) override
    {
        // Two samples are written per frame, so the buffer must hold frames * 2 values.
        for (uint32_t i = 0; i < frames * 2; ++i)
            samples[i] = 0;
        // The device thread calls Render while the test thread reads the count, so the counter is
        // atomic.
        calls.fetch_add(1);
    }
    std::atomic<int> calls{0};
};

TEST(SdlAudioOutput, OpensAndClosesUnderTheDummyDriver)
{
    SdlTestSupport::UseDummyDrivers();
    SdlAudioOutput output;
    SilentSource source;
    std::string error;
    ASSERT_TRUE(output.Open(source, error)) << error;
    EXPECT_TRUE(output.IsOpen());
    // A second Open while the output is already open must fail.
    EXPECT_FALSE(output.Open(source, error));
    // The device's thread pulls on its own; wait for it, within bounds.
    for (int i = 0; i < 500 && source.calls.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(source.calls.load(), 0);
    output.Close();
    EXPECT_FALSE(output.IsOpen());
    // The count is taken after Close; if it is unchanged 50 ms later, the device thread no longer
    // calls Render.
    const int after = source.calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(source.calls.load(), after);
    // A closed output can be opened again.
    ASSERT_TRUE(output.Open(source, error)) << error;
    output.Close();
}

// A player's game asks a playing sound's status every update: on the SDL
// platform the sound stand-in keeps no record of it.
TEST(SdlAudioOutput, ThePlayersPlatformKeepsNoSoundCallLog)
{
    DSoundRuntime::Get().Reset();
    SdlTestSupport::UseDummyDrivers();
    // The product name carries the process id, so test processes running at the same time never
    // collide.
    InstallPlatform(kSdlBootstrap.create({"Hollowmere", "MoorglenTest" + std::to_string(getpid()), {}}));
    DirectSound* sound = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    EXPECT_EQ(sound->SetCooperativeLevel(nullptr, DSSCL_NORMAL), DS_OK);
    EXPECT_TRUE(DSoundRuntime::Get().GetCallLog().empty());
    sound->Release();
    ResetPlatform();
    DSoundRuntime::Get().Reset();
}

} // namespace
