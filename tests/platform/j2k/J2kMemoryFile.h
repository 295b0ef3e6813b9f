// A file in memory behind the JPEG 2000 codec's stream record, for the
// codec's tests: it counts the bytes the codec reads and the calls of the
// entry the codec must never use.
#pragma once

#include "platform/j2k/J2kCodec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace J2kTest {

struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t at = 0;
    size_t bytesRead = 0;
    int unusedCalls = 0;

    static size_t Read(void* buffer, size_t size, void* self)
    {
        auto* file = static_cast<MemoryFile*>(self);
        size_t n = std::min(size, file->bytes.size() - file->at);
        std::copy_n(file->bytes.begin() + static_cast<long>(file->at), n, static_cast<uint8_t*>(buffer));
        file->at += n;
        file->bytesRead += n;
        return n;
    }
    static int Seek(void* self, uint64_t offset)
    {
        auto* file = static_cast<MemoryFile*>(self);
        if (offset > file->bytes.size())
            return -1;
        file->at = static_cast<size_t>(offset);
        return 0;
    }
    static void Unused(void* self) { ++static_cast<MemoryFile*>(self)->unusedCalls; }

    Platform::J2kStreamRecord Record() { return {&Read, &Seek, &Unused}; }
    Platform::J2kImage* Open() { return Platform::J2kOpenCustom(Record(), this, bytes.size()); }
};

} // namespace J2kTest
