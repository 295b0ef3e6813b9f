// An image file opened through the file layer, as its reader's decoder takes
// it: its length, a sequential source from its start, or all of it at once.
// Most pictures are a few kilobytes: the first read asks for a generous piece,
// and a file that ends within it costs that one read and no question about
// its length. A longer file is asked its length and read on from there.
#pragma once

#include "resources/images/ImageDecoders.h"
#include "resources/pak/PakFileHandle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Tandry::ImageLib {

class ImageFileInput {
public:
    // How much the first read asks for: far more than most pictures, and a
    // small part of the largest.
    static constexpr size_t kReadAhead = size_t{64} << 10;

    // Takes the handle (null: a file that did not open, no message) and
    // closes it however the reader leaves. A file that cannot be read, or
    // whose length cannot be told, is reported under name and closed.
    // Without readAhead nothing is read yet: Handle() stands at the start.
    ImageFileInput(PakFileHandle* file, const std::string& name, bool readAhead = true);
    ~ImageFileInput();
    ImageFileInput(const ImageFileInput&) = delete;
    ImageFileInput& operator=(const ImageFileInput&) = delete;

    explicit operator bool() const { return mFile != nullptr; }
    uint64_t Length() const { return mLength; }
    // Reads from the start; read once.
    ByteSource Source() { return {&ImageFileInput::Read, this}; }
    // The whole file, or null (reported) when it could not all be read. Read
    // once, instead of Source.
    const uint8_t* All();
    PakFileHandle* Handle() const { return mFile; }

private:
    static size_t Read(void* self, void* buffer, size_t count);
    bool TellLength();

    PakFileHandle* mFile;
    const std::string& mName;
    uint64_t mLength = 0;
    std::unique_ptr<uint8_t[]> mAhead;
    size_t mHave = 0;   // bytes in mAhead
    size_t mAt = 0;     // bytes of mAhead already delivered
};

} // namespace Tandry::ImageLib
