// What each form of one image takes in memory, in bytes, as the image dump
// lists it. Every size is 64-bit: a large game's images outgrow an int.
#pragma once

#include <cstdint>

namespace Tandry {

class MemoryImage;

struct ImageDumpSizes {
    // Reads the forms the image holds now; changes nothing.
    static ImageDumpSizes Measure(const MemoryImage& image);

    int64_t Total() const { return bits + palettized + surface + texture + native + rlAlpha + rlAdditive; }
    ImageDumpSizes& operator+=(const ImageDumpSizes& other);

    int64_t bits = 0;
    int64_t palettized = 0;
    int64_t surface = 0;
    int64_t texture = 0;
    int64_t native = 0;
    int64_t rlAlpha = 0;
    int64_t rlAdditive = 0;
};

} // namespace Tandry
