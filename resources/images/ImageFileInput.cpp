/*
 * Gives a decoder a pak file's bytes, either streamed through Read, a ByteSource-style callback
 * with the object as its context, or all at once through All. With read-ahead, the constructor
 * reads a first piece into a buffer; Read serves from it and refills it for small requests, and
 * All grows it into the whole file. If anything fails during construction, the file is closed and
 * mFile is left null.
 */
#include "resources/images/ImageFileInput.h"

#include "resources/pak/PakFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Tandry::ImageLib {

ImageFileInput::ImageFileInput(PakFileHandle* file, const std::string& name, bool readAhead)
    : mFile(file), mName(name)
{
    if (mFile == nullptr)
        return;
    bool ready = false;
    if (readAhead) {
        mAhead.reset(new (std::nothrow) uint8_t[kReadAhead]);
        if (mAhead != nullptr) {
            mFile->ReadInLargePieces();
            mHave = PakRead(mAhead.get(), 1, kReadAhead, mFile);
            // A short read is the end of the file unless it was an error.
            if (mHave < kReadAhead) {
                mLength = mHave;
                // A short first read means the whole file is already in the buffer; PakAtEnd tells
                // a real end from a read error. For example, a 100-byte file with a larger buffer
                // gives mHave = mLength = 100.
                ready = PakAtEnd(mFile);
            } else {
                ready = TellLength();
            }
        }
    } else {
        // Without read-ahead the position is rewound to 0, so reading starts at the file's first
        // byte.
        ready = TellLength() && PakSeek(mFile, 0, 0) == 0;
    }
    if (!ready) {
        ReportImageProblem(mName, "cannot read the file");
        PakClose(mFile);
        mFile = nullptr;
    }
}

ImageFileInput::~ImageFileInput()
{
    PakCloseIfOpen(mFile);
}

bool ImageFileInput::TellLength()
{
    const int64_t at = PakTell(mFile);
    // Seeks to the end (whence 2) to learn the length, then back; the length counts from the
    // file's start, not from the current position.
    if (at < 0 || PakSeek(mFile, 0, 2) != 0)
        return false;
    const int64_t end = PakTell(mFile);
    if (end < at || PakSeek(mFile, at, 0) != 0)
        return false;
    mLength = static_cast<uint64_t>(end);
    return true;
}

size_t ImageFileInput::Read(void* self, void* buffer, size_t count)
{
    auto* input = static_cast<ImageFileInput*>(self);
    // The file reads only in large pieces: a small request past the first
    // piece reads the next one.
    if (input->mAt == input->mHave && count < kReadAhead && input->mAhead != nullptr) {
        input->mHave = PakRead(input->mAhead.get(), 1, kReadAhead, input->mFile);
        input->mAt = 0;
    }
    const size_t fromAhead = std::min(count, input->mHave - input->mAt);
    if (fromAhead > 0) {
        std::memcpy(buffer, input->mAhead.get() + input->mAt, fromAhead);
        input->mAt += fromAhead;
        return fromAhead;
    }
    // Large requests, or any request when there is no buffer, go straight to the file.
    return PakRead(buffer, 1, count, input->mFile);
}

const uint8_t* ImageFileInput::All()
{
    if (mLength <= mHave)
        return mAhead.get();
    std::unique_ptr<uint8_t[]> whole(new (std::nothrow) uint8_t[mLength]);
    const size_t rest = static_cast<size_t>(mLength) - mHave;
    if (whole == nullptr || PakRead(whole.get() + mHave, 1, rest, mFile) != rest) {
        ReportImageProblem(mName, "cannot read the file");
        return nullptr;
    }
    if (mHave > 0)
        std::memcpy(whole.get(), mAhead.get(), mHave);
    // The whole file replaces the buffer, so a later call returns it at once.
    mAhead = std::move(whole);
    mHave = static_cast<size_t>(mLength);
    return mAhead.get();
}

} // namespace Tandry::ImageLib
