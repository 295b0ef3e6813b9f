// The usual alpha blend of several pixels at once: SSE2 helpers for four
// pixels in 16-bit lanes, and AVX2 runs of eight pixels (that blend and the
// additive one) into a 32-bit target (compiled for AVX2 per function). Used by D3DSpanKernel's texel runs
// and by D3DPointRowsAvx2's point rows.
#pragma once

#include "platform/d3d/D3DKernelBlends.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Platform::D3DDetail {
// Internal linkage: only the span kernel's files include this, and their
// loops rely on the inlining the compiler gives to functions local to one file.
namespace {

#if defined(__SSE2__)
// (s a + d (255 - a) + 127) / 255 in 16-bit lanes of 8-bit channels: the sum
// x is at most 65152, and there x / 255 = (x * 0x8081) >> 23 (checked for
// every such x).
inline __m128i OverLanes(__m128i source, __m128i alpha, __m128i dest)
{
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(source, alpha),
                                                    _mm_mullo_epi16(dest, _mm_sub_epi16(_mm_set1_epi16(255), alpha))),
                                      _mm_set1_epi16(127));
    return _mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// The channel at `shift` of four ARGB words, in the low byte of each 32-bit lane.
inline __m128i ChannelLanes(__m128i argb, int shift)
{
    return _mm_and_si128(_mm_srl_epi32(argb, _mm_cvtsi32_si128(shift)), _mm_set1_epi32(0xFF));
}

// A 5- or 6-bit field widened to 8 by repeating its top bits.
inline __m128i Widen(__m128i field, int bits)
{
    return _mm_or_si128(_mm_sll_epi16(field, _mm_cvtsi32_si128(8 - bits)),
                        _mm_srl_epi16(field, _mm_cvtsi32_si128(2 * bits - 8)));
}
#endif

#if defined(__x86_64__)
// The lane constants of the AVX2 blend. A caller that blends many short runs
// makes them once and hides them from the compiler (Hold), which would
// otherwise build them anew for every run.
struct OverConstantsAvx2 {
    __m256i colourMask; // 0x00FFFFFF in every pixel
    __m256i ones;       // every bit set
    __m256i bias;       // 0x80 in every byte
    __m256i alphaBytes; // each pixel's alpha byte index in all four of its bytes
    __m256i rounding;   // 128 * 255 + 127 in every 16-bit lane
    __m256i divisor;    // 0x8081 in every 16-bit lane

    // Loaded from one table: six loads cost less than building each from an immediate.
    __attribute__((target("avx2"))) static OverConstantsAvx2 Make()
    {
        alignas(32) static constexpr uint32_t kLanes[6][8] = {
            {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
            {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u},
            {0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u,
             0x80808080u},
            {0x03030303u, 0x07070707u, 0x0B0B0B0Bu, 0x0F0F0F0Fu, 0x03030303u, 0x07070707u, 0x0B0B0B0Bu,
             0x0F0F0F0Fu},
            {0x7FFF7FFFu, 0x7FFF7FFFu, 0x7FFF7FFFu, 0x7FFF7FFFu, 0x7FFF7FFFu, 0x7FFF7FFFu, 0x7FFF7FFFu,
             0x7FFF7FFFu},
            {0x80818081u, 0x80818081u, 0x80818081u, 0x80818081u, 0x80818081u, 0x80818081u, 0x80818081u,
             0x80818081u}};
        static_assert(128 * 255 + 127 == 0x7FFF);
        const auto* lanes = reinterpret_cast<const __m256i*>(kLanes);
        // Hidden, or the compiler folds the table back into immediates.
        asm("" : "+r"(lanes));
        return {_mm256_load_si256(lanes), _mm256_load_si256(lanes + 1), _mm256_load_si256(lanes + 2),
                _mm256_load_si256(lanes + 3), _mm256_load_si256(lanes + 4), _mm256_load_si256(lanes + 5)};
    }
    // Keeps the constants in registers across a loop: their values become unknown to the compiler.
    __attribute__((target("avx2"))) void Hold()
    {
        asm("" : "+x"(colourMask), "+x"(ones), "+x"(bias), "+x"(alphaBytes), "+x"(rounding), "+x"(divisor));
    }
};

// Eight source pixels over eight target pixels, alpha 0 in the result. Each
// channel's s a + d (255 - a) comes from one multiply-add of byte pairs:
// with s - 128 and d - 128 as the signed bytes it is that sum less
// 128 * 255, which fits 16 signed bits, and adding back 128 * 255 + 127
// leaves x = s a + d (255 - a) + 127 <= 65152, where
// x / 255 = (x * 0x8081) >> 23 holds for every x (checked for all of them).
__attribute__((target("avx2"))) inline __m256i OverPairsAvx2(__m256i weights, __m256i pairs,
                                                           const OverConstantsAvx2& k)
{
    const __m256i sum = _mm256_add_epi16(_mm256_maddubs_epi16(weights, pairs), k.rounding);
    return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, k.divisor), 7);
}

__attribute__((target("avx2"))) inline __m256i OverEightAvx2(__m256i source, __m256i dest, const OverConstantsAvx2& k)
{
    // Each pixel's alpha in all four of its bytes, and its complement.
    const __m256i alpha = _mm256_shuffle_epi8(source, k.alphaBytes);
    const __m256i inverse = _mm256_xor_si256(alpha, k.ones);
    const __m256i signedSource = _mm256_xor_si256(source, k.bias);
    const __m256i signedDest = _mm256_xor_si256(dest, k.bias);
    // Unpacking and packing both work within 128-bit halves, so the order survives.
    const __m256i low =
        OverPairsAvx2(_mm256_unpacklo_epi8(alpha, inverse), _mm256_unpacklo_epi8(signedSource, signedDest), k);
    const __m256i high =
        OverPairsAvx2(_mm256_unpackhi_epi8(alpha, inverse), _mm256_unpackhi_epi8(signedSource, signedDest), k);
    return _mm256_and_si256(_mm256_packus_epi16(low, high), k.colourMask);
}

// The usual blend of eight texels: opaque ones blend to themselves,
// (s 255 + 127) / 255 = s, so a group of them is copied without reading the
// target; transparent ones leave the target's colour, (d 255 + 127) / 255 =
// d, so a group of them keeps it (alpha 0 as every result).
struct OverBlendAvx2 {
    __attribute__((target("avx2"))) static bool Opaque(__m256i source, const OverConstantsAvx2& k)
    {
        const __m256i opaque = _mm256_cmpeq_epi32(_mm256_or_si256(source, k.colourMask), k.ones);
        return _mm256_movemask_epi8(opaque) == -1;
    }
    __attribute__((target("avx2"))) static __m256i Eight(__m256i source, __m256i dest, const OverConstantsAvx2& k)
    {
        return OverEightAvx2(source, dest, k);
    }
};

// The additive blend (SRCALPHA, ONE) of eight texels: per channel
// min(255, (s a + d 255 + 127) / 255) = min(255, d + (s a + 127) / 255),
// since d 255 is a multiple of 255; the second term is the modulation in
// 16-bit lanes (s a + 127 <= 65152, where x / 255 = (x * 0x8081) >> 23), the
// sum a saturating byte add. A transparent texel adds 0, so a group of them
// keeps the target's colour as the usual blend's does.
struct AddBlendAvx2 {
    __attribute__((target("avx2"))) static bool Opaque(__m256i, const OverConstantsAvx2&) { return false; }
    __attribute__((target("avx2"))) static __m256i Eight(__m256i source, __m256i dest, const OverConstantsAvx2& k)
    {
        const __m256i alpha = _mm256_shuffle_epi8(source, k.alphaBytes);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i rounding = _mm256_set1_epi16(127);
        const auto scaled = [&](__m256i channels, __m256i weights) __attribute__((target("avx2"))) {
            const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(channels, weights), rounding);
            return _mm256_srli_epi16(_mm256_mulhi_epu16(sum, k.divisor), 7);
        };
        const __m256i low = scaled(_mm256_unpacklo_epi8(source, zero), _mm256_unpacklo_epi8(alpha, zero));
        const __m256i high = scaled(_mm256_unpackhi_epi8(source, zero), _mm256_unpackhi_epi8(alpha, zero));
        return _mm256_and_si256(_mm256_adds_epu8(dest, _mm256_packus_epi16(low, high)), k.colourMask);
    }
};

// Eight texels (| `white`) blended into the eight target pixels they belong
// to, alpha 0 in each result.
template <class Blend>
__attribute__((target("avx2"))) inline __m256i BlendGroupAvx2(__m256i source, __m256i dest, const OverConstantsAvx2& k)
{
    if (Blend::Opaque(source, k))
        return _mm256_and_si256(source, k.colourMask);
    if (_mm256_testc_si256(k.colourMask, source)) // no alpha bit set outside the colour mask
        return _mm256_and_si256(dest, k.colourMask);
    return Blend::Eight(source, dest, k);
}

// The group of eight at pixel `at` of a texel run into `result`; false when
// storing it would change no byte. An opaque group of the usual blend does
// not read the target; a transparent one over pixels whose alpha bytes are
// already 0 leaves them as they are, so nothing is written.
template <class Blend>
__attribute__((target("avx2"))) inline bool BlendRunGroupAvx2(const uint8_t* texels, __m256i white,
                                                        const uint8_t* pixel, int32_t at, const OverConstantsAvx2& k,
                                                        __m256i& result)
{
    const __m256i source =
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + 4 * at)), white);
    if (Blend::Opaque(source, k)) {
        result = _mm256_and_si256(source, k.colourMask);
        return true;
    }
    const __m256i dest = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel + 4 * at));
    if (_mm256_testc_si256(k.colourMask, source)) {
        result = _mm256_and_si256(dest, k.colourMask);
        return !_mm256_testc_si256(k.colourMask, dest);
    }
    result = Blend::Eight(source, dest, k);
    return true;
}

// A texel run of the usual or the additive blend into a 32-bit target, eight
// pixels at a time, with the same lane arithmetic as the scalar formula;
// returns how many pixels it wrote: all of them. Each pixel's result depends
// on its own texel and target value only, so groups may overlap as long as
// every group reads the target before a store covers it: a run of eight or
// more ends with a group flush with its end, computed before anything is
// stored, and a shorter one goes through masked loads and stores, which
// touch nothing past its end. A group whose store would change nothing is
// not stored: an overlapping store writes the same values into it, and a
// skipped one leaves the values it would have written. Without `kAlignLong`
// no run realigns: short spans gain nothing from it.
template <class Blend, bool kAlignLong>
__attribute__((target("avx2"))) inline int32_t BlendRunAvx2(const uint8_t* texels, uint32_t white, uint8_t* pixel,
                                                      int32_t count, const OverConstantsAvx2& k)
{
    const __m256i whiteMask = _mm256_set1_epi32(static_cast<int>(white));
    if (count < 8) {
        if (count <= 0)
            return 0;
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i texel = _mm256_or_si256(
            _mm256_maskload_epi32(reinterpret_cast<const int*>(texels), mask), whiteMask);
        const __m256i dest = _mm256_maskload_epi32(reinterpret_cast<const int*>(pixel), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(pixel), mask, BlendGroupAvx2<Blend>(texel, dest, k));
        return count;
    }
    const auto store = [pixel](int32_t at, __m256i value) __attribute__((target("avx2"))) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + 4 * at), value);
    };
    __m256i last;
    const bool storeLast = BlendRunGroupAvx2<Blend>(texels, whiteMask, pixel, count - 8, k, last);
    int32_t i = 0;
    // A long run stores its middle groups on 32-byte boundaries of the
    // target, so that no store of eight splits a cache line; its first
    // group overlaps the first aligned one, read before the first is stored.
    const auto misplaced = static_cast<int32_t>((reinterpret_cast<uintptr_t>(pixel) / 4) % 8);
    if (kAlignLong && count >= 64 && misplaced != 0 && reinterpret_cast<uintptr_t>(pixel) % 4 == 0) {
        __m256i first;
        const bool storeFirst = BlendRunGroupAvx2<Blend>(texels, whiteMask, pixel, 0, k, first);
        i = 8 - misplaced;
        __m256i aligned;
        const bool storeAligned = BlendRunGroupAvx2<Blend>(texels, whiteMask, pixel, i, k, aligned);
        if (storeFirst)
            store(0, first);
        if (storeAligned)
            store(i, aligned);
        i += 8;
    }
    // The last group covers whatever the loop leaves from count - 8 on.
    for (; i + 8 < count; i += 8) {
        __m256i group;
        if (BlendRunGroupAvx2<Blend>(texels, whiteMask, pixel, i, k, group))
            store(i, group);
    }
    if (storeLast)
        store(count - 8, last);
    return count;
}

// The SRCALPHA/INVSRCALPHA texel run (BlendRunAvx2).
template <bool kAlignLong = true>
__attribute__((target("avx2"))) inline int32_t OverRunAvx2(const uint8_t* texels, uint32_t white, uint8_t* pixel,
                                                     int32_t count, const OverConstantsAvx2& k)
{
    return BlendRunAvx2<OverBlendAvx2, kAlignLong>(texels, white, pixel, count, k);
}

// The same with its constants made here, where the compiler can fold them in:
// for callers compiled without AVX2, which would build them on the stack.
template <class Blend>
__attribute__((target("avx2"))) inline int32_t BlendRunAvx2(const uint8_t* texels, uint32_t white, uint8_t* pixel,
                                                      int32_t count)
{
    return BlendRunAvx2<Blend, true>(texels, white, pixel, count, OverConstantsAvx2::Make());
}
#endif

} // namespace
} // namespace Platform::D3DDetail
