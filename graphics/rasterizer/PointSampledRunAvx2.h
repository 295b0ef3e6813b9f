// Eight pixels at a time for the point-sampled runs of consecutive texels on
// a 32-bit destination, on processors with AVX2 (asked when the run is
// drawn): opaque texels stored with their alpha byte set, and untinted
// texels with their own alpha skipped, stored or blended as the pixel step
// does. A group that blends over a 0x8888 pixel that is not opaque is left
// to the four-lane groups, which divide.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && defined(__SSE2__)

#include "graphics/rasterizer/BilinearSpanAvx2.h"
#include "graphics/rasterizer/PixelFormats.h"
#include "graphics/rasterizer/PointSampledSpan.h"

#include <immintrin.h>

#include <cstdint>
#include <type_traits>

namespace Tandry::Span8 {

// Draws the texels of whole groups of eight with the alpha byte set and
// returns how many it drew.
TANDRY_AVX2 inline int64_t OpaqueTexelRun(uint8_t* at, const uint32_t* texels, int64_t n)
{
    const W alpha = Splat(0xFF000000);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<W*>(at + i * 4),
                            _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const W*>(texels + i)), alpha));
    return i;
}

TANDRY_AVX2 inline W Select8(W mask, W yes, W no)
{
    return _mm256_or_si256(_mm256_and_si256(mask, yes), _mm256_andnot_si256(mask, no));
}

// Channels dc of the pixels under colour pc at weights wc (each held as
// c << 8 in 16 bits), as the format's blend gives them.
template <class F>
TANDRY_AVX2 inline W Over(W dc, W pc, W wc)
{
    if constexpr (std::is_same_v<F, Format8888>) {
        // Only over opaque pixels: there the divisor is 256 and each channel
        // ((d - 1, 0 for 0) * (256 - W) >> 8) + p.
        const W unit = _mm256_set1_epi16(256);
        return _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_subs_epu16(dc, unit), _mm256_sub_epi16(unit, wc)), pc);
    } else {
        // The destination keeps 255 - W of 256.
        return _mm256_add_epi16(_mm256_mulhi_epu16(dc, _mm256_sub_epi16(_mm256_set1_epi16(255), wc)), pc);
    }
}

// One group of eight untinted texels with alpha: false, with nothing
// written, when it blends over a 0x8888 pixel that is not opaque.
template <class F>
TANDRY_AVX2 inline bool AlphaTexels(uint8_t* at, W texel)
{
    const W fullAlpha = Splat(0xFF000000);
    const W zero = _mm256_setzero_si256();
    auto* const to = reinterpret_cast<W*>(at);
    const W w = _mm256_srli_epi32(texel, 24);
    const W skip = _mm256_cmpgt_epi32(Splat(9), w);
    const W opaque = _mm256_cmpgt_epi32(w, Splat(239));
    const int skipped = _mm256_movemask_ps(_mm256_castsi256_ps(skip));
    const int opaqued = _mm256_movemask_ps(_mm256_castsi256_ps(opaque));
    const W solid = _mm256_or_si256(texel, fullAlpha);
    if (skipped == 0 && opaqued == 0xFF) {
        _mm256_storeu_si256(to, solid);
        return true;
    }
    const W d = _mm256_loadu_si256(to);
    // The edge of a shape: each lane either skipped or stored opaque.
    if ((skipped | opaqued) == 0xFF) {
        _mm256_storeu_si256(to, Select8(skip, d, solid));
        return true;
    }
    if constexpr (std::is_same_v<F, Format8888>) {
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(d, fullAlpha), fullAlpha)) != -1)
            return false;
    }
    // Each channel as c << 8 in 16 bits: one high-half multiply by the
    // weight gives (c * W) >> 8.
    const W pairs = _mm256_packs_epi32(w, w);
    const W quads = _mm256_unpacklo_epi16(pairs, pairs);
    const W wLow = _mm256_unpacklo_epi32(quads, quads);
    const W wHigh = _mm256_unpackhi_epi32(quads, quads);
    const W pLow = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, texel), wLow);
    const W pHigh = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, texel), wHigh);
    W out = _mm256_or_si256(_mm256_packus_epi16(Over<F>(_mm256_unpacklo_epi8(zero, d), pLow, wLow),
                                                Over<F>(_mm256_unpackhi_epi8(zero, d), pHigh, wHigh)),
                            fullAlpha);
    if (opaqued != 0)
        out = Select8(opaque, solid, out);
    if (skipped != 0)
        out = Select8(skip, d, out);
    _mm256_storeu_si256(to, out);
    return true;
}

// Draws whole groups of eight of a run of untinted texels with alpha and
// returns how many pixels it drew; a group it cannot take goes through the
// four-lane groups, and the run goes on after it.
template <class F>
TANDRY_AVX2 inline int64_t AlphaTexelRun(uint8_t* at, const uint32_t* texels, int64_t n)
{
    const W nearlyClear = Splat(0x08000000);
    const W alphaBytes = Splat(0xFF000000);
    int64_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint8_t* const to = at + i * 4;
        const W texel = _mm256_loadu_si256(reinterpret_cast<const W*>(texels + i));
        // Every alpha 8 or less: nothing drawn.
        if (_mm256_testz_si256(_mm256_subs_epu8(texel, nearlyClear), alphaBytes))
            continue;
        if (AlphaTexels<F>(to, texel))
            continue;
        const Span4::V none = _mm_setzero_si128();
        Span4::DrawTexels<F, true, false>(to, _mm256_castsi256_si128(texel), none, none, none, none);
        Span4::DrawTexels<F, true, false>(to + 16, _mm256_extracti128_si256(texel, 1), none, none, none, none);
    }
    return i;
}

} // namespace Tandry::Span8

#endif
