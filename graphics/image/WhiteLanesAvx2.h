// The white blend of the unstretched nearest blit (PixelBlend::BlitWhite) on
// eight pixels, written with AVX2 instructions: the tests for a group that is
// wholly transparent in the source or wholly opaque below are one
// instruction each, where the portable lanes fold the vector in several.
// Every step gives the portable formula's value exactly. Used by
// MemoryImageStretch.cpp only, on processors that have AVX2, in GCC builds
// (as FilteredBlend.h).
#pragma once

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define TANDRY_WHITE_LANES_AVX2
#endif

#ifdef TANDRY_WHITE_LANES_AVX2

#define TANDRY_AVX2_INLINE [[gnu::always_inline]] inline __attribute__((target("avx2")))

namespace Tandry::WhiteLanesAvx2 {

// Each colour channel (d * (256 - l) + s * l) >> 8, blue's two products
// rounded down apart; ll holds l (0 .. 256) in both 16-bit halves of each
// pixel, the alpha byte of the result is 0. The two products of a channel
// add up to at most 255 * 256, so no half carries into the next.
TANDRY_AVX2_INLINE __m256i MixSplitBlue(__m256i d, __m256i s, __m256i ll)
{
    const __m256i redBlue = _mm256_set1_epi32(0x00FF00FF);
    const __m256i kk = _mm256_sub_epi16(_mm256_set1_epi16(256), ll);
    const __m256i x = _mm256_mullo_epi16(_mm256_and_si256(d, redBlue), kk);
    const __m256i y = _mm256_mullo_epi16(_mm256_and_si256(s, redBlue), ll);
    // Green in the low halves of the words shifted down by a byte (alpha in
    // the high ones, dropped by the mask).
    const __m256i g = _mm256_and_si256(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(d, 8), kk),
                                                        _mm256_mullo_epi16(_mm256_srli_epi16(s, 8), ll)),
                                       _mm256_set1_epi32(0xFF00));
    const __m256i blue = _mm256_add_epi16(_mm256_srli_epi16(x, 8), _mm256_srli_epi16(y, 8));
    const __m256i red = _mm256_srli_epi16(_mm256_add_epi16(x, y), 8);
    return _mm256_or_si256(_mm256_blend_epi16(blue, red, 0xAA), g);
}

// The byte at offset k of each pixel, copied into both of its 16-bit halves.
TANDRY_AVX2_INLINE __m256i ByteInHalves(__m256i v, char k)
{
    const char z = -128;
    return _mm256_shuffle_epi8(v, _mm256_setr_epi8(k, z, k, z, k + 4, z, k + 4, z, k + 8, z, k + 8, z, k + 12, z,
                                                   k + 12, z, k, z, k, z, k + 4, z, k + 4, z, k + 8, z, k + 8, z,
                                                   k + 12, z, k + 12, z));
}

// Source s at its own alpha a over d, whose alpha is da:
// newA = da + (255 - da) a / 255 and the share l = 255 a / newA, each
// rounded down, the colour mixed by l. Lanes of a = 0 keep d: newA = da,
// l = 0 (newA is raised to 1 for the quotient only, as the portable form
// does).
TANDRY_AVX2_INLINE __m256i OverAny(__m256i d, __m256i s)
{
    const __m256i a = _mm256_srli_epi32(s, 24);
    const __m256i da = _mm256_srli_epi32(d, 24);
    // (255 - da) a <= 65025 fits the low half; (t * 0x8081) >> 23 is t / 255
    // rounded down for every t below 65536.
    const __m256i t = _mm256_mullo_epi16(_mm256_sub_epi32(_mm256_set1_epi32(255), da), a);
    const __m256i newA = _mm256_add_epi32(da, _mm256_srli_epi32(_mm256_mulhi_epu16(t, _mm256_set1_epi32(0x8081)), 7));
    // 255 a and newA are exact in single precision, and their quotient is
    // correctly rounded: truncated, it is the integer quotient (see
    // PixelLanes::Quotient).
    const __m256 q = _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_slli_epi32(a, 8), a)),
                                   _mm256_cvtepi32_ps(_mm256_max_epi32(newA, _mm256_set1_epi32(1))));
    const __m256i l = _mm256_cvttps_epi32(q);
    return _mm256_or_si256(_mm256_slli_epi32(newA, 24), MixSplitBlue(d, s, ByteInHalves(l, 0)));
}

// Over eight opaque pixels the result is opaque and the share the source
// alpha itself; a = 0 mixes nothing in.
TANDRY_AVX2_INLINE __m256i OverOpaque(__m256i d, __m256i s)
{
    return _mm256_or_si256(_mm256_set1_epi32(static_cast<int>(0xFF000000u)), MixSplitBlue(d, s, ByteInHalves(s, 3)));
}

// Whether the alpha bytes of v are all 0, all 255.
TANDRY_AVX2_INLINE bool AllTransparent(__m256i v)
{
    return _mm256_testz_si256(v, _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0;
}

TANDRY_AVX2_INLINE bool AllOpaque(__m256i v)
{
    return _mm256_testc_si256(v, _mm256_set1_epi32(static_cast<int>(0xFF000000u))) != 0;
}

// The blend of source s over d.
TANDRY_AVX2_INLINE __m256i Blend(__m256i d, __m256i s)
{
    return AllOpaque(d) ? OverOpaque(d, s) : OverAny(d, s);
}

} // namespace Tandry::WhiteLanesAvx2

#endif
