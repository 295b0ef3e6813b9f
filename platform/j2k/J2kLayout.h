// What a JPEG 2000 file declares of its picture before any of it is decoded,
// and the bounds the codec holds it to: the size, components and tile grid
// of the image and tile size segment (SIZ) that opens every codestream, and
// the packets and code-blocks that its coding styles (COD, COC) and
// progression changes (POC) ask the decoder for, in the main header and in
// every tile-part header. OpenJPEG sets up every tile and code-block while it
// reads, and walks every packet even once the data has run out, so a few
// hundred bytes can cost it seconds and gigabytes. Each bound is what an
// ordinary picture of the declared size needs, with room to spare; the
// headers are judged here, before OpenJPEG is given the file.
#pragma once

#include "platform/j2k/J2kCodec.h"

#include <cstdint>
#include <string>

namespace Platform {

// Above the image loader's own bounds, yet low enough that a lying header
// cannot make the codec allocate gigabytes.
inline constexpr uint64_t kJ2kMaxPixels = uint64_t{1} << 26;
// The decoder keeps every component it decodes, while the image loader keeps
// at most colour and alpha. More samples than those of four full components
// are refused, beyond a few for a small picture.
inline constexpr uint64_t kJ2kKeptComponents = 4;
inline constexpr uint64_t kJ2kMaxSamples = kJ2kMaxPixels * kJ2kKeptComponents;
inline constexpr uint64_t kJ2kFewSamples = uint64_t{1} << 20;
// Each component of each tile costs the decoder some kilobytes of coding
// parameters. A grid of 64 x 64 tiles has one per 64 x 64 samples, and up to
// twice as many where partial tiles line the picture's edges; a small
// picture may still be cut into a few tiles.
inline constexpr uint64_t kJ2kSamplesPerTileComponent = 64 * 32;
inline constexpr uint64_t kJ2kFewTileComponents = 64;
// Walking a packet, even an empty one, costs the decoder about what decoding
// a dozen samples does; a small picture may still have a few thousand.
inline constexpr uint64_t kJ2kSamplesPerPacket = 16;
inline constexpr uint64_t kJ2kFewPackets = 4096;
// Each code-block costs the decoder a few hundred bytes, data or none. An
// ordinary picture has one per 64 x 64 samples or so, more in small tiles or
// precincts; one per 64 samples at most keeps them within about the memory
// the samples themselves take.
inline constexpr uint64_t kJ2kSamplesPerCodeBlock = 64;
inline constexpr uint64_t kJ2kFewCodeBlocks = 4096;

// Reads the codestream's headers, at offset 0 of a raw codestream or where
// the first codestream box of a JP2 file starts (found by seeking from box to
// box), and answers why the decoder may not take the file on: empty when it
// may. Boxes, tile data and marker segments that say nothing of the layout
// are sought past, never read; a header whose end the decoder would look for
// otherwise than by its length is refused.
std::string J2kLayoutRefusal(const J2kStreamRecord& record, void* file, uint64_t length, bool jp2);

} // namespace Platform
