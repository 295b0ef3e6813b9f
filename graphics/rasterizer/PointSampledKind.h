// The pixel step of the point-sampled textured routines, with and without the
// texel's own alpha: one texel per pixel, tinted, then written opaque when its
// weight reaches 240 and blended below. Without texel alpha the weight is
// 255 scaled by the tint's alpha; with it, texels of alpha 8 or less are
// skipped before any tint is applied, and the texel alpha replaces the 255.
#pragma once

#include "graphics/rasterizer/ColumnRuns.h"
#include "graphics/rasterizer/FixedPoint.h"
#include "graphics/rasterizer/PointSampledRun.h"
#include "graphics/rasterizer/PointSampledSpan.h"
#include "graphics/rasterizer/TexelFetch.h"
#include "graphics/rasterizer/TextureTint.h"

#include <algorithm>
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
                PrefetchRowsBelow(state.texture, q[kU], q[kU + 1]);
                DrawRuns(at, q, step, n, state, RunsTakeEight(), false);
            }
        }
        DrawRest(at, q, step, n, state);
    }

    // The n pixels of a span with values q that steps along one texture row,
    // drawn by the runs the list holds for its u and step, each as DrawRuns
    // draws it. False, with nothing drawn, where a pixel would read outside
    // the texture or the texels share bytes with the pixels: the span is
    // then DrawSpan's.
    static bool DrawColumnRuns(uint8_t* at, const Values& q, int64_t n, const State& state, const ColumnRuns& runs,
                               bool eight)
        requires(kInterpolants.size() == 2)
    {
        const int32_t v = q[kU + 1];
        if (v < 0)
            return false;
        const int64_t rowStart = int64_t{v >> 16} * int64_t{static_cast<uint32_t>(state.texture.width)};
        if (rowStart + runs.LastColumn(n) >= int64_t{static_cast<uint32_t>(state.texture.count)})
            return false;
        const uint32_t* const row = state.texture.bits + rowStart;
        const int64_t first = runs.FirstColumn();
        if (RunOverlaps<Pixel>(at, row + first, std::max(n, runs.LastColumn(n) - first + 1)))
            return false;
        for (const ColumnRun& run : runs) {
            if (run.pixel >= n)
                break;
            DrawRun(at + run.pixel * int64_t{sizeof(Pixel)}, row + run.column, std::min(run.length, n - run.pixel),
                    state, eight);
        }
        return true;
    }

    // Two spans of one row that meet, a then b, where b reads on along a's
    // runs (the two triangles of an unturned quad, whose values differ at
    // the seam by less than a texel): one span of the list, as drawing each
    // would draw them. False, with nothing drawn, where b reads other texels.
    static bool DrawColumnRunsPair(uint8_t* at, const Values& qa, int64_t na, const Values& qb, const Values& stepB,
                                   int64_t nb, const State& state, const ColumnRuns& runs, bool eight)
        requires(kInterpolants.size() == 2)
    {
        const int32_t v = qa[kU + 1];
        int64_t column = 0;
        if (v < 0 || !StepsAlongRuns(stepB[kU], stepB[kU + 1]) || !runs.OneRun(na, nb, column))
            return false;
        const TexelRun next = TexelRunAt(state.texture, qb[kU], qb[kU + 1], stepB[kU], stepB[kU + 1], nb);
        const int64_t rowStart = int64_t{v >> 16} * int64_t{static_cast<uint32_t>(state.texture.width)};
        return next.length == nb && next.first == rowStart + column &&
               DrawColumnRuns(at, qa, na + nb, state, runs, eight);
    }

    // Two spans of one row that meet, a then b (the two triangles of a
    // quad), with the pixels DrawSpan gives each: where a's last run and
    // b's first read on along one texture row, they are one run, without
    // the partial groups at the seam.
    static void DrawSpanPair(uint8_t* at, Values& qa, const Values& stepA, int64_t na, Values& qb,
                             const Values& stepB, int64_t nb, const State& state)
    {
        if constexpr (kInterpolants.size() == 2) {
            if (StepsAlongRuns(stepA[kU], stepA[kU + 1]) && StepsAlongRuns(stepB[kU], stepB[kU + 1])) {
                const bool eight = RunsTakeEight();
                PrefetchRowsBelow(state.texture, qa[kU], qa[kU + 1]);
                Held held = DrawRuns(at, qa, stepA, na, state, eight, true);
                if (held.run.length > 0) {
                    // at is b's first pixel now, na is 0.
                    const TexelRun next =
                        TexelRunAt(state.texture, qb[kU], qb[kU + 1], stepB[kU], stepB[kU + 1], nb);
                    if (next.length > 0 && next.first == held.run.first + held.run.length &&
                        !RunOverlaps<Pixel>(held.at, state.texture.bits + held.run.first,
                                            held.run.length + next.length)) {
                        held.run.length += next.length;
                        Advance(at, qb, stepB, nb, next.length);
                    }
                    DrawRun(held.at, state.texture.bits + held.run.first, held.run.length, state, eight);
                } else {
                    DrawRest(at, qa, stepA, na, state);
                    at += na * int64_t{sizeof(Pixel)};
                }
                DrawRuns(at, qb, stepB, nb, state, eight, false);
                DrawRest(at, qb, stepB, nb, state);
                return;
            }
        }
        DrawSpan(at, qa, stepA, na, state);
        DrawSpan(at + na * int64_t{sizeof(Pixel)}, qb, stepB, nb, state);
    }

private:
    using Pixel = typename F::Pixel;

    // A run found but not drawn yet, its first pixel at `at`.
    struct Held {
        uint8_t* at = nullptr;
        TexelRun run;
    };

    static void Advance(uint8_t*& at, Values& q, const Values& step, int64_t& n, int64_t pixels)
    {
        at += pixels * int64_t{sizeof(Pixel)};
        n -= pixels;
        const auto moved = static_cast<int32_t>(pixels);
        q[kU] = Fixed::Add(q[kU], Fixed::Mul(step[kU], moved));
        q[kU + 1] = Fixed::Add(q[kU + 1], Fixed::Mul(step[kU + 1], moved));
    }

    static void DrawRun(uint8_t* at, const uint32_t* texels, int64_t length, const State& state, bool eight)
    {
        // A lone pixel (the first of an unmoved image's rows, where the
        // step reads its first texel twice) is the step's own.
        const int64_t drawn =
            length == 1 ? 0 : DrawTexelRun<F, kTexelAlpha, Tint>(at, texels, length, state.constant, eight);
        for (int64_t i = drawn; i < length; ++i)
            Shade(at + i * int64_t{sizeof(Pixel)}, texels[i], state.constant);
    }

    // Draws the runs from the span's first pixel on, moving at, q and n
    // past them, and stops at the first pixel that does not start one.
    // hold: a run that reaches the span's end is passed over but not
    // drawn, and handed back.
    static Held DrawRuns(uint8_t*& at, Values& q, const Values& step, int64_t& n, const State& state, bool eight,
                         bool hold)
    {
        while (n > 0) {
            const TexelRun run = TexelRunAt(state.texture, q[kU], q[kU + 1], step[kU], step[kU + 1], n);
            const uint32_t* texels = state.texture.bits + run.first;
            if (run.length == 0 || RunOverlaps<Pixel>(at, texels, run.length))
                break;
            if (hold && run.length == n) {
                Held held{at, run};
                Advance(at, q, step, n, run.length);
                return held;
            }
            DrawRun(at, texels, run.length, state, eight);
            Advance(at, q, step, n, run.length);
        }
        return {};
    }

    static void DrawRest(uint8_t* at, Values& q, const Values& step, int64_t n, const State& state)
    {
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
            at += sizeof(Pixel);
        }
    }
};

} // namespace Tandry
