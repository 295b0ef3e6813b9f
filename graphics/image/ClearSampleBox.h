// Whether a stretch of turned bilinear samples can take anything from its
// source: the rotated blit asks it before gathering the taps of eight
// samples, since the turned pictures of a dial are mostly transparent and
// a sample whose four taps are all clear leaves its pixel as it is.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "graphics/image/PixelLanes.h"

namespace Tandry {

// On unless a test turns it off to compare the rotated blit with its general
// path. The switch is read once per blit.
std::atomic<bool>& ClearSampleSkip();

namespace BilinearSampling {

// True when every source pixel that the samples at (u0, v0) .. (u1, v1)
// (16.16, the first and last of a row's samples along a straight line, each
// with its 2 x 2 taps inside the source rectangle) can read has alpha 0. The
// taps' columns and rows move one way along the line, so they all lie in the
// box spanned by the two ends' taps; each of its rows is clear when its first
// pixel is and that pixel's run of the alpha run table (pixels left in the
// run, capped at 255) reaches the box's right edge.
template <class Words>
TANDRY_LANE_INLINE bool ClearSampleBox(const Words& words, const uint8_t* runs, uint32_t origin, uint32_t pitch,
                                       uint32_t u0, uint32_t v0, uint32_t u1, uint32_t v1)
{
    const uint32_t c0 = u0 >> 16, c1 = u1 >> 16, r0 = v0 >> 16, r1 = v1 >> 16;
    const uint32_t left = std::min(c0, c1);
    const uint32_t width = std::max(c0, c1) - left + 2;
    if (width > 255)
        return false;
    const uint32_t bottom = std::max(r0, r1) + 1;
    for (uint32_t r = std::min(r0, r1); r <= bottom; ++r) {
        const uint32_t at = origin + r * pitch + left;
        if (runs[at] < width || (words[at] >> 24) != 0)
            return false;
    }
    return true;
}

} // namespace BilinearSampling

} // namespace Tandry
