#include "platform/dsound/DSoundTestSupport.h"

#include "platform/music/MusicStream.h"
#include "tests/support/PcmFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DSoundTest;

std::vector<int16_t> Constant(uint32_t frames, uint16_t channels, int16_t value)
{
    return std::vector<int16_t>(static_cast<size_t>(frames) * channels, value);
}

using MixerTest = DSoundFixture;

TEST_F(MixerTest, AFullVolumeBufferAtTheOutputRateRendersAsItsOwnBytesAndStopsAfterItsLastFrame)
{
    std::vector<int16_t> samples(441 * 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i * 7919 % 65536 - 32768);
    DirectSoundBuffer* buffer = MakeBuffer16(2, 44100, samples);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

    std::vector<int16_t> out = Render(440);
    EXPECT_TRUE(Playing(buffer));
    std::vector<int16_t> last = Render(1);
    EXPECT_FALSE(Playing(buffer));
    out.insert(out.end(), last.begin(), last.end());
    EXPECT_EQ(out, samples);
    EXPECT_EQ(Render(4), Constant(4, 2, 0)); // nothing after the end
    buffer->Release();
}

TEST_F(MixerTest, ALoopingBufferWrapsToItsFirstFrameAndKeepsPlaying)
{
    const std::vector<int16_t> samples{1, -1, 2, -2, 3, -3};
    DirectSoundBuffer* buffer = MakeBuffer16(2, 44100, samples);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Render(7), (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 1, -1, 2, -2, 3, -3, 1, -1}));
    uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    buffer->Stop();
    EXPECT_FALSE(Playing(buffer));
    buffer->Release();
}

TEST_F(MixerTest, EightBitUnsignedMonoFeedsBothChannels)
{
    const uint8_t bytes[] = {0x80, 0xFF, 0x00, 0x81};
    DirectSoundBuffer* buffer = MakeBuffer(PcmFormat(1, 8, 44100), bytes, sizeof bytes);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Render(4), (std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768, 256, 256}));
    buffer->Release();
}

TEST_F(MixerTest, VolumeScalesByTenToTheHundredthsOverTwoThousand)
{
    DirectSoundBuffer* buffer = MakeBuffer16(2, 44100, Constant(8, 2, 16000));
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    ASSERT_EQ(buffer->SetVolume(-605), DS_OK);
    const double expected = 16000 * std::pow(10.0, -0.3025);
    std::vector<int16_t> out = Render(2);
    for (int16_t value : out)
        EXPECT_NEAR(value, expected, 1.0);

    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    int32_t volume = 0;
    buffer->GetVolume(&volume);
    EXPECT_EQ(volume, -605);
    EXPECT_EQ(Render(2), out);

    ASSERT_EQ(buffer->SetVolume(-10000), DS_OK);
    RenderGlide();
    EXPECT_EQ(Render(2), Constant(2, 2, 0));
    buffer->Release();
}

TEST_F(MixerTest, PanAttenuatesTheOtherSideAndItsEndsSilenceIt)
{
    const struct {
        int32_t pan;
        double left, right;
    } cases[] = {
        {10000, 0, 16000},
        {-10000, 16000, 0},
        {5000, 16000 * std::pow(10.0, -2.5), 16000},
        {-2000, 16000, 16000 * std::pow(10.0, -1.0)},
        {0, 16000, 16000},
    };
    DirectSoundBuffer* buffer = MakeBuffer16(2, 44100, Constant(8, 2, 16000));
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    for (const auto& c : cases) {
        ASSERT_EQ(buffer->SetPan(c.pan), DS_OK);
        RenderGlide();
        std::vector<int16_t> out = Render(1);
        EXPECT_NEAR(out[0], c.left, 1.0) << c.pan;
        EXPECT_NEAR(out[1], c.right, 1.0) << c.pan;
    }
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(-10001), DSERR_INVALIDPARAM);
    int32_t pan = 1;
    buffer->GetPan(&pan);
    EXPECT_EQ(pan, 0);
    buffer->Release();
}

TEST_F(MixerTest, VoicesAreSummedAndSaturatedOnceAtTheEnd)
{
    DirectSoundBuffer* a = MakeBuffer16(1, 44100, {30000, -30000, 30000});
    DirectSoundBuffer* b = MakeBuffer16(1, 44100, {30000, -30000, -20000});
    DirectSoundBuffer* c = MakeBuffer16(1, 44100, {-30000, 30000, 0});
    ASSERT_TRUE(a && b && c);
    a->Play(0, 0, 0);
    b->Play(0, 0, 0);
    c->Play(0, 0, 0);
    // Saturating after each voice would give 2767 and -2768 in the first two frames.
    EXPECT_EQ(Render(3), (std::vector<int16_t>{30000, 30000, -30000, -30000, 10000, 10000}));
    a->Release();
    b->Release();
    c->Release();
}

TEST_F(MixerTest, TheSpeakerVolumeScalesTheMixedOutput)
{
    DirectSoundBuffer* buffer = MakeBuffer16(1, 44100, Constant(4, 1, 30000));
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    SoundMixer::SetSpeakerVolume(65535 / 3);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{10000, 10000}));
    SoundMixer::SetSpeakerVolume(0);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{0, 0}));
    buffer->Release();
}

TEST_F(MixerTest, AHalfRateBufferLastsTwiceItsFramesAndInterpolatesBetweenThem)
{
    const uint32_t frames = 50;
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(i * 400 - 10000);
    DirectSoundBuffer* buffer = MakeBuffer16(1, 22050, samples);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, 0, 0);
    std::vector<int16_t> out;
    uint32_t rendered = 0;
    while (Playing(buffer) && rendered < 4 * frames) {
        std::vector<int16_t> one = Render(1);
        out.push_back(one[0]);
        ++rendered;
    }
    EXPECT_NEAR(rendered, 2.0 * frames, 1.0);
    // Output frame k lies at source position k / 2: on a frame, or halfway to
    // the next (the last frame holds its value).
    for (uint32_t k = 0; k < rendered; ++k) {
        const uint32_t i = k / 2;
        const int next = i + 1 < frames ? samples[i + 1] : samples[i];
        const int expected = k % 2 == 0 ? samples[i] : (samples[i] + next) / 2;
        EXPECT_EQ(out[k], expected) << k;
    }
    buffer->Release();
}

TEST_F(MixerTest, AFrequencyChangeWhilePlayingTakesEffectFromTheNextFrame)
{
    std::vector<int16_t> samples(100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i * 100);
    DirectSoundBuffer* buffer = MakeBuffer16(1, 44100, samples);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Render(2), (std::vector<int16_t>{0, 0, 100, 100}));
    ASSERT_EQ(buffer->SetFrequency(88200), DS_OK);
    EXPECT_EQ(Render(2), (std::vector<int16_t>{200, 200, 400, 400}));
    uint32_t frequency = 0;
    buffer->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 88200u);
    for (uint32_t refused : {0u, 99u, 100001u}) {
        EXPECT_EQ(buffer->SetFrequency(refused), DSERR_INVALIDPARAM) << refused;
        buffer->GetFrequency(&frequency);
        EXPECT_EQ(frequency, 88200u);
    }
    buffer->Release();
}

TEST_F(MixerTest, ADuplicatePlaysOnAfterItsSourceIsReleased)
{
    DirectSoundBuffer* source = MakeBuffer16(1, 44100, {1000, 2000, 3000, 4000});
    ASSERT_NE(source, nullptr);
    source->SetVolume(-10000);
    DirectSoundBuffer* duplicate = nullptr;
    ASSERT_EQ(mSound->DuplicateSoundBuffer(source, &duplicate), DS_OK);
    int32_t volume = 0;
    duplicate->GetVolume(&volume);
    EXPECT_EQ(volume, -10000);
    duplicate->SetVolume(0);
    duplicate->Play(0, 0, 0);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{1000, 1000}));
    EXPECT_FALSE(Playing(source));
    EXPECT_EQ(source->Release(), 0u);
    EXPECT_EQ(Render(3), (std::vector<int16_t>{2000, 2000, 3000, 3000, 4000, 4000}));
    EXPECT_FALSE(Playing(duplicate));
    EXPECT_EQ(duplicate->Release(), 0u);
}

TEST_F(MixerTest, StopKeepsTheCursorAndSetCurrentPositionMovesIt)
{
    DirectSoundBuffer* buffer = MakeBuffer16(1, 44100, {10, 20, 30, 40, 50});
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, 0, 0);
    Render(2);
    buffer->Stop();
    EXPECT_EQ(Render(1), (std::vector<int16_t>{0, 0}));
    uint32_t play = 0;
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 4u);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{30, 30}));
    ASSERT_EQ(buffer->SetCurrentPosition(8), DS_OK);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{50, 50}));
    EXPECT_EQ(buffer->SetCurrentPosition(10), DSERR_INVALIDPARAM);
    buffer->Release();
}

TEST(HeadlessSound, AdvancingTheClockInClockDrivenModeEndsAOneShot)
{
    DSoundRuntime::Get().Reset();
    HeadlessPlatform& platform = InstallHeadlessPlatform();
    platform.Audio().SetMode(HeadlessAudioOutput::Mode::ClockDriven);
    DirectSound* sound = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
    const DSoundWaveFormat format = PcmFormat(1, 16, 44100);
    std::vector<int16_t> samples(2205, 1234); // 50 ms
    DSoundBufferDesc desc;
    desc.flags = kControls;
    desc.bufferBytes = static_cast<uint32_t>(samples.size() * 2);
    desc.format = &format;
    DirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(sound->CreateSoundBuffer(&desc, &buffer, nullptr), DS_OK);
    void* part = nullptr;
    uint32_t length = 0;
    buffer->Lock(0, 0, &part, &length, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    std::memcpy(part, samples.data(), length);
    buffer->Unlock(part, length, nullptr, 0);
    buffer->Play(0, 0, 0);

    platform.Clock().Advance(40);
    uint32_t status = 0;
    buffer->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING);
    platform.Clock().Advance(60);
    buffer->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    std::vector<int16_t> capture = platform.Audio().TakeCapture();
    ASSERT_EQ(capture.size(), 4410u * 2);
    EXPECT_EQ(capture[2204 * 2], 1234);
    EXPECT_EQ(capture[2205 * 2], 0);
    buffer->Release();
    sound->Release();
    ResetPlatform();
}

} // namespace

namespace {

// A looping stereo tone of 100 frames a period (441 Hz) at amplitude 20000,
// and the largest step between two of its neighbouring samples.
struct PauseTone {
    std::vector<int16_t> samples;
    int ownStep = 0;

    PauseTone()
    {
        const double pi = 3.14159265358979323846;
        for (int i = 0; i < 100; ++i) {
            const auto value = static_cast<int16_t>(std::lround(20000 * std::sin(2 * pi * i / 100)));
            samples.push_back(value);
            samples.push_back(value);
        }
        for (size_t i = 2; i <= samples.size(); i += 2)
            ownStep = std::max(ownStep, std::abs(samples[i % samples.size()] - samples[i - 2]));
    }
};

int LargestStep(const std::vector<int16_t>& out)
{
    int step = 0;
    for (size_t i = 2; i < out.size(); ++i)
        step = std::max(step, std::abs(out[i] - out[i - 2]));
    return step;
}

// The first frame from which every sample of the channel (0 left, 1 right) is 0.
size_t QuietFrom(const std::vector<int16_t>& out, size_t channel)
{
    size_t frame = out.size() / 2;
    while (frame > 0 && out[frame * 2 - 2 + channel] == 0)
        --frame;
    return frame;
}

} // namespace

// What losing the focus does to the sound: every playing buffer is turned to
// silence, and back when the focus returns (directly, or through the pan
// where one side goes quiet). The output glides there and back: no step
// between two samples larger than the tone's own, and silence within 20 ms.
TEST_F(MixerTest, APauseAndAResumeGlideWithoutAClickAndFallSilentWithinTwentyMilliseconds)
{
    const PauseTone tone;
    const uint32_t twentyMs = 882;
    const uint32_t stretch = 4410;
    const uint32_t rounding = 2;
    for (const bool throughPan : {false, true}) {
        SCOPED_TRACE(throughPan ? "through the pan" : "through the volume");
        DirectSoundBuffer* buffer = MakeBuffer16(2, 44100, tone.samples);
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        std::vector<int16_t> out = Render(stretch);
        ASSERT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 200), tone.samples);

        ASSERT_EQ(throughPan ? buffer->SetPan(10000) : buffer->SetVolume(DSBVOLUME_MIN), DS_OK);
        const std::vector<int16_t> paused = Render(stretch);
        ASSERT_EQ(throughPan ? buffer->SetPan(0) : buffer->SetVolume(0), DS_OK);
        const std::vector<int16_t> resumed = Render(stretch);
        out.insert(out.end(), paused.begin(), paused.end());
        out.insert(out.end(), resumed.begin(), resumed.end());

        EXPECT_LE(LargestStep(out), tone.ownStep + static_cast<int>(rounding));
        // The pan silences the left side only.
        EXPECT_LE(QuietFrom(paused, 0), twentyMs);
        if (!throughPan) {
            EXPECT_LE(QuietFrom(paused, 1), twentyMs);
        }
        // Back at full volume within 20 ms: the tone as it stands, in step with
        // the buffer's cursor, which ran on through the pause.
        const uint32_t phase = (stretch * 2) % 100;
        for (uint32_t frame = twentyMs; frame < stretch; ++frame)
            ASSERT_EQ(resumed[frame * 2], tone.samples[((phase + frame) % 100) * 2]) << frame;
        buffer->Release();
    }
}

// A sound started, or started again, keeps its attack: it plays at its own
// volume from its first frame rather than gliding up from where it stood.
TEST_F(MixerTest, APlayStartsAtTheBuffersVolumeFromItsFirstFrame)
{
    DirectSoundBuffer* buffer = MakeBuffer16(1, 44100, Constant(600, 1, 16000));
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->SetVolume(DSBVOLUME_MIN), DS_OK);
    buffer->Play(0, 0, 0);
    Render(300);
    buffer->Stop();
    Render(1);
    ASSERT_EQ(buffer->SetVolume(0), DS_OK);
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{16000, 16000}));
    buffer->Release();
}

namespace {

// What a buffer does between two mixes, as the player's code calls it.
enum class Between { StopVolumePlay, PlayOnly };

struct RestartCase {
    const char* what;
    int32_t firstVolume;   // while the buffer first plays
    uint32_t firstFrames;  // rendered at it
    int32_t fadeVolume;    // then set, and rendered for fadeFrames
    uint32_t fadeFrames;
    Between between;
    int32_t playVolume;    // the volume the play asks for
    double firstFrame;     // the first frame heard after it, from the formulas
};

} // namespace

// A play starts at its buffer's volume from its first frame even when no mix
// saw the buffer stopped: a sound re-triggered inside one mix, or straight
// after a fade-out that is still gliding. A play that does not stop the
// buffer first is no start: its volume change glides like any other.
TEST_F(MixerTest, APlayBetweenTwoMixesStartsAtItsVolumeAndOnlyAStartedBufferSkipsTheGlide)
{
    const double halfDown = 16000 * std::pow(10.0, -605 / 2000.0);
    // One frame of a glide from full towards silence: 1/256 of the way.
    const double oneStepDown = 16000.0 * (MixerVoice::kUnityGain - SoundMixer::kGainGlidePerFrame) /
                               MixerVoice::kUnityGain;
    const RestartCase cases[] = {
        {"up from silence", DSBVOLUME_MIN, 300, DSBVOLUME_MIN, 0, Between::StopVolumePlay, 0, 16000},
        {"down from full", 0, 300, 0, 0, Between::StopVolumePlay, -605, halfDown},
        {"after a fade-out still gliding", 0, 300, DSBVOLUME_MIN, 64, Between::StopVolumePlay, 0, 16000},
        {"a play of a playing buffer", 0, 300, 0, 0, Between::PlayOnly, DSBVOLUME_MIN, oneStepDown},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.what);
        DirectSoundBuffer* buffer = MakeBuffer16(1, 44100, Constant(2000, 1, 16000));
        ASSERT_NE(buffer, nullptr);
        ASSERT_EQ(buffer->SetVolume(c.firstVolume), DS_OK);
        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        Render(c.firstFrames);
        ASSERT_EQ(buffer->SetVolume(c.fadeVolume), DS_OK);
        if (c.fadeFrames > 0)
            Render(c.fadeFrames);

        if (c.between == Between::StopVolumePlay) {
            ASSERT_EQ(buffer->Stop(), DS_OK);
            ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
        }
        ASSERT_EQ(buffer->SetVolume(c.playVolume), DS_OK);
        ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
        const std::vector<int16_t> first = Render(1);
        EXPECT_NEAR(first[0], c.firstFrame, 1.0);
        EXPECT_NEAR(first[1], c.firstFrame, 1.0);
        buffer->Release();
    }
}

// A music stream restarted, or moved and played, between two mixes starts at
// its volume from its first frame too: the seek and the play fall inside one
// render, where the stream's voice is stopped and started again unseen.
TEST_F(MixerTest, AMusicStreamRestartedInsideOneRenderStartsAtItsVolume)
{
    std::string error;
    const std::shared_ptr<SoundMixer> mixer = SoundMixer::Acquire(error);
    ASSERT_NE(mixer, nullptr) << error;
    std::vector<uint8_t> pcm;
    for (int i = 0; i < 4000; ++i) {
        pcm.push_back(static_cast<uint8_t>(16000 & 0xFF));
        pcm.push_back(static_cast<uint8_t>(16000 >> 8));
    }
    const std::vector<uint8_t> wav = TestSupport::MakeWav(1, 44100, 16, pcm);
    // The music library's runtime feeds its streams so; here the test does.
    struct Feeder : MixerFeeder {
        std::shared_ptr<MusicStream> stream;
        void Feed(uint32_t frames) override { stream->Feed(frames); }
    };
    for (const bool bySeek : {false, true}) {
        SCOPED_TRACE(bySeek ? "moved to the start, then played" : "restarted");
        const std::shared_ptr<MusicStream> stream = MusicStream::Create(mixer, {}, wav.data(), wav.size(), 100);
        ASSERT_NE(stream, nullptr);
        Feeder feeder;
        feeder.stream = stream;
        mixer->AddFeeder(&feeder);
        stream->SetAttributes(-1, 0, Bass::kKeepPan);
        stream->Play(true);
        Render(300);
        stream->SetAttributes(-1, 100, Bass::kKeepPan);
        if (bySeek) {
            ASSERT_TRUE(stream->SetPosition(0));
            stream->Play(false);
        } else {
            stream->Play(true);
        }
        EXPECT_EQ(Render(1), (std::vector<int16_t>{16000, 16000}));
        mixer->RemoveFeeder(&feeder);
        stream->Detach();
    }
}
