// What a JPEG 2000 file declares of its picture before any of it is decoded:
// the size, components and tile grid of the image and tile size segment
// (SIZ) that opens every codestream; the coding styles (COD, COC) and
// progression changes (POC) of the main header and of every tile-part
// header; the component transforms (MCT, MCC, MCO) the decoder copies into
// every tile; and a JP2 file's palette. OpenJPEG sets up every tile's
// parameters while it reads the headers, and every tile's structures and
// packets while it decodes, even once the data has run out, so a few
// hundred bytes can cost it gigabytes and minutes. The headers are read here,
// before OpenJPEG is given the file, and judged by what the decoder would
// allocate and do (J2kDecoderCost).
#pragma once

#include "platform/j2k/J2kCodec.h"
#include "platform/j2k/J2kDecoderCost.h"

#include <cstdint>
#include <string>

namespace Platform {

// Above the image loader's own bounds, yet low enough that a lying header
// cannot make the codec allocate gigabytes for the samples alone.
inline constexpr uint64_t kJ2kMaxPixels = uint64_t{1} << 26;
// However many components a picture has, it holds no more samples than four
// full components of the largest picture.
inline constexpr uint64_t kJ2kKeptComponents = 4;
inline constexpr uint64_t kJ2kMaxSamples = kJ2kMaxPixels * kJ2kKeptComponents;

// Reads the codestream's headers, at offset 0 of a raw codestream or where
// the first codestream box of a JP2 file starts (found by seeking from box to
// box), and answers why the decoder may not take the file on: empty when it
// may. Boxes, tile data and marker segments that say nothing of the layout
// are sought past, never read; a header whose end the decoder would look for
// otherwise than by its length is refused.
std::string J2kLayoutRefusal(const J2kStreamRecord& record, void* file, uint64_t length, bool jp2);
// The reading alone: the picture as the headers declare it, or why they
// cannot be read (or declare more tiles than the decoder may set up).
std::string ReadJ2kLayout(const J2kStreamRecord& record, void* file, uint64_t length, bool jp2, J2kPicture& picture);

} // namespace Platform
