// The bilinear sample of the rotated blits when the blit is not turned: the
// steps are one whole source pixel to the right per destination column, so
// the fractions, and with them the four weights, are the same along a row.
// Each sample then reads neighbouring words one after the other, eight
// samples read eight consecutive words per tap, and a tap whose weight is 0
// adds nothing to the sums and is left out. The sums are those of
// BilinearSampling::Bilinear, bit for bit.
#pragma once

#include <atomic>
#include <cstdint>

#include "graphics/image/BilinearSample.h"
#include "graphics/image/PixelLanes.h"
#include "graphics/image/RotatedBlitGeometry.h"

namespace Tandry {

// On unless a test turns it off to compare the blits with their general
// path. The switch is read once per blit.
std::atomic<bool>& UnturnedBlitFastPath();

namespace BilinearSampling {

// The weights of the four taps of every sample in a row whose first sample
// lies at (u, v), for steps of (0x10000, 0).
struct RowWeights {
    uint32_t topLeft;
    uint32_t topRight;
    uint32_t bottomLeft;
    uint32_t bottomRight;
};

TANDRY_LANE_INLINE RowWeights WeightsAt(uint32_t u, uint32_t v)
{
    const uint32_t fu = (u & 0xFFFE) + 1;
    const uint32_t fv = (v & 0xFFFE) + 1;
    return RowWeights{((65536 - fu) * (65536 - fv)) >> 16, (fu * (65536 - fv)) >> 16, ((65536 - fu) * fv) >> 16,
                      (fu * fv) >> 16};
}

template <class Words>
TANDRY_LANE_INLINE uint32_t WordsFrom(const Words& words, uint32_t at, uint32_t)
{
    return words[at];
}

template <class Words>
TANDRY_LANE_INLINE U32x8 WordsFrom(const Words& words, uint32_t at, U32x8)
{
    return words.Lanes(at);
}

// Adds a tap of weight w (below 65536) to the sums. Every product here fits
// in 16 bits, so each is taken half by half: the weighted alpha as
// (wh x alpha + (wl x alpha) / 256) / 256 with w = wh x 256 + wl, which
// rounds down exactly as (w x alpha) / 65536 does. Red and blue sum in the
// two halves of one lane: each product is at most 255 x 255 and the weighted
// alphas of a sample add up to at most 254, so neither half can carry.
template <class V>
TANDRY_LANE_INLINE void AddTap(V& alpha, V& redBlue, V& green, const V& p, uint32_t w, uint32_t alphaScale)
{
    using PixelLanes::MulHalves;
    const V pa = p >> 24;
    V a = (MulHalves(pa, V{} + (w >> 8)) + (MulHalves(pa, V{} + (w & 255)) >> 8)) >> 8;
    if (alphaScale != 256)
        a = MulHalves(a, V{} + alphaScale) >> 8;
    alpha += a;
    redBlue += MulHalves(p & 0x00FF00FFu, a);
    green += MulHalves((p >> 8) & 255, a);
}

// The sample (one, or eight side by side) whose top-left tap is word `at`;
// Right and Down say whether the right and lower taps weigh anything.
template <bool Right, bool Down, class V, class Words>
TANDRY_LANE_INLINE Sample<V> FixedSample(const Words& words, uint32_t at, uint32_t pitch, const RowWeights& w,
                                         uint32_t alphaScale)
{
    V alpha{}, redBlue{}, green{};
    AddTap(alpha, redBlue, green, WordsFrom(words, at, V{}), w.topLeft, alphaScale);
    if constexpr (Right)
        AddTap(alpha, redBlue, green, WordsFrom(words, at + 1, V{}), w.topRight, alphaScale);
    if constexpr (Down)
        AddTap(alpha, redBlue, green, WordsFrom(words, at + pitch, V{}), w.bottomLeft, alphaScale);
    if constexpr (Right && Down)
        AddTap(alpha, redBlue, green, WordsFrom(words, at + pitch + 1, V{}), w.bottomRight, alphaScale);
    return Sample<V>{alpha, redBlue >> 16, green, redBlue & 0xFFFFu};
}

// Runs row.template operator()<Right, Down>(at, weights) for a span of the
// unturned blit whose source rectangle's first pixel is word `origin`: at is
// the word of the first sample's top-left tap; Right and Down say whether
// the right and the lower taps weigh anything. A whole-pixel position needs
// only the top-left tap, whose weight is never 0 as the fractions are odd.
// Each of the four cases gets a loop of its own.
template <class Row>
TANDRY_LANE_INLINE void ForUnturnedRow(const RotatedSpan& span, uint32_t origin, uint32_t pitch, const Row& row)
{
    const uint32_t u = static_cast<uint32_t>(span.u);
    const uint32_t v = static_cast<uint32_t>(span.v);
    const RowWeights w = WeightsAt(u, v);
    const uint32_t at = origin + (v >> 16) * pitch + (u >> 16);
    const bool right = w.topRight != 0 || w.bottomRight != 0;
    const bool down = w.bottomLeft != 0 || w.bottomRight != 0;
    if (right && down)
        row.template operator()<true, true>(at, w);
    else if (right)
        row.template operator()<true, false>(at, w);
    else if (down)
        row.template operator()<false, true>(at, w);
    else
        row.template operator()<false, false>(at, w);
}

} // namespace BilinearSampling

} // namespace Tandry
