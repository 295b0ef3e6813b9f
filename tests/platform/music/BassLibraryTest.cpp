/*
 * Checks the library served under the BASS entry names against a headless platform whose audio
 * output is mixed only when a test calls Render. Each test resets the runtime, the library opener
 * and the speaker volume, then installs a fresh headless platform. It works inside a scratch
 * folder, reaches entry points by name through the helpers it includes, and builds streams from
 * fixture bytes or files. Rendered interleaved 16-bit stereo is compared sample for sample with a
 * reference: the WAV payload after its 44-byte header, or what Tremor or libmpg123 decode from the
 * same bytes. A stream advances only as frames are rendered, so IsActive checked between renders
 * shows exactly when it ends.
 */
#include "platform/music/BassTestSupport.h"

#include "platform/dsound/SoundMixer.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/music/BassRuntime.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/Mp3Reference.h"
#include "tests/support/PcmFixtures.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace BassTest;
using Platform::BassRuntime;

// Reads the whole fixture from the test data's sounds folder through stream iterators, byte for
// byte, with no newline translation because of the binary mode.
std::vector<uint8_t> FixtureBytes(const std::string& name)
{
    std::ifstream in(std::string(BuildPaths::TestData()) + "/sounds/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The 16-bit samples of a WAV file written by the sound tool (a 44-byte header).
std::vector<int16_t> WavSamples(const std::vector<uint8_t>& bytes, size_t headerBytes)
{
    // The sample count is half the bytes after the header, so an odd last byte is dropped; the
    // copy takes the bytes in host order.
    std::vector<int16_t> samples((bytes.size() - headerBytes) / 2);
    std::memcpy(samples.data(), bytes.data() + headerBytes, samples.size() * 2);
    return samples;
}

using TestSupport::MakeWav;

class BassLibraryTest : public ::testing::Test {
protected:
    // Every shared piece is reset before the platform is installed, so a stream, a replaced opener
    // or a speaker volume left by an earlier test cannot reach this one.
    void SetUp() override
    {
        BassRuntime::Get().Reset();
        Platform::ResetLibraryOpener();
        Platform::SoundMixer::ResetSpeakerVolume();
        mPlatform = &Platform::InstallHeadlessPlatform();
    }

    // Resets the runtime and then the platform, leaving both cleared for the next test's SetUp.
    void TearDown() override
    {
        BassRuntime::Get().Reset();
        Platform::ResetPlatform();
    }

    // Returns two samples a frame, left then right: Render(300) on silence is 600 zeros.
    std::vector<int16_t> Render(uint32_t frames) { return mPlatform->Audio().Render(frames); }

    // The Ogg test copies its file under this folder's path and then opens it by a relative name,
    // so the folder is where the test runs.
    TestSupport::ScratchFolder mScratch{TestSupport::ScratchFolder::Enter};
    Platform::HeadlessPlatform* mPlatform = nullptr;
};

// Only the name with the ".\\" prefix opens, and its table holds exactly 48 entries; a replaced
// opener decides every open until it is reset.
TEST_F(BassLibraryTest, TheShippedLibraryHasEveryNameAndOtherLibrariesDoNotOpen)
{
    const auto table = Platform::OpenLibrary(".\\bass.dll");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->entries.size(), 48u);
    for (const char* name : {"BASS_Init", "BASS_SetConfig", "BASS_SetVolume", "BASS_PluginLoad",
                             "BASS_ChannelGetLength", "BASS_ChannelPreBuf", "BASS_StreamCreateFile"})
        EXPECT_NE(table->Find(name), nullptr) << name;
    EXPECT_EQ(table->Find("BASS_Nothing"), nullptr);
    EXPECT_EQ(Platform::OpenLibrary("bass.dll"), nullptr);
    EXPECT_EQ(Platform::OpenLibrary(".\\fmod.dll"), nullptr);

    Platform::SetLibraryOpener([](const std::string&) { return nullptr; });
    EXPECT_EQ(Platform::OpenLibrary(".\\bass.dll"), nullptr);
    Platform::ResetLibraryOpener();
    EXPECT_NE(Platform::OpenLibrary(".\\bass.dll"), nullptr);
}

// With no output device, Init fails and every later call returns 0; 0x10000001 is a handle never
// created, which reads as stopped.
TEST_F(BassLibraryTest, WithoutASoundOutputInitFailsAndEveryLaterCallFails)
{
    mPlatform->Audio().SetDeviceMissing(true);
    EXPECT_FALSE(Init());
    EXPECT_EQ(Entry<SetConfigFn>("BASS_SetConfig")(kConfigStreamVolume, 50), 0u);
    EXPECT_EQ(Entry<VoidFn>("BASS_Start")(), 0);
    const std::vector<uint8_t> wav = FixtureBytes("stereo.wav");
    EXPECT_EQ(StreamFromMemory(wav), 0u);
    EXPECT_EQ(IsActive(0x10000001), kActiveStopped);
}

// After frames - 1 frames one frame is still unplayed, so the stream must still be playing; the
// next 1001 frames play that last frame and then 1000 frames of silence, 2000 zero samples past
// the payload.
TEST_F(BassLibraryTest, AStreamPlayedOnceRendersItsSamplesAndEndsAfterItsLength)
{
    ASSERT_TRUE(Init());
    const std::vector<uint8_t> wav = FixtureBytes("stereo.wav");
    const std::vector<int16_t> expected = WavSamples(wav, 44);
    const uint32_t frames = static_cast<uint32_t>(expected.size() / 2);
    const HANDLE h = StreamFromMemory(wav);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(IsActive(h), kActiveStopped);
    ASSERT_TRUE(Play(h, true));
    EXPECT_EQ(IsActive(h), kActivePlaying);
    std::vector<int16_t> rendered = Render(frames - 1);
    EXPECT_EQ(IsActive(h), kActivePlaying);
    const std::vector<int16_t> rest = Render(1001);
    rendered.insert(rendered.end(), rest.begin(), rest.end());
    EXPECT_EQ(IsActive(h), kActiveStopped);
    ASSERT_EQ(rendered.size(), expected.size() + 2000);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), rendered.begin()));
    EXPECT_TRUE(std::all_of(rendered.begin() + static_cast<std::ptrdiff_t>(expected.size()), rendered.end(),
                            [](int16_t s) { return s == 0; }));
    // Played again without restart, an ended stream starts over.
    ASSERT_TRUE(Play(h, false));
    // Ten frames are 20 samples, the stream's first ones, because an ended stream played without
    // restart starts from its beginning.
    EXPECT_EQ(Render(10), std::vector<int16_t>(expected.begin(), expected.begin() + 20));
}

// Stop and pause both leave the position where rendering left it: 1000 frames in, resuming gives
// samples from index 2000, and 500 more frames give 2000 to 3000.
TEST_F(BassLibraryTest, StopPauseAndResumeKeepThePosition)
{
    ASSERT_TRUE(Init());
    const std::vector<uint8_t> wav = FixtureBytes("stereo.wav");
    const std::vector<int16_t> expected = WavSamples(wav, 44);
    const HANDLE h = StreamFromMemory(wav);
    ASSERT_TRUE(Play(h, true));
    Render(1000);
    const auto stop = Entry<ChannelFn>("BASS_ChannelStop");
    const auto pause = Entry<ChannelFn>("BASS_ChannelPause");
    ASSERT_TRUE(stop(h));
    EXPECT_EQ(IsActive(h), kActiveStopped);
    EXPECT_EQ(Render(300), std::vector<int16_t>(600, 0));
    ASSERT_TRUE(Play(h, false));
    EXPECT_EQ(IsActive(h), kActivePlaying);
    EXPECT_EQ(Render(500), std::vector<int16_t>(expected.begin() + 2000, expected.begin() + 3000));
    ASSERT_TRUE(pause(h));
    EXPECT_EQ(IsActive(h), kActivePaused);
    EXPECT_EQ(Render(300), std::vector<int16_t>(600, 0));
    ASSERT_TRUE(Play(h, false));
    EXPECT_EQ(Render(100), std::vector<int16_t>(expected.begin() + 3000, expected.begin() + 3200));
    // Playing with restart set rewinds to the first frame whatever the state.
    ASSERT_TRUE(Play(h, true));
    EXPECT_EQ(Render(100), std::vector<int16_t>(expected.begin(), expected.begin() + 200));
    // A byte position in the decoded format: 4 bytes per stereo frame.
    ASSERT_TRUE(Entry<ChannelSetPositionFn>("BASS_ChannelSetPosition")(h, 4 * 2500));
    EXPECT_EQ(Render(10), std::vector<int16_t>(expected.begin() + 5000, expected.begin() + 5020));
    // A position far past the stream's end is refused, and playing a handle never created fails.
    EXPECT_FALSE(Entry<ChannelSetPositionFn>("BASS_ChannelSetPosition")(h, 0xFFFFFFFF80000003ull));
    EXPECT_FALSE(Play(0x7777, true));
}

// With the loop flag, frames * 2 + 7 frames wrap round twice and stop 7 frames into a third pass,
// so each rendered sample equals the payload at its index modulo the payload's size.
TEST_F(BassLibraryTest, ALoopingStreamGoesRoundAndFreeingSilencesIt)
{
    ASSERT_TRUE(Init());
    const std::vector<uint8_t> wav = FixtureBytes("stereo.wav");
    const std::vector<int16_t> expected = WavSamples(wav, 44);
    const uint32_t frames = static_cast<uint32_t>(expected.size() / 2);
    const HANDLE h = StreamFromMemory(wav);
    ASSERT_TRUE(Entry<ChannelSetFlagsFn>("BASS_ChannelSetFlags")(h, kSampleLoop | 0x100));
    ASSERT_TRUE(Play(h, true));
    std::vector<int16_t> rendered = Render(frames * 2 + 7);
    EXPECT_EQ(IsActive(h), kActivePlaying);
    for (size_t i = 0; i < rendered.size(); ++i)
        ASSERT_EQ(rendered[i], expected[i % expected.size()]) << i;
    // Freeing drops the stream at once: it reads as stopped, renders silence, and a second free
    // fails because the handle is no longer known.
    ASSERT_TRUE(Entry<ChannelFn>("BASS_StreamFree")(h));
    EXPECT_EQ(IsActive(h), kActiveStopped);
    EXPECT_EQ(Render(100), std::vector<int16_t>(200, 0));
    EXPECT_FALSE(Entry<ChannelFn>("BASS_StreamFree")(h));
}

// A side's gain is stream volume / 100 times channel volume / 100, so 50 and 50 give 0.25; a pan
// of 60 keeps the right side and scales the left by 1 - 60 / 100 = 0.4; a stream volume of 250 is
// held at 100, and a pan of -101 is accepted yet leaves both sides at full level.
TEST_F(BassLibraryTest, ChannelAndStreamVolumesMultiplyAndPanTurnsTheFarSideDown)
{
    ASSERT_TRUE(Init());
    const std::vector<uint8_t> wav = FixtureBytes("stereo.wav");
    const std::vector<int16_t> expected = WavSamples(wav, 44);
    const auto attributes = Entry<ChannelSetAttributesFn>("BASS_ChannelSetAttributes");
    const auto config = Entry<SetConfigFn>("BASS_SetConfig");
    const struct {
        int32_t streamVolume;
        int32_t volume;
        int32_t pan;
        double left;
        double right;
    } cases[] = {
        {100, 100, 0, 1, 1},        {50, 100, 0, 0.5, 0.5},   {100, 50, 0, 0.5, 0.5},  {50, 50, 0, 0.25, 0.25},
        {100, 100, 60, 0.4, 1},     {100, 100, -100, 1, 0},   {250, 100, 0, 1, 1},     {100, 100, -101, 1, 1},
    };
    // Each case sets the stream volume before it creates its stream, and frees the stream
    // afterwards so no earlier case is still mixed in.
    for (const auto& c : cases) {
        ASSERT_TRUE(config(kConfigStreamVolume, static_cast<DWORD>(c.streamVolume)));
        const HANDLE h = StreamFromMemory(wav);
        ASSERT_TRUE(attributes(h, -1, c.volume, c.pan));
        ASSERT_TRUE(Play(h, true));
        const std::vector<int16_t> rendered = Render(2000);
        // Even indices are left samples and odd ones right; the tolerance of 1 allows for rounding
        // of the scaled samples.
        for (size_t i = 0; i < rendered.size(); ++i) {
            const double gain = i % 2 == 0 ? c.left : c.right;
            ASSERT_NEAR(rendered[i], expected[i] * gain, 1.0) << c.streamVolume << " " << c.volume << " " << c.pan;
        }
        Entry<ChannelFn>("BASS_StreamFree")(h);
    }
    // The last case set 250, so reading 100 shows the value was stored already held to its limit.
    EXPECT_EQ(BassRuntime::Get().GetStreamVolume(), 100u); // 250 was clamped
    ASSERT_TRUE(config(kConfigMusicVolume, 40));
    EXPECT_EQ(BassRuntime::Get().GetMusicVolume(), 40u);
    ASSERT_TRUE(config(kConfigBuffer, 2000));
    EXPECT_EQ(BassRuntime::Get().GetBufferMilliseconds(), 2000u);
}

// The same Ogg bytes are played from memory and from a file copied under Data/Music but opened as
// data\\music\\TONE.OGG, so the lookup ignores case and takes backslashes; either way the rendered
// frames equal the reference decode.
TEST_F(BassLibraryTest, AnOggStreamRendersWhatTremorDecodesFromMemoryOrFromAFile)
{
    ASSERT_TRUE(Init());
    int channels = 0;
    const std::vector<int16_t> expected =
        DecodeOggWhole(std::string(BuildPaths::TestData()) + "/sounds/tone.ogg", channels);
    ASSERT_EQ(channels, 2);
    std::filesystem::create_directories(mScratch.Path() / "Data" / "Music");
    std::filesystem::copy_file(std::string(BuildPaths::TestData()) + "/sounds/tone.ogg",
                               mScratch.Path() / "Data" / "Music" / "Tone.ogg");
    const std::vector<uint8_t> bytes = FixtureBytes("tone.ogg");
    const HANDLE fromMemory = StreamFromMemory(bytes);
    const HANDLE fromFile =
        Entry<StreamCreateFileFn>("BASS_StreamCreateFile")(false, "data\\music\\TONE.OGG", 0, 0, 0);
    ASSERT_NE(fromMemory, 0u);
    ASSERT_NE(fromFile, 0u);
    for (HANDLE h : {fromMemory, fromFile}) {
        ASSERT_TRUE(Play(h, true));
        const std::vector<int16_t> rendered = Render(static_cast<uint32_t>(expected.size() / 2));
        EXPECT_EQ(rendered, expected);
        Entry<ChannelFn>("BASS_ChannelStop")(h);
    }
    // A file name that matches nothing gives no handle.
    EXPECT_EQ(Entry<StreamCreateFileFn>("BASS_StreamCreateFile")(false, "data\\music\\none.ogg", 0, 0, 0), 0u);
}

// Eight-bit samples are unsigned and become (byte - 128) * 256: 0xFF gives 127 * 256 and 0x40
// gives -64 * 256, each expected on both sides.
TEST_F(BassLibraryTest, EightBitAndMonoWavsAreWidenedAndResampledToTheOutput)
{
    ASSERT_TRUE(Init());
    const std::vector<uint8_t> eightBit = MakeWav(1, 44100, 8, {0x80, 0xFF, 0x00, 0x40});
    const HANDLE h = StreamFromMemory(eightBit);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(Play(h, true));
    EXPECT_EQ(Render(4), BothSides({0, 127 * 256, -128 * 256, -64 * 256}));
    // A mono stream at 22050 Hz takes twice the time at the output rate.
    const std::vector<uint8_t> halfRate = MakeWav(1, 22050, 16, std::vector<uint8_t>(2000, 0x10));
    const HANDLE slow = StreamFromMemory(halfRate);
    ASSERT_TRUE(Play(slow, true));
    Render(1990);
    EXPECT_EQ(IsActive(slow), kActivePlaying);
    Render(30);
    EXPECT_EQ(IsActive(slow), kActiveStopped);
}

// Each case is bytes the stream reader cannot take, from a truncated data chunk to an unsupported
// format, and each must give handle 0 rather than a silent stream.
TEST_F(BassLibraryTest, UnreadableBytesAndModulesGiveNoHandle)
{
    ASSERT_TRUE(Init());
    std::vector<uint8_t> truncated = FixtureBytes("stereo.wav");
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> truncatedOgg = FixtureBytes("tone.ogg");
    truncatedOgg.resize(40);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"mp3", FixtureBytes("click.mp3")},
        {"float wav", FixtureBytes("float.wav")},
        {"wav without format", FixtureBytes("plain.wav")},
        {"truncated data chunk", truncated},
        {"truncated ogg", truncatedOgg},
        {"three channels", MakeWav(3, 44100, 16, std::vector<uint8_t>(12))},
        {"24 bits", MakeWav(1, 44100, 24, std::vector<uint8_t>(12))},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StreamFromMemory(c.bytes), 0u) << c.what;
    // Module music never loads, and a stream from memory with a null pointer and a length of 10 is
    // refused.
    const char name[] = "x.mod";
    EXPECT_EQ(Entry<MusicLoadFn>("BASS_MusicLoad")(false, name, 0, 0, 0x204, 0), 0u);
    EXPECT_EQ(Entry<StreamCreateFileFn>("BASS_StreamCreateFile")(true, nullptr, 0, 10, 0), 0u);
}

} // namespace

namespace {

// The MP3 stream follows the same timing as the WAV test: playing after one frame short of the
// decoded length, stopped once it is passed, and its opening samples equal libmpg123's decode.
TEST_F(BassLibraryTest, AnMp3StreamPlaysWhatLibmpg123DecodesToItsEnd)
{
    ASSERT_TRUE(Init());
    const std::vector<uint8_t> mp3 = FixtureBytes("tone.mp3");
    const TestSupport::Mp3Decoded expected = TestSupport::DecodeMp3Whole(mp3);
    ASSERT_EQ(expected.rate, 44100);
    ASSERT_EQ(expected.channels, 2);
    const HANDLE h = StreamFromMemory(mp3);
    ASSERT_NE(h, 0u);
    ASSERT_TRUE(Play(h, true));
    const uint32_t frames = static_cast<uint32_t>(expected.samples.size() / 2);
    std::vector<int16_t> rendered = Render(frames - 1);
    EXPECT_EQ(IsActive(h), kActivePlaying);
    const std::vector<int16_t> rest = Render(1001);
    rendered.insert(rendered.end(), rest.begin(), rest.end());
    EXPECT_EQ(IsActive(h), kActiveStopped);
    EXPECT_TRUE(std::equal(expected.samples.begin(), expected.samples.end(), rendered.begin()));
    EXPECT_TRUE(Entry<ChannelFn>("BASS_StreamFree")(h) != 0);
}

} // namespace
