// Bilinear filtering of four pixels at once with AVX2, for runs whose
// texels all lie inside a 32-bit or palette texture; compiled for AVX2 per function and
// run only where the processor has it. Used by D3DSampleRun.
#pragma once

#include "platform/d3d/D3DTexelIndex.h"
#include "platform/d3d/D3DTexelSource.h"

#include <bit>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Platform::D3DDetail {
// Internal linkage: only the span kernel includes this, and its loops rely
// on the inlining the compiler gives to functions local to one file.
namespace {

#if defined(__x86_64__)
// The coordinates of pixels j to j + 3 of a run, with the general loop's bits.
template <bool kLinear>
__attribute__((target("avx2"))) inline __m256d CoordinateLanes(const DoubleIndex<kLinear>& index, int64_t j)
{
    return _mm256_castsi256_pd(_mm256_setr_epi64x(
        static_cast<int64_t>(std::bit_cast<uint64_t>(index.Coordinate(j))),
        static_cast<int64_t>(std::bit_cast<uint64_t>(index.Coordinate(j + 1))),
        static_cast<int64_t>(std::bit_cast<uint64_t>(index.Coordinate(j + 2))),
        static_cast<int64_t>(std::bit_cast<uint64_t>(index.Coordinate(j + 3)))));
}

template <bool kLinear>
__attribute__((target("avx2"))) inline __m256d CoordinateLanes(const ChainIndex<kLinear>& index, int64_t j)
{
    return _mm256_loadu_pd(index.sums + j);
}

// InsidePosition of four coordinates: the products are not negative and
// below 2^31, so truncating to 32 bits is the floor the scalar code takes.
// With `kFloor` the products may be negative (but above -2^31): floored
// first, as Position floors them.
template <bool kFloor = false>
__attribute__((target("avx2"))) inline __m128i FixedLanes(__m256d coordinates, double size)
{
    const __m256d position = _mm256_sub_pd(_mm256_mul_pd(coordinates, _mm256_set1_pd(size)), _mm256_set1_pd(0.5));
    const __m256d fixed = _mm256_add_pd(_mm256_mul_pd(position, _mm256_set1_pd(256.0)), _mm256_set1_pd(0.5));
    if constexpr (kFloor)
        return _mm256_cvttpd_epi32(_mm256_floor_pd(fixed));
    else
        return _mm256_cvttpd_epi32(fixed);
}

// Two pixels' channels in 32-bit lanes from their texel pairs of the upper
// and the lower row, 16-bit channels side by side, with the weights
// (256 - wx, wx) in each pair of words and wy in each lane.
__attribute__((target("avx2"))) inline __m256i FilterPairs(__m256i top, __m256i bottom, __m256i horizontal,
                                                           __m256i wy)
{
    const __m256i upper = _mm256_madd_epi16(top, horizontal);
    const __m256i lower = _mm256_madd_epi16(bottom, horizontal);
    // upper (256 - wy) + lower wy, the difference taken so that one multiply does.
    const __m256i sum =
        _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(upper, 8), _mm256_mullo_epi32(_mm256_sub_epi32(lower, upper), wy)),
                         _mm256_set1_epi32(32768));
    return _mm256_srli_epi32(sum, 16);
}

// The colours of the texel pairs (x, y), (x + 1, y) of four pixels, pixel
// i's pair in 64-bit lane i with the left texel low, from the byte offsets of
// their left texels: 32-bit texels read as one 64-bit word each; palette
// indices read as a 32-bit word that ends with the pair (or starts the
// texture, which holds at least four bytes when a pair lies inside it), so
// that no read passes the pair's last byte, then looked up eight at a time.
template <bool kPalette>
__attribute__((target("avx2"))) inline __m256i TexelPairLanes(const TexelSource& texels, __m128i offsets)
{
    if constexpr (!kPalette) {
        return _mm256_i32gather_epi64(reinterpret_cast<const long long*>(texels.pixels), offsets, 1);
    } else {
        const __m128i back = _mm_min_epu32(offsets, _mm_set1_epi32(2));
        const __m128i words = _mm_srlv_epi32(
            _mm_i32gather_epi32(reinterpret_cast<const int*>(texels.pixels), _mm_sub_epi32(offsets, back), 1),
            _mm_slli_epi32(back, 3));
        const __m128i indices =
            _mm_shuffle_epi8(words, _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1));
        return _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels.palette), _mm256_cvtepu8_epi32(indices), 4);
    }
}

// The texel index `index` of four pixels and the one after it, each held in
// [0, last] as clamping addresses them.
__attribute__((target("avx2"))) inline void ClampedPairIndices(__m128i index, __m128i last, __m128i& first,
                                                               __m128i& second)
{
    const __m128i zero = _mm_setzero_si128();
    first = _mm_min_epi32(_mm_max_epi32(index, zero), last);
    second = _mm_min_epi32(_mm_max_epi32(_mm_add_epi32(index, _mm_set1_epi32(1)), zero), last);
}

// TexelPairLanes of 32-bit texels whose indices are clamped apart: the pair
// at byte offset `row` of a row and byte offsets `left` and `right` in it,
// pixel i's pair in 64-bit lane i with the left texel low.
__attribute__((target("avx2"))) inline __m256i ClampedPairLanes(const TexelSource& texels, __m128i row, __m128i left,
                                                                __m128i right)
{
    const auto* base = reinterpret_cast<const int*>(texels.pixels);
    const __m128i lefts = _mm_i32gather_epi32(base, _mm_add_epi32(row, left), 1);
    const __m128i rights = _mm_i32gather_epi32(base, _mm_add_epi32(row, right), 1);
    return _mm256_setr_m128i(_mm_unpacklo_epi32(lefts, rights), _mm_unpackhi_epi32(lefts, rights));
}

// The bilinear colours (texels | fill) of the first `count` rounded down to
// four pixels of a run whose texels all lie inside the texture (32-bit or
// palette texels); returns how many it wrote. Each channel is the sum of
// texel * weight of D3DBilinear, regrouped exactly as (256 - wy) (left
// (256 - wx) + right wx) + wy (...): each row's pair in one multiply-add of
// 16-bit lanes, the rows in 32 bits. With `kClamped` the texels of a 32-bit
// texture clamped in both directions may lie anywhere, the fixed positions
// within +-2^30: each of the four indices is clamped to the texture, as the
// sampler's addressing does, and read on its own.
template <bool kPalette, class Along, class Across, bool kClamped = false>
__attribute__((target("avx2"))) int64_t BilinearInsideAvx2(const TexelSource& texels, const Along& along,
                                                           const Across& across, uint32_t* colours, int64_t count)
{
    static_assert(!kPalette || !kClamped, "clamped pairs are read as 32-bit texels");
    constexpr int kTexelShift = kPalette ? 0 : 2; // log2 of a texel's bytes
    const double width = double(texels.width);
    const double height = double(texels.height);
    const __m128i pitch = _mm_set1_epi32(static_cast<int32_t>(texels.pitch));
    const __m128i fractions = _mm_set1_epi32(255);
    const __m256i fill = _mm256_set1_epi32(static_cast<int32_t>(texels.fill));
    // Within each texel pair, its channels side by side: b0 b1 g0 g1 r0 r1 a0 a1.
    const __m256i interleave =
        _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13,
                         10, 14, 11, 15);
    // Pixels 0 and 2 sit in the low halves of the unpacked pairs, 1 and 3 in the high.
    const __m256i evenPixels = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i oddPixels = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    const __m256i zero = _mm256_setzero_si256();
    int64_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m128i x = FixedLanes<kClamped>(CoordinateLanes(along, j), width);
        const __m128i y = FixedLanes<kClamped>(CoordinateLanes(across, j), height);
        __m256i topPairs;
        __m256i bottomPairs;
        if constexpr (kClamped) {
            // Arithmetic shifts: a negative position's texel is its floor, as the scalar shift gives.
            const __m128i lastColumn = _mm_set1_epi32(static_cast<int32_t>(texels.width) - 1);
            const __m128i lastRow = _mm_set1_epi32(static_cast<int32_t>(texels.height) - 1);
            __m128i left, right, upper, lower;
            ClampedPairIndices(_mm_srai_epi32(x, 8), lastColumn, left, right);
            ClampedPairIndices(_mm_srai_epi32(y, 8), lastRow, upper, lower);
            left = _mm_slli_epi32(left, 2);
            right = _mm_slli_epi32(right, 2);
            topPairs = ClampedPairLanes(texels, _mm_mullo_epi32(upper, pitch), left, right);
            bottomPairs = ClampedPairLanes(texels, _mm_mullo_epi32(lower, pitch), left, right);
        } else {
            const __m128i offsets = _mm_add_epi32(_mm_mullo_epi32(_mm_srli_epi32(y, 8), pitch),
                                                  _mm_slli_epi32(_mm_srli_epi32(x, 8), kTexelShift));
            topPairs = TexelPairLanes<kPalette>(texels, offsets);
            bottomPairs = TexelPairLanes<kPalette>(texels, _mm_add_epi32(offsets, pitch));
        }
        // (256 - wx) in the low word, wx in the high, to pair with left and right texels.
        const __m128i wx = _mm_and_si128(x, fractions);
        const __m256i horizontal =
            _mm256_castsi128_si256(_mm_or_si128(_mm_slli_epi32(wx, 16), _mm_sub_epi32(_mm_set1_epi32(256), wx)));
        const __m256i vertical = _mm256_castsi128_si256(_mm_and_si128(y, fractions));
        const __m256i top = _mm256_shuffle_epi8(_mm256_or_si256(topPairs, fill), interleave);
        const __m256i bottom = _mm256_shuffle_epi8(_mm256_or_si256(bottomPairs, fill), interleave);
        const __m256i even = FilterPairs(_mm256_unpacklo_epi8(top, zero), _mm256_unpacklo_epi8(bottom, zero),
                                         _mm256_permutevar8x32_epi32(horizontal, evenPixels),
                                         _mm256_permutevar8x32_epi32(vertical, evenPixels));
        const __m256i odd = FilterPairs(_mm256_unpackhi_epi8(top, zero), _mm256_unpackhi_epi8(bottom, zero),
                                        _mm256_permutevar8x32_epi32(horizontal, oddPixels),
                                        _mm256_permutevar8x32_epi32(vertical, oddPixels));
        // Words p0 p1 | p2 p3, bytes p0 p1 p0 p1 | p2 p3 p2 p3, then the first eight bytes of each half.
        const __m256i words = _mm256_packus_epi32(even, odd);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + j), _mm256_castsi256_si128(bytes));
    }
    return j;
}
#endif

} // namespace
} // namespace Platform::D3DDetail
