// The work OpenJPEG's decoder does for one tile of a JPEG 2000 codestream, as
// its headers declare it: the packets it walks, through its progression
// changes, and the code-blocks it sets up. The codec's header check
// (J2kLayout) adds these up over the tiles before the decoder is given a file.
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
// [firstComponent, componentEnd), each once, whatever earlier changes walked.
struct J2kProgressionChange {
    uint64_t firstResolution = 0;
    uint64_t firstComponent = 0;
    uint64_t layerEnd = 0;
    uint64_t resolutionEnd = 0;
    uint64_t componentEnd = 0;
};

struct J2kTileStyle {
    uint64_t layers = 1;
    std::vector<J2kComponentStyle> components;
    // Without any, the decoder walks every packet once.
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

struct J2kWork {
    uint64_t packets = 0;
    uint64_t codeBlocks = 0;
};

// Adds one tile's work to `work`; stops early once either count is past its
// limit, since the sum is then only compared with the limits.
void AddJ2kTileWork(const J2kArea& tile, const std::vector<J2kSubsampling>& components, const J2kTileStyle& style,
                    const J2kWork& limits, J2kWork& work);

} // namespace Platform
