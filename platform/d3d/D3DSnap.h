// Positions of the Direct3D stand-in's rasterizer in fixed point: 1/256 pixel,
// rounded to the nearest with ties away from zero. Used by D3DRasterizer for
// every triangle corner and segment end, so it stays inline and off libm.
#pragma once

#include <cmath>
#include <cstdint>

namespace Platform {

// llround(value * 256), without the library call where it is exact to do so.
inline int64_t D3DSnap(double value)
{
    const double scaled = value * 256.0;
    // Below 2^52 a double's fraction is exact to split off, and every value
    // has a truncation that fits 64 bits.
    if (std::fabs(scaled) < 0x1p52) {
        const auto whole = static_cast<int64_t>(scaled);
        const double fraction = scaled - static_cast<double>(whole);
        return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
    }
    return static_cast<int64_t>(std::llround(scaled));
}

} // namespace Platform
