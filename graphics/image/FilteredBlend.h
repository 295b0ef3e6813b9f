// The write of the filtered StretchBlt: a filtered colour and alpha laid
// over the destination pixels, one pixel or eight at a time (the lane types
// of PixelLanes), and over eight opaque pixels with AVX2 in 16-bit lanes.
// Used by MemoryImageStretchFiltered.cpp only.
#pragma once

#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define TANDRY_OVER_OPAQUE_WORDS
#endif

#include "graphics/image/PixelBlend.h"
#include "graphics/image/PixelLanes.h"

namespace Tandry::FilteredBlend {

// An accumulator as a channel value: a full weight is 257 * 256, so 255
// stays 255; the limit only guards rounding.
template <class V>
TANDRY_LANE_INLINE V ChannelOf(const V& acc)
{
    return PixelLanes::Min(acc >> 16, 255);
}

// Each 16-bit half of x times the same half of m, for products below 65536.
TANDRY_LANE_INLINE uint32_t MulEachHalf(uint32_t x, uint32_t m)
{
    return ((x & 0xFFFF) * (m & 0xFFFF)) | (x >> 16) * (m >> 16) << 16;
}

TANDRY_LANE_INLINE PixelLanes::U32x8 MulEachHalf(const PixelLanes::U32x8& x, const PixelLanes::U32x8& m)
{
    using PixelLanes::U16x16;
    return reinterpret_cast<PixelLanes::U32x8>(reinterpret_cast<U16x16>(x) * reinterpret_cast<U16x16>(m));
}

// The colour is laid over the destination at the filtered alpha, the colour
// channels as averaged (not divided by that alpha); each is a channel value
// 0 .. 255, red and blue given as one word (red << 16 | blue). Each colour
// channel is ((value * a) >> 8) + ((d * (256 - a)) >> 8), at most 255; every
// product is below 65536, so they are taken in 16-bit halves: red and blue
// of each side in one word, the two greens in another.
template <class V>
TANDRY_LANE_INLINE V OverColour(const V& d, const V& redBlue, const V& green, const V& a)
{
    using PixelLanes::MulHalves;
    const V k = 256 - a;
    const V mixed =
        ((MulHalves(d & 0xFF00FF, k) >> 8) & 0xFF00FF) + ((MulHalves(redBlue, a) >> 8) & 0xFF00FF);
    const V greens = MulEachHalf(((d >> 8) & 255) | green << 16, k | a << 16);
    return mixed | (((greens >> 8) & 255) + (greens >> 24)) << 8;
}

template <class V>
TANDRY_LANE_INLINE V WriteChannels(const V& d, const V& redBlue, const V& green, const V& a)
{
    const V out = PixelBlend::OverAlpha(d >> 24, a) << 24 | OverColour(d, redBlue, green, a);
    return PixelLanes::Select(PixelLanes::IsZero(a), d, out);
}

// Over eight opaque pixels the result stays opaque, which spares the alpha
// arithmetic.
TANDRY_LANE_INLINE PixelLanes::U32x8 WriteChannels(const PixelLanes::U32x8& d, const PixelLanes::U32x8& redBlue,
                                                   const PixelLanes::U32x8& green, const PixelLanes::U32x8& a)
{
    using namespace PixelLanes;
    if (!AllZero(~d & 0xFF000000u))
        return WriteChannels<U32x8>(d, redBlue, green, a);
    return Select(IsZero(a), d, 0xFF000000u | OverColour(d, redBlue, green, a));
}

template <class V>
TANDRY_LANE_INLINE V WritePixels(const V& d, const V& blue, const V& green, const V& red, const V& alpha)
{
    return WriteChannels(d, ChannelOf(red) << 16 | ChannelOf(blue), ChannelOf(green), ChannelOf(alpha));
}

template <class V>
TANDRY_LANE_INLINE V WriteWords(const V& d, const V& s)
{
    return WriteChannels(d, s & 0xFF00FF, (s >> 8) & 255, s >> 24);
}

#if defined(TANDRY_OVER_OPAQUE_WORDS)
// WriteWords over eight opaque pixels, in 16-bit lanes: each colour channel
// ((s * a) >> 8) + ((d * (256 - a)) >> 8), both products below 65536, and
// the result opaque. A word of alpha 0 gives d's own channels back.
TANDRY_LANE_INLINE __attribute__((target("avx2"))) __m256i OverOpaqueChannels(__m256i sc, __m256i dc)
{
    // Each pixel's alpha in all four of its lanes.
    const __m256i alpha = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                                           6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i a = _mm256_shuffle_epi8(sc, alpha);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(sc, a), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(dc, _mm256_sub_epi16(_mm256_set1_epi16(256), a)), 8));
}

TANDRY_LANE_INLINE __attribute__((target("avx2"))) __m256i OverOpaqueWords(__m256i d, __m256i s)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low = OverOpaqueChannels(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i high = OverOpaqueChannels(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    return _mm256_or_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}
#endif

} // namespace Tandry::FilteredBlend
