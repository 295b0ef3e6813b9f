// The two triangles of a quad drawn row by row together, with the pixels of
// ScanTriangle run on each in turn. Where a row of the first ends at the
// column the second's begins and the second's values carry on the first's
// walk (same steps, first values one step on from the first's last), the row
// is one span: an untransformed quad's rows are drawn whole, without the
// short pieces on both sides of the diagonal. A kind may also take two
// spans that meet with values that do not carry on in one call. Elsewhere
// each triangle draws its own span, the first's before the second's, so
// pixels both cover end as they would. Rows of the two triangles take turns,
// so a texture that is also the destination must not come here: a texel
// would be read before or after the other triangle writes it.
#pragma once

#include "graphics/rasterizer/ColumnRuns.h"
#include "graphics/rasterizer/FixedPoint.h"
#include "graphics/rasterizer/PointSampledRun.h"
#include "graphics/rasterizer/RasterVertex.h"
#include "graphics/rasterizer/ScanTriangle.h"
#include "graphics/rasterizer/TriangleRows.h"
#include "graphics/types/Rect.h"

#include <cstddef>
#include <cstdint>

namespace Tandry {

template <class Kind>
void ScanQuad(const RasterVertex* first, const RasterVertex* second, void* destination, int32_t pitch,
              const typename Kind::State& state, const Rect& clip)
{
    using Rows = TriangleRows<Kind>;
    using Values = typename Rows::Values;
    if (clip.width <= 0 || clip.height <= 0)
        return;
    Rows a(first, clip);
    Rows b(second, clip);
    // Copies, for the reasons ScanTriangle gives.
    const Values stepA = a.Gradient();
    const Values stepB = b.Gradient();
    const bool sameSteps = stepA == stepB;
    const typename Kind::State local = state;
    const int64_t rowStep = Kind::Format::RowStep(pitch);
    auto* const base = static_cast<uint8_t*>(destination);
    typename Rows::Span spanA;
    typename Rows::Span spanB;
    const auto draw = [&](typename Rows::Span& span, const Values& step) {
        DrawRowSpan<Kind>(base, rowStep, span.row, span.first, span.last - span.first, span.q, step, local);
    };
    // The first triangle's spans of an unturned quad start with the same u
    // on every row and stay on one texture row: their runs are found once.
    [[maybe_unused]] ColumnRuns runs;
    [[maybe_unused]] const bool eight = RunsTakeEight();
    constexpr bool kColumnRuns =
        requires(uint8_t* at, Values& q) { Kind::DrawColumnRuns(at, q, int64_t{}, local, runs, eight); };
    // Whether the list holds the runs of a's span from its first pixel to last.
    const auto runsOf = [&](const typename Rows::Span& span, int64_t last) {
        constexpr size_t kU = Kind::kU;
        const int64_t n = last - span.first;
        return stepA[kU + 1] == 0 && (runs.Covers(span.q[kU], stepA[kU], n) || runs.Find(span.q[kU], stepA[kU], n));
    };
    const auto rowAt = [&](const typename Rows::Span& span) {
        return base + span.row * rowStep + span.first * int64_t{sizeof(typename Kind::Format::Pixel)};
    };
    const auto drawFirst = [&](typename Rows::Span& span, int64_t last) {
        if constexpr (kColumnRuns) {
            if (runsOf(span, last) && Kind::DrawColumnRuns(rowAt(span), span.q, last - span.first, local, runs, eight))
                return;
        }
        DrawRowSpan<Kind>(base, rowStep, span.row, span.first, last - span.first, span.q, stepA, local);
    };
    while (!a.Done() || !b.Done()) {
        // Rows only one triangle has left, or reaches first, are its alone.
        if (b.Done() || (!a.Done() && a.Row() < b.Row())) {
            if (a.Next(spanA))
                drawFirst(spanA, spanA.last);
            continue;
        }
        if (a.Done() || b.Row() < a.Row()) {
            if (b.Next(spanB))
                draw(spanB, stepB);
            continue;
        }
        const bool drawsA = a.Next(spanA);
        const bool drawsB = b.Next(spanB);
        if (drawsA && drawsB && sameSteps && spanA.last == spanB.first) {
            const auto length = static_cast<int32_t>(spanA.last - spanA.first);
            bool carriesOn = true;
            for (size_t i = 0; i < spanA.q.size(); ++i)
                carriesOn = carriesOn && Fixed::Add(spanA.q[i], Fixed::Mul(stepA[i], length)) == spanB.q[i];
            if (carriesOn) {
                drawFirst(spanA, spanB.last);
                continue;
            }
        }
        if constexpr (kColumnRuns) {
            // Where b does not read on along a's runs, a still takes them.
            if (drawsA && drawsB && spanA.last == spanB.first && runsOf(spanA, spanB.last)) {
                if (!Kind::DrawColumnRunsPair(rowAt(spanA), spanA.q, spanA.last - spanA.first, spanB.q, stepB,
                                              spanB.last - spanB.first, local, runs, eight)) {
                    drawFirst(spanA, spanA.last);
                    draw(spanB, stepB);
                }
                continue;
            }
        }
        // A kind that can carry a row across the seam where the values do
        // not carry on draws both spans in one call.
        if constexpr (requires(uint8_t* at, Values& q) {
                          Kind::DrawSpanPair(at, q, stepA, int64_t{}, q, stepB, int64_t{}, local);
                      }) {
            if (drawsA && drawsB && spanA.last == spanB.first) {
                using Pixel = typename Kind::Format::Pixel;
                uint8_t* at = base + spanA.row * rowStep + spanA.first * int64_t{sizeof(Pixel)};
                Kind::DrawSpanPair(at, spanA.q, stepA, spanA.last - spanA.first, spanB.q, stepB,
                                   spanB.last - spanB.first, local);
                continue;
            }
        }
        if (drawsA)
            drawFirst(spanA, spanA.last);
        if (drawsB)
            draw(spanB, stepB);
    }
}

} // namespace Tandry
