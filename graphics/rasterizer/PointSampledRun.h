// Spans of the point-sampled routines that read one texel after another: an
// image drawn unscaled and unturned, wherever it lands, steps about one
// texel per pixel along a texture row, and on most of its rows the pixel
// step's own arithmetic reads a run of consecutive texels. Such a span is
// read straight from the texel array, four or eight texels to a load, with
// each pixel drawn exactly as the step draws it.
#pragma once

#include "graphics/rasterizer/PixelFormats.h"
#include "graphics/rasterizer/PointSampledSpan.h"
#include "graphics/rasterizer/RasterTexture.h"
#include "graphics/rasterizer/TextureTint.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && defined(__SSE2__)
#include "graphics/rasterizer/PointSampledRunAvx2.h"
#define TANDRY_POINT_SAMPLED_RUN_AVX2
#endif

#include <cstdint>

namespace Tandry {

// Whether a span stepping du and dv per pixel is worth reading as runs:
// the column's lag behind the pixel and the row change at most once in 32
// pixels (an image drawn unscaled steps 65535 or 65536 and 0).
inline bool StepsAlongRuns(int32_t du, int32_t dv)
{
    return du >= 65536 - 2048 && du <= 65536 + 2048 && dv >= -2048 && dv <= 2048;
}

// Pixels 0 to length - 1 of a span read texels first to first + length - 1.
struct TexelRun {
    int64_t first = 0;
    int64_t length = 0;
};

// How many pixels from the first on keep the floor of a 16.16 value whose
// fraction starts at `fraction` and moves by `slope` per pixel, at most n.
inline int64_t PixelsOnFloor(int32_t fraction, int32_t slope, int64_t n)
{
    // Fraction and slope are below 65536, so 32-bit division does; none is
    // needed where the first step already leaves the floor.
    uint32_t room;
    uint32_t by;
    if (slope < 0) {
        room = static_cast<uint32_t>(fraction);
        by = static_cast<uint32_t>(-slope);
    } else if (slope > 0) {
        room = 65535 - static_cast<uint32_t>(fraction);
        by = static_cast<uint32_t>(slope);
    } else {
        return n;
    }
    const int64_t kept = room < by ? 1 : int64_t{room / by} + 1;
    return kept < n ? kept : n;
}

// The run from the first of n pixels on: the pixels that the pixel step
// (u and v walked by du and dv with wrap-around, column and row their high
// halves read unsigned, the row-major index kept below count) has read
// consecutive texels inside the texture. length 0 when the first pixel's
// read is not of that kind. du and dv must be steps StepsAlongRuns takes.
inline TexelRun TexelRunAt(const RasterTexture& texture, int32_t u, int32_t v, int32_t du, int32_t dv, int64_t n)
{
    if (n <= 0 || u < 0 || v < 0)
        return {};
    // column(i) - i and row(i) are floors of linear functions of i, so
    // monotonic: when they are equal at both ends of the span they are
    // equal all along it; else each keeps its first value while the
    // fraction it floors stays in [0, 1).
    int64_t length = n;
    int64_t last = n - 1;
    int64_t uLast = u + last * du;
    int64_t vLast = v + last * dv;
    if ((uLast >> 16) - (u >> 16) != last || (vLast >> 16) != (v >> 16)) {
        length = PixelsOnFloor(u & 0xFFFF, du - 65536, n);
        length = PixelsOnFloor(v & 0xFFFF, dv, length);
        last = length - 1;
        uLast = u + last * du;
        vLast = v + last * dv;
    }
    // With both ends in [0, 2^31) every value between is there too, so the
    // wrap-around walk is the plain one.
    if (uLast > INT32_MAX || vLast > INT32_MAX || vLast < 0)
        return {};
    const int64_t first = int64_t{v >> 16} * int64_t{static_cast<uint32_t>(texture.width)} + (u >> 16);
    if (first + last >= int64_t{static_cast<uint32_t>(texture.count)})
        return {};
    return {first, length};
}

// Asks for the texels two rows below the span's first to be fetched: the
// next rows' spans start there, each on a line not read yet, and a sprite
// row is drawn in less time than the memory takes to answer. Only a hint;
// nothing is read.
inline void PrefetchRowsBelow(const RasterTexture& texture, int32_t u, int32_t v)
{
    const uint64_t row = (static_cast<uint32_t>(v) >> 16) + 2;
    const uint64_t index = row * static_cast<uint32_t>(texture.width) + (static_cast<uint32_t>(u) >> 16);
    if (index < static_cast<uint32_t>(texture.count))
        __builtin_prefetch(texture.bits + index);
}

// Whether n pixels at `at` share a byte with n texels at `texels`: drawing
// an image into itself, the step reads each texel after the pixels before
// it are written, which loads of several texels would not.
template <class Pixel>
bool RunOverlaps(const uint8_t* at, const uint32_t* texels, int64_t n)
{
    const auto pixels = reinterpret_cast<uintptr_t>(at);
    const auto source = reinterpret_cast<uintptr_t>(texels);
    const auto count = static_cast<uintptr_t>(n);
    return pixels < source + count * sizeof(uint32_t) && source < pixels + count * sizeof(Pixel);
}

// Whether the runs may take eight pixels at a time: the processor has AVX2.
inline bool RunsTakeEight()
{
#if defined(TANDRY_POINT_SAMPLED_RUN_AVX2)
    return Span8::HasAvx2();
#else
    return false;
#endif
}

// Draws a run of n pixels from their texels and the call's tint as the
// kind's step would, pixel after pixel, and returns how many it drew from
// the first on; the step draws the rest (all of them where the lanes cannot
// hold the tint; else at most three that it draws cheaply).
// eight: whether to take eight pixels at a time where the format allows
// (RunsTakeEight; tests ask for either).
template <class F, bool kTexelAlpha, class Tint>
int64_t DrawTexelRun(uint8_t* at, const uint32_t* texels, int64_t n, [[maybe_unused]] const TintFactors& k,
                     [[maybe_unused]] bool eight)
{
    using Pixel = typename F::Pixel;
    constexpr bool kWide = sizeof(Pixel) == 4;
    int64_t i = 0;
    // Untinted opaque texels on a 32-bit format: each pixel is its texel
    // with the alpha byte set.
    if constexpr (!kTexelAlpha && !Tint::kTints && kWide) {
#if defined(TANDRY_POINT_SAMPLED_RUN_AVX2)
        if (eight)
            i = Span8::OpaqueTexelRun(at, texels, n);
#endif
#if defined(__SSE2__)
        for (; i + 4 <= n; i += 4) {
            const Span4::V texel = _mm_loadu_si128(reinterpret_cast<const Span4::V*>(texels + i));
            _mm_storeu_si128(reinterpret_cast<Span4::V*>(at + i * 4), _mm_or_si128(texel, Span4::Splat(0xFF000000)));
        }
#endif
        for (; i < n; ++i)
            F::Store(at + i * 4, texels[i] | 0xFF000000u);
        return n;
    }
#if defined(__SSE2__)
    if constexpr (Tint::kTints) {
        if (k.alpha >= 256 || k.red >= 256 || k.green >= 256 || k.blue >= 256)
            return 0;
    }
#if defined(TANDRY_POINT_SAMPLED_RUN_AVX2)
    if constexpr (kTexelAlpha && !Tint::kTints && kWide) {
        if (eight)
            i = Span8::AlphaTexelRun<F>(at, texels, n);
    }
#endif
    const Span4::V fa = Span4::Splat(k.alpha);
    const Span4::V fr = Span4::Splat(k.red);
    const Span4::V fg = Span4::Splat(k.green);
    const Span4::V fb = Span4::Splat(k.blue);
    for (; i + 4 <= n; i += 4)
        Span4::DrawTexels<F, kTexelAlpha, Tint::kTints>(at + i * int64_t{sizeof(Pixel)},
                                                        _mm_loadu_si128(reinterpret_cast<const Span4::V*>(texels + i)),
                                                        fa, fr, fg, fb);
    if (i == n)
        return n;
    const auto rest = static_cast<size_t>(n - i);
    const uint32_t* const tail = texels + i;
    // A tail of untinted texels that are each skipped or stored whole costs
    // the step little; it is left to the step.
    if constexpr (kTexelAlpha && !Tint::kTints) {
        bool blends = false;
        for (size_t lane = 0; lane < rest; ++lane)
            blends = blends || ((tail[lane] >> 24) - 9 < 231);
        if (!blends)
            return i;
    }
    // The last one to three pixels as a group of four drawn on a copy:
    // lanes past the run take a clear texel over an opaque pixel (which
    // keeps the 0x8888 blend off its division; on 16 bits it is 0), and
    // only the run's pixels go back. The group is put together in a
    // register: a load of several small stores would wait for them.
    const auto texelAt = [&](size_t lane) { return static_cast<int>(lane < rest ? tail[lane] : 0u); };
    const Span4::V texel = _mm_set_epi32(0, texelAt(2), texelAt(1), texelAt(0));
    uint8_t* const to = at + i * int64_t{sizeof(Pixel)};
    constexpr auto kOpaque = static_cast<Pixel>(0xFF000000u);
    const auto under = [&](size_t lane) { return lane < rest ? F::Load(to + lane * sizeof(Pixel)) : kOpaque; };
    alignas(16) Pixel pixels[16 / sizeof(Pixel)];
    if constexpr (kWide)
        _mm_store_si128(reinterpret_cast<Span4::V*>(pixels),
                        _mm_set_epi32(static_cast<int>(kOpaque), static_cast<int>(under(2)),
                                      static_cast<int>(under(1)), static_cast<int>(under(0))));
    else
        _mm_storel_epi64(reinterpret_cast<Span4::V*>(pixels),
                         _mm_set_epi16(0, 0, 0, 0, 0, static_cast<short>(under(2)), static_cast<short>(under(1)),
                                       static_cast<short>(under(0))));
    Span4::DrawTexels<F, kTexelAlpha, Tint::kTints>(reinterpret_cast<uint8_t*>(pixels), texel, fa, fr, fg, fb);
    for (size_t lane = 0; lane < rest; ++lane)
        F::Store(to + lane * sizeof(Pixel), pixels[lane]);
    return n;
#else
    return 0;
#endif
}

} // namespace Tandry
