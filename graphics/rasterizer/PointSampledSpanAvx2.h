// Eight pixels at a time for the point-sampled routines that blend, on a
// 32-bit destination, with AVX2 (asked once, in GCC builds as
// FilteredBlend.h; other builds keep the four-lane groups). It is the
// four-lane groups' arithmetic on twice the lanes, each pixel exactly the
// pixel step's; what changes is around it: the texels are gathered by their
// index, a group whose texels all have alpha 8 or less is passed over before
// any tint, and the last pixels of a span, fewer than eight, make one group
// whose other lanes are neither read nor written, so that a short span takes
// no one-pixel steps.
#pragma once

#include "graphics/rasterizer/FixedPoint.h"
#include "graphics/rasterizer/PixelFormats.h"
#include "graphics/rasterizer/TextureTint.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define TANDRY_POINT_SAMPLED_SPAN_AVX2
#endif

#ifdef TANDRY_POINT_SAMPLED_SPAN_AVX2

#include <cstddef>
#include <cstdint>
#include <type_traits>

#define TANDRY_POINT8_INLINE [[gnu::always_inline]] inline __attribute__((target("avx2")))

namespace Tandry::PointSpan8 {

using W = __m256i;

inline bool Available()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

TANDRY_POINT8_INLINE W Splat(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
TANDRY_POINT8_INLINE W Byte(W x, int shift) { return _mm256_and_si256(_mm256_srli_epi32(x, shift), Splat(0xFF)); }
// Lanes are all ones or all zeros, so the byte select is the lane select.
TANDRY_POINT8_INLINE W Select(W mask, W yes, W no) { return _mm256_blendv_epi8(no, yes, mask); }
TANDRY_POINT8_INLINE W LessUnsigned(W a, W b)
{
    const W bias = Splat(0x80000000);
    return _mm256_cmpgt_epi32(_mm256_xor_si256(b, bias), _mm256_xor_si256(a, bias));
}
TANDRY_POINT8_INLINE int Lanes(W mask) { return _mm256_movemask_ps(_mm256_castsi256_ps(mask)); }

// A group's pixels: all eight, or the first few through masked loads and
// stores that leave the others untouched (and read nothing past them).
template <bool kWhole>
struct Pixels8 {
    W live;

    TANDRY_POINT8_INLINE W Load(const uint8_t* at) const
    {
        if constexpr (kWhole)
            return _mm256_loadu_si256(reinterpret_cast<const W*>(at));
        else
            return _mm256_maskload_epi32(reinterpret_cast<const int*>(at), live);
    }
    TANDRY_POINT8_INLINE void Store(uint8_t* at, W pixels) const
    {
        if constexpr (kWhole)
            _mm256_storeu_si256(reinterpret_cast<W*>(at), pixels);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(at), live, pixels);
    }
};

// One 16-bit half of the 0x888 blend: the destination keeps 255 - W of 256.
TANDRY_POINT8_INLINE W Over888(W dc, W pc, W wc)
{
    return _mm256_add_epi16(_mm256_mulhi_epu16(dc, _mm256_sub_epi16(_mm256_set1_epi16(255), wc)), pc);
}

// One 16-bit half of the 0x8888 blend over opaque pixels, where with W from
// 1 the divisor is 256: ((d - 1, 0 for 0) * (256 - W) >> 8) + p.
TANDRY_POINT8_INLINE W OverOpaque8888(W dc, W pc, W wc)
{
    const W unit = _mm256_set1_epi16(256);
    return _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_subs_epu16(dc, unit), _mm256_sub_epi16(unit, wc)), pc);
}

// One channel of the 0x8888 blend's division, in place at `shift`: the same
// single-precision reciprocal, bias and truncation as the four lanes, exact
// for every quotient this blend produces.
TANDRY_POINT8_INLINE W Divided8888(W d, W p, W da, W f, __m256 reciprocal, int shift)
{
    const W scaled = _mm256_srli_epi32(_mm256_mullo_epi16(Byte(d, shift), da), 8);
    const W n = _mm256_add_epi32(_mm256_mullo_epi16(scaled, f), _mm256_slli_epi32(Byte(p, shift), 8));
    const W q = _mm256_cvttps_epi32(
        _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(n), reciprocal), _mm256_set1_ps(1.0f / 1024)));
    return _mm256_slli_epi32(_mm256_and_si256(q, Splat(0xFF)), shift);
}

// The blend of the blending lanes, channels as c << 8 in 16 bits (pLow and
// pHigh already times the weight), as Span4::Pixels4 blends four.
template <class F>
TANDRY_POINT8_INLINE W Blend(W d, W pLow, W pHigh, W wLow, W wHigh, W w)
{
    const W zero = _mm256_setzero_si256();
    const W fullAlpha = Splat(0xFF000000);
    const W dLow = _mm256_unpacklo_epi8(zero, d);
    const W dHigh = _mm256_unpackhi_epi8(zero, d);
    if constexpr (std::is_same_v<F, Format888>) {
        return _mm256_or_si256(_mm256_packus_epi16(Over888(dLow, pLow, wLow), Over888(dHigh, pHigh, wHigh)),
                               fullAlpha);
    } else {
        static_assert(std::is_same_v<F, Format8888>);
        const W da = _mm256_srli_epi32(d, 24);
        const W opaqueUnder = _mm256_cmpeq_epi32(_mm256_or_si256(da, _mm256_cmpeq_epi32(w, zero)), Splat(255));
        if (_mm256_movemask_epi8(opaqueUnder) == -1)
            return _mm256_or_si256(
                _mm256_packus_epi16(OverOpaque8888(dLow, pLow, wLow), OverOpaque8888(dHigh, pHigh, wHigh)),
                fullAlpha);
        const W p = _mm256_packus_epi16(pLow, pHigh);
        const W f = _mm256_sub_epi32(Splat(256), w);
        const W g = _mm256_sub_epi32(Splat(256),
                                     _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(Splat(256), da), f), 8));
        const __m256 reciprocal = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(g));
        const W out = _mm256_or_si256(
            _mm256_slli_epi32(_mm256_sub_epi32(g, Splat(1)), 24),
            _mm256_or_si256(Divided8888(d, p, da, f, reciprocal, 16),
                            _mm256_or_si256(Divided8888(d, p, da, f, reciprocal, 8),
                                            Divided8888(d, p, da, f, reciprocal, 0))));
        // Nothing drawn over nothing: the one case that would divide by 0.
        return Select(_mm256_cmpeq_epi32(g, zero), d, out);
    }
}

// Eight pixels from their texels, the tint's factors as 16-bit blue, green,
// red and 0 per pixel for the low and high pixel pairs of each half, the
// weights W and the lanes skipped or stored opaque. The destination is read
// only where some lane is drawn and not stored opaque.
template <class F, bool kTints, bool kWhole>
TANDRY_POINT8_INLINE void Draw(uint8_t* at, const Pixels8<kWhole>& pixels, W texel, W factorsLow, W factorsHigh, W w,
                               W skip, W opaque)
{
    const W zero = _mm256_setzero_si256();
    const W fullAlpha = Splat(0xFF000000);
    W low;
    W high;
    W solid;
    if constexpr (kTints) {
        // Bits 8 to 15 of each product: the tinted channel's low byte.
        const W byte = _mm256_set1_epi16(static_cast<short>(0xFF00));
        low = _mm256_and_si256(_mm256_mullo_epi16(_mm256_unpacklo_epi8(texel, zero), factorsLow), byte);
        high = _mm256_and_si256(_mm256_mullo_epi16(_mm256_unpackhi_epi8(texel, zero), factorsHigh), byte);
        solid = _mm256_or_si256(_mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8)), fullAlpha);
    } else {
        low = _mm256_unpacklo_epi8(zero, texel);
        high = _mm256_unpackhi_epi8(zero, texel);
        solid = _mm256_or_si256(texel, fullAlpha);
    }
    // Whole opaque groups are stored without reading; every other group
    // takes every step, one select per lane kind, where branches on the
    // lanes' mix would be mispredicted from group to group.
    if (Lanes(_mm256_andnot_si256(skip, opaque)) == 0xFF) {
        pixels.Store(at, solid);
        return;
    }
    const W d = pixels.Load(at);
    // Lanes that do not blend get weight 1: it keeps an opaque
    // destination's divisor at 256 in every lane.
    const W weight = Select(_mm256_or_si256(skip, opaque), Splat(1), w);
    const W pairs = _mm256_packs_epi32(weight, weight);
    const W quads = _mm256_unpacklo_epi16(pairs, pairs);
    const W wLow = _mm256_unpacklo_epi32(quads, quads);
    const W wHigh = _mm256_unpackhi_epi32(quads, quads);
    const W out = Blend<F>(d, _mm256_mulhi_epu16(low, wLow), _mm256_mulhi_epu16(high, wHigh), wLow, wHigh, weight);
    pixels.Store(at, Select(skip, d, Select(opaque, solid, out)));
}

// One group at the walk's lanes: the texels read as FetchTexel reads them
// (outside the texture or past the span's end, 0), then the weight, the
// skipped and the opaque lanes as the pixel step takes them.
template <class F, bool kTexelAlpha, class Tint, size_t kCount, bool kWhole>
TANDRY_POINT8_INLINE void Group(uint8_t* at, const Pixels8<kWhole>& pixels, const W* lane, const uint32_t* bits,
                                W width, W count, W constantLow, W constantHigh, W constantAlpha)
{
    constexpr size_t kU = kCount - 2;
    const W zero = _mm256_setzero_si256();
    const W linear = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(lane[kU + 1], 16), width),
                                      _mm256_srli_epi32(lane[kU], 16));
    W inside = LessUnsigned(linear, count);
    if constexpr (!kWhole)
        inside = _mm256_and_si256(inside, pixels.live);
    // Inside lanes index below count, which is below 2^31: as signed
    // indices they are the same.
    const W texel = _mm256_mask_i32gather_epi32(zero, reinterpret_cast<const int*>(bits), linear, inside, 4);
    W w = Splat(255);
    W skip = zero;
    if constexpr (kTexelAlpha) {
        // Every alpha 8 or less: nothing drawn.
        if (_mm256_testz_si256(_mm256_subs_epu8(texel, Splat(0x08000000)), Splat(0xFF000000)))
            return;
        w = _mm256_srli_epi32(texel, 24);
        skip = _mm256_cmpgt_epi32(Splat(9), w);
    }
    if constexpr (!kWhole)
        skip = _mm256_or_si256(skip, _mm256_xor_si256(pixels.live, _mm256_cmpeq_epi32(zero, zero)));
    W factorsLow = constantLow;
    W factorsHigh = constantHigh;
    if constexpr (kCount == 6) {
        const W fr = _mm256_srli_epi32(lane[1], 16);
        const W greenBlue = _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(lane[2], 16), 16),
                                            _mm256_srli_epi32(lane[3], 16));
        factorsLow = _mm256_unpacklo_epi32(greenBlue, fr);
        factorsHigh = _mm256_unpackhi_epi32(greenBlue, fr);
        w = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(lane[0], 16), w), 8);
    } else if constexpr (Tint::kTints) {
        w = _mm256_srli_epi32(_mm256_mullo_epi32(constantAlpha, w), 8);
    }
    Draw<F, Tint::kTints, kWhole>(at, pixels, texel, factorsLow, factorsHigh, w, skip,
                                  _mm256_cmpgt_epi32(w, Splat(239)));
}

// Draws all n pixels of a span onto a 0x8888 or 0x888 destination, with at,
// q and n moved on past them. Call only where Available and Span4::Fits hold.
template <class F, bool kTexelAlpha, class Tint, class Values>
__attribute__((target("avx2"))) void PointSampled(uint8_t*& spanAt, Values& q, const Values& step,
                                                  int64_t& spanCount, const TexturedState<Tint>& state)
{
    static_assert(sizeof(typename F::Pixel) == 4);
    if (spanCount <= 0)
        return;
    // Locals, so the stores through the pixel pointer cannot alias them.
    uint8_t* at = spanAt;
    const int64_t total = spanCount;
    int64_t n = total;
    constexpr size_t kCount = Values().size();
    const W order = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // The one-pixel walk's wrap-around sums at eight pixels in a row.
    W lane[kCount];
    W stride[kCount];
    for (size_t i = 0; i < kCount; ++i) {
        const auto delta = static_cast<uint32_t>(step[i]);
        lane[i] = _mm256_add_epi32(Splat(static_cast<uint32_t>(q[i])), _mm256_mullo_epi32(Splat(delta), order));
        stride[i] = Splat(8 * delta);
    }
    const uint32_t* bits = state.texture.bits;
    const W width = Splat(static_cast<uint32_t>(state.texture.width));
    const W count = Splat(static_cast<uint32_t>(state.texture.count));
    const TintFactors& k = state.constant;
    // The constant tint's blue, green, red and 0 as 16-bit factors of a pixel.
    const W constant = _mm256_set1_epi64x(static_cast<long long>(uint64_t{k.red} << 32 | k.green << 16 | k.blue));
    const W constantAlpha = Splat(k.alpha);

    const Pixels8<true> whole{};
    for (; n >= 8; n -= 8) {
        Group<F, kTexelAlpha, Tint, kCount>(at, whole, lane, bits, width, count, constant, constant, constantAlpha);
        at += 32;
        for (size_t i = 0; i < kCount; ++i)
            lane[i] = _mm256_add_epi32(lane[i], stride[i]);
    }
    if (n > 0) {
        const Pixels8<false> part{_mm256_cmpgt_epi32(Splat(static_cast<uint32_t>(n)), order)};
        Group<F, kTexelAlpha, Tint, kCount>(at, part, lane, bits, width, count, constant, constant, constantAlpha);
        at += n * 4;
    }
    const auto moved = static_cast<int32_t>(total);
    for (size_t i = 0; i < kCount; ++i)
        q[i] = Fixed::Add(q[i], Fixed::Mul(step[i], moved));
    spanAt = at;
    spanCount = 0;
}

} // namespace Tandry::PointSpan8

#endif
