// The pixel step of the point-sampled textured routines, with and without the
// texel's own alpha: one texel per pixel, tinted, then written opaque when its
// weight reaches 240 and blended below. Without texel alpha the weight is
// 255 scaled by the tint's alpha; with it, texels of alpha 8 or less are
// skipped before any tint is applied, and the texel alpha replaces the 255.
#pragma once

#include "graphics/rasterizer/FixedPoint.h"
#include "graphics/rasterizer/PointSampledRun.h"
#include "graphics/rasterizer/PointSampledSpan.h"
#include "graphics/rasterizer/TexelFetch.h"
#include "graphics/rasterizer/TextureTint.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Tandry {

template <class F, bool kTexelAlpha, class Tint>
struct PointSampledKind {
    using Format = F;
    static constexpr auto kInterpolants = Tint::kInterpolants;
    static constexpr size_t kU = kInterpolants.size() - 2;
    using Values = std::array<int32_t, kInterpolants.size()>;
    using State = TexturedState<Tint>;

    static void BeginSpan(Values&) {}

    static void Step(uint8_t* at, const Values& q, const State& state)
    {
        TintFactors k;
        if constexpr (Tint::kTints)
            k = Tint::At(q, state.constant);
        Shade(at, FetchTexel(state.texture, q[kU], q[kU + 1]), k);
    }

    // One pixel from its texel t and the tint's factors k.
    [[gnu::always_inline]] static void Shade(uint8_t* at, uint32_t t, [[maybe_unused]] const TintFactors& k)
    {
        uint32_t coverage = 255;
        if constexpr (kTexelAlpha) {
            coverage = t >> 24;
            if (coverage <= 8)
                return;
        }
        uint32_t r = (t >> 16) & 0xFF;
        uint32_t g = (t >> 8) & 0xFF;
        uint32_t b = t & 0xFF;
        uint32_t w = coverage;
        if constexpr (Tint::kTints) {
            r = ((r * k.red) >> 8) & Tint::kMask;
            g = ((g * k.green) >> 8) & Tint::kMask;
            b = ((b * k.blue) >> 8) & Tint::kMask;
            w = (k.alpha * coverage) >> 8;
        }
        // Opaque from 240: a 0x8888 pixel gets alpha 255 whatever the weight.
        if (w >= 240) {
            F::Store(at, F::Pack(r, g, b));
            return;
        }
        F::Store(at, F::Blend(F::Load(at), (r * w) >> 8, (g * w) >> 8, (b * w) >> 8, w));
    }

    // Runs of consecutive texels first, read straight from the texture;
    // what is left, the kinds that can blend take four pixels at a time
    // where the lanes can hold the call's values, and the rest one by one.
    static void DrawSpan(uint8_t* at, Values& q, const Values& step, int64_t n, const State& state)
    {
        // Where the tint is the same at every pixel, runs of consecutive
        // texels are runs of pixels.
        if constexpr (kInterpolants.size() == 2) {
            if (StepsAlongRuns(step[kU], step[kU + 1])) {
                const bool eight = RunsTakeEight();
                PrefetchRowsBelow(state.texture, q[kU], q[kU + 1]);
                while (n > 0) {
                    const TexelRun run = TexelRunAt(state.texture, q[kU], q[kU + 1], step[kU], step[kU + 1], n);
                    const uint32_t* texels = state.texture.bits + run.first;
                    if (run.length == 0 || RunOverlaps<typename F::Pixel>(at, texels, run.length))
                        break;
                    // A lone pixel (the first of an unmoved image's rows,
                    // where the step reads its first texel twice) is the
                    // step's own.
                    const int64_t drawn =
                        run.length == 1 ? 0
                                        : DrawTexelRun<F, kTexelAlpha, Tint>(at, texels, run.length, state.constant,
                                                                             eight);
                    for (int64_t i = drawn; i < run.length; ++i)
                        Shade(at + i * int64_t{sizeof(typename F::Pixel)}, texels[i], state.constant);
                    at += run.length * int64_t{sizeof(typename F::Pixel)};
                    n -= run.length;
                    const auto moved = static_cast<int32_t>(run.length);
                    q[kU] = Fixed::Add(q[kU], Fixed::Mul(step[kU], moved));
                    q[kU + 1] = Fixed::Add(q[kU + 1], Fixed::Mul(step[kU + 1], moved));
                }
            }
        }
#if defined(__SSE2__)
        if constexpr (kTexelAlpha || Tint::kTints) {
            if (Span4::Fits(state))
                Span4::PointSampled<F, kTexelAlpha, Tint>(at, q, step, n, state);
        }
#endif
        for (; n > 0; --n) {
            Step(at, q, state);
            for (size_t i = 0; i < q.size(); ++i)
                q[i] = Fixed::Add(q[i], step[i]);
            at += sizeof(typename F::Pixel);
        }
    }
};

} // namespace Tandry
