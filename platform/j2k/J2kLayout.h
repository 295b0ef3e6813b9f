// What a JPEG 2000 file declares of its picture before any of it is decoded:
// the size, the components and the tile grid of the image and tile size
// segment (SIZ) that opens every codestream, and the bounds the codec holds
// them to. OpenJPEG sets up the coding parameters of every tile while it
// reads the main header, so the grid is judged here, from a few bytes,
// before OpenJPEG is given the file.
#pragma once

#include "platform/j2k/J2kCodec.h"

#include <cstdint>
#include <string>

namespace Platform {

// Above the image loader's own bounds, yet low enough that a lying header
// cannot make the codec allocate gigabytes; the sample bound keeps a header
// that claims thousands of components from doing the same.
inline constexpr uint64_t kJ2kMaxPixels = uint64_t{1} << 26;
inline constexpr uint64_t kJ2kMaxSamples = kJ2kMaxPixels * 4;
// The game's pictures come in one tile or a few; a grid of tens of thousands
// costs seconds and hundreds of megabytes before its first sample.
inline constexpr uint64_t kJ2kMaxTiles = 256;
// Each component of each tile costs the decoder some kilobytes of coding
// parameters; with one per 64 x 64 samples or more they stay a fraction of
// the memory of the samples themselves. A small picture may still be cut
// into a few tiles.
inline constexpr uint64_t kJ2kSamplesPerTileComponent = 64 * 64;
inline constexpr uint64_t kJ2kFewTileComponents = 64;

struct J2kLayout {
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t components = 0;
    uint64_t tiles = 0;
};

// Reads the SIZ segment at the start of the codestream: at offset 0 of a raw
// codestream, or where the first codestream box of a JP2 file starts, found
// by seeking from box to box (a box is never read through). False, with the
// reason, when the file ends first or its boxes or sizes are broken.
bool ReadJ2kLayout(const J2kStreamRecord& record, void* file, uint64_t length, bool jp2, J2kLayout& layout,
                   std::string& error);

// Empty when the decoder may take the picture on; otherwise why not.
std::string J2kLayoutRefusal(const J2kLayout& layout);

} // namespace Platform
