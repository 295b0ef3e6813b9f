// What OpenJPEG's decoder sets up and walks for one tile of a JPEG 2000
// codestream, as its headers declare it: the precincts, code-blocks and tag
// trees its tile coder allocates for each resolution of each component, and
// the packets and positions its packet iterator steps through, with the table
// it keeps of the packets already read. The codec's header check
// (J2kDecoderCost) adds these up over the tiles before the decoder is given a
// file.
#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// Decomposition levels go up to 32.
inline constexpr unsigned kJ2kMaxResolutions = 33;
// Without a precinct partition a precinct is 2^15 a side.
inline constexpr unsigned char kJ2kWholePrecincts = 0xFF;

// A rectangle on the picture's reference grid, ends excluded.
struct J2kArea {
    uint64_t x0 = 0;
    uint64_t y0 = 0;
    uint64_t x1 = 0;
    uint64_t y1 = 0;
};

// A component's subsampling on the reference grid.
struct J2kSubsampling {
    uint64_t dx = 1;
    uint64_t dy = 1;
};

// The orders in which the packet iterator walks a tile's packets, numbered
// as the coding style and progression change segments number them.
enum class J2kProgression : uint8_t { kLrcp, kRlcp, kRpcl, kPcrl, kCprl };

// How one component of a tile is coded: its resolutions, code-block size
// exponents, and the precinct exponents of each resolution (PPx in the low
// nibble, PPy in the high).
struct J2kComponentStyle {
    unsigned resolutions = 1;
    unsigned codeBlockWidth = 6;
    unsigned codeBlockHeight = 6;
    unsigned char precincts[kJ2kMaxResolutions] = {kJ2kWholePrecincts};
};

// A progression change: the decoder walks the packets of layers
// [0, layerEnd), resolutions [firstResolution, resolutionEnd) and components
// [firstComponent, componentEnd) in its own order, each once, whatever
// earlier changes walked.
struct J2kProgressionChange {
    uint64_t firstResolution = 0;
    uint64_t firstComponent = 0;
    uint64_t layerEnd = 0;
    uint64_t resolutionEnd = 0;
    uint64_t componentEnd = 0;
    J2kProgression progression = J2kProgression::kLrcp;
};

struct J2kTileStyle {
    uint64_t layers = 1;
    J2kProgression progression = J2kProgression::kLrcp;
    std::vector<J2kComponentStyle> components;
    // Without any, the decoder walks every packet once in `progression`.
    std::vector<J2kProgressionChange> changes;
};

inline uint64_t J2kCeilDivide(uint64_t value, uint64_t divisor)
{
    return (value + divisor - 1) / divisor;
}

// Where a component's samples lie for an area of the reference grid.
inline J2kArea J2kComponentArea(const J2kArea& area, const J2kSubsampling& step)
{
    return {J2kCeilDivide(area.x0, step.dx), J2kCeilDivide(area.y0, step.dy), J2kCeilDivide(area.x1, step.dx),
            J2kCeilDivide(area.y1, step.dy)};
}

// What the tile coder allocates for one resolution of one tile-component.
struct J2kResolutionStructures {
    // Precincts wide and high, as the packet iterator counts them too.
    uint64_t precinctsWide = 0;
    uint64_t precinctsHigh = 0;
    uint64_t codeBlocks = 0;
    // The bands' precinct arrays, and each precinct's code-blocks (each with
    // its first segments) and two tag trees.
    uint64_t bytes = 0;
    // The precinct arrays alone, and the costliest precinct of each band
    // added up: the decoder keeps each array at its largest from tile to
    // tile, so these bound what a resolution keeps over several tiles.
    uint64_t precinctArrayBytes = 0;
    uint64_t largestPrecinctBytes = 0;

    uint64_t Precincts() const { return precinctsWide * precinctsHigh; }
};

J2kResolutionStructures J2kSetUpResolution(const J2kArea& component, unsigned resolution,
                                           const J2kComponentStyle& coding);
// The precincts alone, without what they hold.
J2kResolutionStructures J2kPrecinctGrid(const J2kArea& component, unsigned resolution,
                                        const J2kComponentStyle& coding);

// The packet iterator's work for one tile, given the precincts of each
// resolution of each component (at [c * kJ2kMaxResolutions + r]).
struct J2kTileWalk {
    // Packets read or skipped: each progression change walks its own range.
    uint64_t packets = 0;
    // Turns of the iterator's loops, packets or none: layers, resolutions and
    // components in the layer and resolution orders; positions on the tile,
    // at the finest precinct step of any component, in the position orders.
    uint64_t steps = 0;
    // The table of packets already read, one entry for each layer (and one
    // more), resolution, component and precinct at the largest counts of any
    // of them; and the iterators themselves.
    uint64_t iteratorBytes = 0;
};

J2kTileWalk J2kWalkTile(const J2kArea& tile, const std::vector<J2kSubsampling>& components, const J2kTileStyle& style,
                        const std::vector<uint64_t>& precincts);

} // namespace Platform
