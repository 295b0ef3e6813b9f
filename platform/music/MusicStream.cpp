/*
 * Streams a decoded music file into a mixer voice that reads from a shared window of frames.
 * Control calls take the mixer's mutex and only change state, gains or a pending seek. Feed
 * snapshots that state under the lock, decodes without it, then trims and refills the window under
 * the lock again. mSeekGeneration counts seek requests, so a Feed overtaken by a newer seek
 * discards its frames. IsActive notices the end once the voice has stopped with no seek waiting.
 */
#include "platform/music/MusicStream.h"

#include <algorithm>

namespace Platform {
namespace {

// Frames decoded at a time beyond what the next block needs, so the decoder
// runs in a few larger steps rather than one per block.
constexpr uint64_t kDecodeAhead = 4096;

} // namespace

// The decoder reads the bytes in place; when they lie in owned, moving the vector into the stream
// keeps its buffer at the same address.
std::shared_ptr<MusicStream> MusicStream::Create(std::shared_ptr<SoundMixer> mixer, std::vector<uint8_t> owned,
                                                 const uint8_t* bytes, size_t size, int32_t globalVolume)
{
    if (mixer == nullptr)
        return nullptr;
    std::unique_ptr<StreamDecoder> decoder = OpenStreamDecoder(bytes, size);
    if (decoder == nullptr)
        return nullptr;
    std::shared_ptr<MusicStream> stream(new MusicStream(std::move(mixer), std::move(owned), std::move(decoder)));
    stream->Attach(globalVolume);
    return stream;
}

std::shared_ptr<MusicStream> MusicStream::Create(std::shared_ptr<SoundMixer> mixer,
                                                 std::unique_ptr<StreamDecoder> decoder, int32_t globalVolume)
{
    if (mixer == nullptr || decoder == nullptr)
        return nullptr;
    std::shared_ptr<MusicStream> stream(new MusicStream(std::move(mixer), {}, std::move(decoder)));
    stream->Attach(globalVolume);
    return stream;
}

// Gains are set before the voice joins the mixer, under the same lock, so the first block mixed
// already uses them.
void MusicStream::Attach(int32_t globalVolume)
{
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    mGlobalVolume = globalVolume;
    ApplyGainsLocked();
    mMixer->AttachLocked(&mVoice);
    mAttached = true;
}

// mChannels and mRate rely on mDecoder being initialised before them.
MusicStream::MusicStream(std::shared_ptr<SoundMixer> mixer, std::vector<uint8_t> owned,
                         std::unique_ptr<StreamDecoder> decoder)
    : mMixer(std::move(mixer))
    , mOwned(std::move(owned))
    , mDecoder(std::move(decoder))
    , mChannels(mDecoder->Channels())
    , mRate(mDecoder->Rate())
    , mWindow(std::make_shared<Window>())
{
    mWindow->channels = mChannels;
    mVoice.source = mWindow;
    mVoice.rate = mRate;
    // Nothing is decoded yet: the first play starts from frame 0.
    mSeekTo = 0;
}

MusicStream::~MusicStream()
{
    Detach();
}

void MusicStream::Detach()
{
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    if (mAttached)
        mMixer->DetachLocked(&mVoice);
    mAttached = false;
    mVoice.playing = false;
    mState = State::Stopped;
}

// Bumping the generation makes a Feed that is already decoding for the old position drop its
// frames.
void MusicStream::RequestSeekLocked(uint64_t frame)
{
    mSeekTo = frame;
    ++mSeekGeneration;
    mEnded = false;
    // The window holds other frames now; Feed starts the voice again.
    mVoice.playing = false;
}

void MusicStream::Play(bool restart)
{
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    if (!mAttached)
        return;
    // A restart or a reached end plays from frame 0 through a seek. Otherwise playback resumes,
    // and the voice stays off while a seek waits for Feed.
    if (restart || mEnded)
        RequestSeekLocked(0);
    else
        mVoice.SetPlaying(!mSeekTo.has_value());
    mState = State::Playing;
}

void MusicStream::Stop()
{
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    // The position is kept, so Play(false) resumes from here.
    mState = State::Stopped;
    mVoice.playing = false;
}

void MusicStream::Pause()
{
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    if (mState == State::Playing)
        mState = State::Paused;
    mVoice.playing = false;
}

Bass::DWORD MusicStream::IsActive()
{
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    // A voice that ran out of frames with no seek waiting has reached the end.
    if (mState == State::Playing && !mSeekTo && !mVoice.playing) {
        mState = State::Stopped;
        // mEnded makes the next Play start over.
        mEnded = true;
    }
    switch (mState) {
    case State::Playing:
        return Bass::kActivePlaying;
    case State::Paused:
        return Bass::kActivePaused;
    case State::Stopped:
        break;
    }
    return Bass::kActiveStopped;
}

void MusicStream::SetLooping(bool looping)
{
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    mLooping = looping;
}

void MusicStream::SetLoopStart(uint64_t frame)
{
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    // With 1000 frames, frame 1000 falls back to 0.
    mLoopStart = frame < mDecoder->Length() ? frame : 0;
}

bool MusicStream::SetPosition(uint64_t bytePosition)
{
    // The position counts bytes of 16-bit samples: in stereo, 40000 bytes are frame 10000. Length
    // itself is accepted.
    const uint64_t frame = bytePosition / (mChannels * 2);
    if (frame > mDecoder->Length())
        return false;
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    RequestSeekLocked(frame);
    return true;
}

void MusicStream::SetAttributes(int32_t frequency, int32_t volume, int32_t pan)
{
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    // 0 restores the file's rate, a negative frequency keeps the current one, and any other is
    // clamped.
    if (frequency == 0)
        mVoice.rate = mRate;
    else if (frequency > 0)
        mVoice.rate = static_cast<uint32_t>(std::clamp(frequency, 100, 100000));
    if (volume != Bass::kKeepVolume)
        mVolume = std::clamp(volume, 0, 100);
    if (pan != Bass::kKeepPan)
        mPan = std::clamp(pan, -100, 100);
    ApplyGainsLocked();
}

void MusicStream::SetGlobalVolume(int32_t volume)
{
    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    mGlobalVolume = volume;
    ApplyGainsLocked();
}

void MusicStream::ApplyGainsLocked()
{
    // channel volume / 100 × global volume / 100, in Q15; the pan turns the
    // far side down linearly.
    const int64_t base = static_cast<int64_t>(mVolume) * mGlobalVolume * MixerVoice::kUnityGain / 10000;
    // Volume 50, global 100 and pan 40 give a base of half of unity, a left gain of 60% of it and
    // a right gain of all of it.
    mVoice.gainLeft = static_cast<int32_t>(base * (mPan > 0 ? 100 - mPan : 100) / 100);
    mVoice.gainRight = static_cast<int32_t>(base * (mPan < 0 ? 100 + mPan : 100) / 100);
}

void MusicStream::DecodeInto(uint64_t count, bool looping, uint64_t loopStart)
{
    mStaging.resize(static_cast<size_t>(count) * mChannels);
    uint64_t filled = 0;
    bool wrapped = false;
    while (filled < count && !mDecoderAtEnd) {
        // Capped so the count fits the decoder's 32-bit argument.
        const auto ask = static_cast<uint32_t>(std::min<uint64_t>(count - filled, 1u << 20));
        const uint32_t got = mDecoder->Read(mStaging.data() + filled * mChannels, ask);
        filled += got;
        if (got > 0) {
            wrapped = false;
            continue;
        }
        // A second empty read straight after going round means nothing can be read.
        if (!looping || wrapped || !mDecoder->Seek(loopStart))
            mDecoderAtEnd = true;
        wrapped = true;
    }
    mStaging.resize(static_cast<size_t>(filled) * mChannels);
}

// The generation taken under the first lock tells, after the unlocked decode, whether the frames
// still belong to the current position.
void MusicStream::Feed(uint32_t frames)
{
    uint64_t generation = 0;
    std::optional<uint64_t> seek;
    uint64_t consumed = 0;
    uint64_t held = 0;
    bool looping = false;
    uint64_t loopStart = 0;
    uint32_t rate = 0;
    {
        std::lock_guard<std::mutex> hold(mMixer->Mutex());
        if (!mAttached || mState != State::Playing)
            return;
        if (!mSeekTo && !mVoice.playing)
            return; // ended; IsActive reports it
        generation = mSeekGeneration;
        seek = mSeekTo;
        // The position is 32.32 fixed point; its upper half counts the whole frames passed in the
        // window.
        consumed = mVoice.position >> 32;
        held = mWindow->samples.size() / mChannels;
        looping = mLooping;
        loopStart = mLoopStart;
        rate = mVoice.rate;
    }
    if (seek) {
        // A seek replaces the whole window, so nothing counts as held or consumed.
        mDecoderAtEnd = !mDecoder->Seek(*seek);
        consumed = 0;
        held = 0;
    } else if (looping && mDecoderAtEnd) {
        // Looping switched on after the decoder had reached the end.
        mDecoderAtEnd = !mDecoder->Seek(loopStart);
    }
    // The next block reads up to this many frames past the cursor, with one
    // more for the interpolation.
    const uint64_t needed = (static_cast<uint64_t>(frames) * rate + AudioOutput::kRate - 1) / AudioOutput::kRate + 2;
    const uint64_t ahead = held > consumed ? held - consumed : 0;
    mStaging.clear();
    // With 100 frames ahead and 514 needed, 414 + 4096 = 4510 frames are decoded.
    if (ahead < needed && !mDecoderAtEnd)
        DecodeInto(needed - ahead + kDecodeAhead, looping, loopStart);

    std::lock_guard<std::mutex> hold(mMixer->Mutex());
    // The pending seek makes the next Feed seek the decoder again.
    if (!mAttached || mSeekGeneration != generation)
        return; // a newer seek came in; the next feed serves it
    std::vector<int16_t>& samples = mWindow->samples;
    if (seek) {
        samples.clear();
        mVoice.position = 0;
        mSeekTo.reset();
        mVoice.SetPlaying(mState == State::Playing);
    } else if (consumed > 0) {
        // The position moves back by the dropped frames, which keeps its fraction and any advance
        // made while decoding.
        const size_t drop = static_cast<size_t>(std::min<uint64_t>(consumed, held)) * mChannels;
        samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(drop));
        mVoice.position -= static_cast<uint64_t>(drop / mChannels) << 32;
    }
    samples.insert(samples.end(), mStaging.begin(), mStaging.end());
}

} // namespace Platform
