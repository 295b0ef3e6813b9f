// What a JPEG 2000 file declares of its picture before any of it is decoded,
// and the bounds the codec holds it to: the size, components and tile grid
// of the image and tile size segment (SIZ) that opens every codestream, and
// the packets that its coding styles (COD, COC) and progression changes
// (POC) ask the decoder to walk, in the main header and in every tile-part
// header. OpenJPEG sets up every tile while it reads the main header and
// visits every packet of every layer even once the data has run out, so a
// few hundred bytes can cost it seconds and hundreds of megabytes; the
// headers are judged here, before OpenJPEG is given the file.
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
// Walking a packet, even an empty one, costs the decoder about what decoding
// a dozen samples does; a small picture may still have a few thousand.
inline constexpr uint64_t kJ2kSamplesPerPacket = 16;
inline constexpr uint64_t kJ2kFewPackets = 4096;

// Reads the codestream's headers, at offset 0 of a raw codestream or where
// the first codestream box of a JP2 file starts (found by seeking from box to
// box), and answers why the decoder may not take the file on: empty when it
// may. Boxes, tile data and marker segments that say nothing of the layout
// are sought past, never read; a header whose end the decoder would look for
// otherwise than by its length is refused.
std::string J2kLayoutRefusal(const J2kStreamRecord& record, void* file, uint64_t length, bool jp2);

} // namespace Platform
