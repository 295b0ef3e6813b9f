// Eight untinted pixels at a time on a 0x8888 destination for the bilinear
// routines' rows that step one texel along the texture (see WholeTexelRow),
// on processors with AVX2: each 128-bit half of every step is the four-lane
// group's own step on its four pixels, so the result is theirs to the bit.
// Groups blended over pixels that are not all opaque go through the
// four-lane groups, half by half.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && defined(__SSE2__)

#include "graphics/rasterizer/BilinearSpanAvx2.h"
#include "graphics/rasterizer/PixelFormats.h"

#include <immintrin.h>

#include <cstdint>

namespace Tandry::Span8 {

TANDRY_AVX2 inline W SelectBits(W mask, W yes, W no)
{
    return _mm256_or_si256(_mm256_and_si256(mask, yes), _mm256_andnot_si256(mask, no));
}

// A weight per pixel as the 16-bit factor of each of its channels, for the
// unpacked low and high pixel pairs of each half.
TANDRY_AVX2 inline void Spread(W w, W& low, W& high)
{
    const W pairs = _mm256_packs_epi32(w, w);
    const W quads = _mm256_unpacklo_epi16(pairs, pairs);
    low = _mm256_unpacklo_epi32(quads, quads);
    high = _mm256_unpackhi_epi32(quads, quads);
}

// Channels dc (as c << 8) of opaque pixels under colour pc at weights wc.
TANDRY_AVX2 inline W OverOpaque(W dc, W pc, W wc)
{
    const W unit = _mm256_set1_epi16(256);
    return _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_subs_epu16(dc, unit), _mm256_sub_epi16(unit, wc)), pc);
}

// Eight texels on texel positions drawn at `at`; false, with nothing
// written, for a group that blends over a pixel that is not opaque.
TANDRY_AVX2 inline bool WholeTexels8888(uint8_t* at, W texel)
{
    const W fullAlpha = Splat(0xFF000000);
    const W zero = _mm256_setzero_si256();
    const W lowTexels = _mm256_unpacklo_epi8(zero, texel);
    const W highTexels = _mm256_unpackhi_epi8(zero, texel);
    auto* const to = reinterpret_cast<W*>(at);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(texel, fullAlpha), fullAlpha)) == -1) {
        // Full texels: each channel times 254 / 256.
        const W full = _mm256_set1_epi16(254);
        _mm256_storeu_si256(to, _mm256_or_si256(_mm256_packus_epi16(_mm256_mulhi_epu16(lowTexels, full),
                                                                     _mm256_mulhi_epu16(highTexels, full)),
                                                fullAlpha));
        return true;
    }
    const W a = _mm256_subs_epu16(_mm256_srli_epi32(texel, 24), Splat(1));
    const W skip = _mm256_cmpgt_epi32(Splat(9), a);
    const int skipped = _mm256_movemask_ps(_mm256_castsi256_ps(skip));
    if (skipped == 0xFF)
        return true;
    const W opaque = _mm256_cmpgt_epi32(a, Splat(239));
    const int opaqued = _mm256_movemask_ps(_mm256_castsi256_ps(opaque));
    // A lane that blends needs the pixel under it opaque; found out before
    // any arithmetic, so that the four-lane groups lose little.
    const bool blends = (skipped | opaqued) != 0xFF;
    const W d = skipped != 0 || blends ? _mm256_loadu_si256(to) : zero;
    if (blends && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, fullAlpha), fullAlpha)) != -1)
        return false;
    W aLow;
    W aHigh;
    Spread(a, aLow, aHigh);
    const W pLow = _mm256_mulhi_epu16(lowTexels, aLow);
    const W pHigh = _mm256_mulhi_epu16(highTexels, aHigh);
    const W solid = _mm256_or_si256(_mm256_packus_epi16(pLow, pHigh), fullAlpha);
    if (skipped == 0 && opaqued == 0xFF) {
        _mm256_storeu_si256(to, solid);
        return true;
    }
    if (!blends) {
        _mm256_storeu_si256(to, SelectBits(skip, d, solid));
        return true;
    }
    // Over opaque pixels: ((d - 1, 0 for 0) * (256 - W) >> 8) + p per
    // channel, lanes that do not blend at weight 1.
    const W blendWeight = (skipped | opaqued) != 0 ? SelectBits(_mm256_or_si256(skip, opaque), Splat(1), a) : a;
    W wLow;
    W wHigh;
    Spread(blendWeight, wLow, wHigh);
    W out = _mm256_or_si256(_mm256_packus_epi16(OverOpaque(_mm256_unpacklo_epi8(zero, d), pLow, wLow),
                                                OverOpaque(_mm256_unpackhi_epi8(zero, d), pHigh, wHigh)),
                            fullAlpha);
    if (opaqued != 0)
        out = SelectBits(opaque, solid, out);
    if (skipped != 0)
        out = SelectBits(skip, d, out);
    _mm256_storeu_si256(to, out);
    return true;
}

// Draws `groups` groups of eight pixels from the texels at `texels` on, one
// per pixel, and returns how many it drew; it stops short at a group that
// the four-lane groups must draw.
TANDRY_AVX2 inline int64_t WholeTexelRun8888(uint8_t* at, const uint32_t* texels, int64_t groups)
{
    const W nearlyClear = Splat(0x09000000);
    const W alphaBytes = Splat(0xFF000000);
    int64_t g = 0;
    for (; g < groups; ++g, at += 32, texels += 8) {
        const W texel = _mm256_loadu_si256(reinterpret_cast<const W*>(texels));
        // Every filtered alpha 8 or less: nothing drawn.
        if (_mm256_testz_si256(_mm256_subs_epu8(texel, nearlyClear), alphaBytes))
            continue;
        if (!WholeTexels8888(at, texel))
            break;
    }
    return g;
}

} // namespace Tandry::Span8

#endif
