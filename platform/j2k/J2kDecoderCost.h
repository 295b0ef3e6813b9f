// What OpenJPEG's decoder allocates, and how much work it does, to decode a
// whole JPEG 2000 picture as its headers declare it, and the budget the codec
// holds a picture to before giving it to the decoder: a few times what an
// ordinary picture of the same size costs. The header check (J2kLayout)
// reads the headers into a J2kPicture; the decoder's structures of each tile
// are counted by J2kTileWork.
#pragma once

#include "platform/j2k/J2kTileWork.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Platform {

// What a codestream's headers declare of its picture.
struct J2kPicture {
    J2kArea area;
    uint64_t tileWidth = 1;
    uint64_t tileHeight = 1;
    uint64_t tileX0 = 0;
    uint64_t tileY0 = 0;
    std::vector<J2kSubsampling> components;
    // The main header's coding style, and that of each tile whose tile-part
    // headers change it.
    J2kTileStyle defaults;
    std::map<uint64_t, J2kTileStyle> tileStyles;
    // The entries of the tile-part index the decoder keeps, over all tiles.
    uint64_t tilePartEntries = 0;
    // The main header's component transform segments, which the decoder
    // copies into every tile: the bytes of their bodies, their number, and
    // whether one asks for a transform matrix.
    uint64_t transformBytes = 0;
    uint64_t transformSegments = 0;
    bool transformMatrix = false;
    // A JP2 palette mapped to components: the decoder makes a component of
    // the picture's size for each of its channels.
    uint64_t paletteChannels = 0;
    uint64_t fileLength = 0;

    uint64_t Width() const { return area.x1 - area.x0; }
    uint64_t Height() const { return area.y1 - area.y0; }
    uint64_t Across() const { return J2kCeilDivide(area.x1 - tileX0, tileWidth); }
    uint64_t Down() const { return J2kCeilDivide(area.y1 - tileY0, tileHeight); }
    uint64_t Tiles() const { return Across() * Down(); }
    // Where a tile lies, cut to the picture.
    J2kArea Tile(uint64_t tile) const;
    const J2kTileStyle& Style(uint64_t tile) const;
    // "W x H pixels of N components"
    std::string Sizes() const;
};

struct J2kDecoderCost {
    // The coding parameters and index entries of every tile, made while the
    // headers are read.
    uint64_t headerBytes = 0;
    // The tile coder's resolutions, precincts, code-blocks and tag trees,
    // which it keeps at their largest from one tile to the next.
    uint64_t structureBytes = 0;
    // The packet iterator of the costliest tile.
    uint64_t iteratorBytes = 0;
    // A tile's samples, the picture's, a palette's, and the scratch the
    // transforms take.
    uint64_t sampleBytes = 0;
    // Copies of the file's own bytes: the tile-parts and packed headers.
    uint64_t dataBytes = 0;
    // The decoder's work, in the units of one sample's decoding: samples,
    // tiles, resolutions and code-blocks set up, packets and iterator steps.
    uint64_t work = 0;
    // The largest part of the work.
    std::string busiest;

    uint64_t Bytes() const;
    // What most of the bytes are for.
    std::string Largest() const;
};

// Adds everything up; stops early once past either limit, since the cost is
// then only compared with them.
J2kDecoderCost EstimateJ2kDecoderCost(const J2kPicture& picture, uint64_t byteLimit, uint64_t workLimit);

// What a plain picture of width x height costs the decoder: four components
// of 8 bits in one tile, five decomposition levels, code-blocks of 64 x 64,
// one layer.
J2kDecoderCost OrdinaryJ2kDecoderCost(uint64_t width, uint64_t height);

// The decoder may allocate three times what an ordinary picture of the
// declared size needs, and work twice as long; a picture of a few million
// pixels may take the floors instead, so that small pictures in small
// code-blocks or precincts still open. What it sets up while it reads the
// headers, before its caller knows the picture's size, may cost no more than
// a whole ordinary picture, or a few tens of megabytes.
inline constexpr uint64_t kJ2kByteTimes = 3;
inline constexpr uint64_t kJ2kWorkTimes = 2;
inline constexpr uint64_t kJ2kByteFloor = uint64_t{448} << 20;
inline constexpr uint64_t kJ2kWorkFloor = uint64_t{96} << 20;
inline constexpr uint64_t kJ2kHeaderByteFloor = uint64_t{16} << 20;
inline constexpr uint64_t kJ2kHeaderWorkFloor = uint64_t{4} << 20;

// Why the decoder may not take the picture on; empty when it may.
std::string J2kBudgetRefusal(const J2kPicture& picture);
// The same for what the decoder sets up while it reads the headers, which
// the image and tile sizes alone decide: judged before the headers are read
// further.
std::string J2kTileGridRefusal(const J2kPicture& picture);

} // namespace Platform
