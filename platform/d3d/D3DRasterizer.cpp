#include "platform/d3d/D3DRasterizer.h"

#include "platform/d3d/D3DFloorDivide.h"
#include "platform/d3d/D3DRectUnion.h"
#include "platform/d3d/D3DSnap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Platform {
namespace {

// Products of snapped coordinates of a large target pass 64 bits; the edge
// set-up runs once per row, so it computes in 128 bits.
__extension__ typedef __int128 Wide;

constexpr int kMaxPolygon = 16;

// Two doubles in one register; lane by lane, the operations round as scalar ones do.
typedef double Pair __attribute__((vector_size(16)));

struct Polygon {
    std::array<D3DRasterVertex, kMaxPolygon> vertices;
    int count = 0;
};

bool Finite(const D3DRasterVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The attributes of `carried` (bit k for attribute k); the others stay 0.
D3DRasterVertex Lerp(const D3DRasterVertex& from, const D3DRasterVertex& to, double t, uint32_t carried)
{
    D3DRasterVertex v;
    v.x = from.x + t * (to.x - from.x);
    v.y = from.y + t * (to.y - from.y);
    for (int k = 0; k < kD3DAttributes; ++k)
        if (carried & (1u << k))
            v.attributes[k] = from.attributes[k] + t * (to.attributes[k] - from.attributes[k]);
    return v;
}

// Where the edge crosses x (axis 0) or y (axis 1) = limit. The two ends are
// taken in a fixed order, so that the triangles on both sides of an edge get
// the very same point.
D3DRasterVertex Crossing(const D3DRasterVertex& a, const D3DRasterVertex& b, int axis, double limit, uint32_t carried)
{
    const bool swap = a.x > b.x || (a.x == b.x && a.y > b.y);
    const D3DRasterVertex& from = swap ? b : a;
    const D3DRasterVertex& to = swap ? a : b;
    const double start = axis == 0 ? from.x : from.y;
    const double end = axis == 0 ? to.x : to.y;
    D3DRasterVertex v = Lerp(from, to, (limit - start) / (end - start), carried);
    (axis == 0 ? v.x : v.y) = limit;
    return v;
}

// Keeps the part with sign * (coordinate - limit) >= 0.
void ClipPolygon(const Polygon& in, Polygon& out, int axis, double limit, double sign, uint32_t carried)
{
    out.count = 0;
    if (in.count < 3)
        return;
    const auto inside = [&](const D3DRasterVertex& v) { return sign * ((axis == 0 ? v.x : v.y) - limit) >= 0.0; };
    for (int i = 0; i < in.count; ++i) {
        const D3DRasterVertex& a = in.vertices[(i + in.count - 1) % in.count];
        const D3DRasterVertex& b = in.vertices[i];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        if (aIn != bIn && out.count < kMaxPolygon)
            out.vertices[out.count++] = Crossing(a, b, axis, limit, carried);
        if (bIn && out.count < kMaxPolygon)
            out.vertices[out.count++] = b;
    }
}

Wide FloorDiv(Wide n, Wide d) // d > 0
{
    const Wide q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// FloorDiv where both fit 64 bits: a 128-bit division is a library call.
int64_t FloorDiv64(int64_t n, int64_t d) // d > 0
{
    const int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

Wide CeilDiv(Wide n, Wide d) // d > 0
{
    const Wide q = n / d;
    return (n % d != 0 && n > 0) ? q + 1 : q;
}

// n1 / d1 < n2 / d2 with positive denominators.
bool Less(Wide n1, Wide d1, Wide n2, Wide d2) { return n1 * d2 < n2 * d1; }

struct Edge {
    int64_t px, py, dx, dy;
    int64_t bias; // 0 on a top or left edge, which owns the centres on it
};

// An edge's bound on the columns, floor(constant / (256 |dy|)) for an edge
// crossing the rows: the last covered column of an edge with dy > 0, minus
// the first of one with dy < 0. It keeps the quotient and the remainder and
// adds their row-to-row changes, with no division.
struct EdgeStep {
    int64_t quotient, remainder, divisor, quotientStep, remainderStep;

    static EdgeStep At(const Edge& edge, int64_t row)
    {
        const int64_t constant = edge.dx * (256 * row - edge.py) + edge.dy * edge.px - edge.bias;
        const int64_t divisor = 256 * std::llabs(edge.dy);
        const D3DFloorQuotient start = D3DFloorDivide(constant, divisor);
        const D3DFloorQuotient step = D3DFloorDivide(256 * edge.dx, divisor);
        return EdgeStep{start.quotient, start.remainder, divisor, step.quotient, step.remainder};
    }
    void Next()
    {
        // Without a branch: whether the remainder wraps follows the edge's
        // slope row by row, which no predictor learns. The subtraction's
        // borrow both picks the remainder and corrects the quotient.
        const auto stepped = static_cast<uint64_t>(remainder + remainderStep);
        uint64_t wrapped;
        const bool below = __builtin_sub_overflow(stepped, static_cast<uint64_t>(divisor), &wrapped);
        remainder = static_cast<int64_t>(below ? stepped : wrapped);
        quotient += quotientStep + 1 - int64_t{below};
    }
};

// Where the walk writes its spans, and the columns they reach so far.
struct RowSink {
    D3DSpan* out;
    int64_t left;
    int64_t right;
};

// The rows from `firstRow` to `lastRow` between the edge `high` on the right
// and `low` on the left, with both in registers; they come back stepped to
// the row after `lastRow`. With kClamp the columns are held to the
// viewport's; without, the corners lie inside it. Each edge's bound moves one
// way over the rows, so the columns the spans reach are those of the first
// and the last span written.
template <bool kClamp>
void WalkRows(EdgeStep& highEdge, EdgeStep& lowEdge, int64_t firstRow, int64_t lastRow, int64_t viewLeft,
              int64_t viewRight, RowSink& sink)
{
    EdgeStep high = highEdge;
    EdgeStep low = lowEdge;
    // In a local: the spans' stores might alias the sink.
    D3DSpan* const start = sink.out;
    D3DSpan* out = start;
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        const int64_t right = kClamp ? std::min(viewRight, high.quotient) : high.quotient;
        const int64_t left = kClamp ? std::max(viewLeft, -low.quotient) : -low.quotient;
        high.Next();
        low.Next();
        if (left <= right)
            *out++ = D3DSpan{static_cast<int32_t>(row), static_cast<int32_t>(left), static_cast<int32_t>(right + 1)};
    }
    highEdge = high;
    lowEdge = low;
    if (out != start) {
        sink.left = std::min({sink.left, int64_t{start->left}, int64_t{(out - 1)->left}});
        sink.right = std::max({sink.right, int64_t{start->right}, int64_t{(out - 1)->right}});
    }
    sink.out = out;
}

// Two edges on one side meet at the corner between the top and the bottom
// one; the other side has one edge from the top to the bottom. Above that
// corner's y the upper edge alone bounds the side: the lower one's line,
// which meets it only at the corner, lies beyond the triangle there by at
// least one unit of the edge function, more than the fill rule's bias. Below
// it the lower edge alone bounds it, so each row steps two edges, not three.
// On the corner's own y both lines pass through the corner and the two edges
// run the same way, with the same bias: either bounds that row alike.
template <bool kTwoHighs, bool kClamp>
void WalkSplitRows(const Edge& single, const Edge& upper, const Edge& lower, int64_t mid, int64_t firstRow,
                   int64_t lastRow, int64_t viewLeft, int64_t viewRight, RowSink& sink)
{
    const auto walk = [&](EdgeStep& pair, EdgeStep& other, int64_t from, int64_t to) {
        if constexpr (kTwoHighs)
            WalkRows<kClamp>(pair, other, from, to, viewLeft, viewRight, sink);
        else
            WalkRows<kClamp>(other, pair, from, to, viewLeft, viewRight, sink);
    };
    // The last row the upper edge bounds.
    const int64_t upperLast = std::min(lastRow, FloorDiv64(mid, 256));
    EdgeStep other = EdgeStep::At(single, firstRow);
    int64_t row = firstRow;
    if (row <= upperLast) {
        EdgeStep top = EdgeStep::At(upper, row);
        walk(top, other, row, upperLast);
        row = upperLast + 1;
    }
    if (row <= lastRow) {
        EdgeStep bottom = EdgeStep::At(lower, row);
        walk(bottom, other, row, lastRow);
    }
}

// The rows of a triangle whose snapped corners lie under 2^28 in magnitude,
// where every product stays under 2^60. A horizontal edge only limits the
// rows. The edges crossing the rows have both signs of dy, as the three sum
// to 0: two on one side and one on the other, or one each beside a
// horizontal edge (two horizontal edges would make the area 0).
template <bool kClamp>
void CoverRows(const Edge (&edges)[3], int64_t firstRow, int64_t lastRow, const RECT& viewport,
               std::vector<D3DSpan>& spans, RECT& bounds)
{
    for (const Edge& edge : edges) {
        if (edge.dy != 0)
            continue;
        if (edge.dx > 0) // covered when dx (256 row - py) - bias >= 0: 256 row >= py + bias
            firstRow = std::max(firstRow, -FloorDiv64(-(edge.py + edge.bias), 256));
        else // covered when 256 row - py <= -bias
            lastRow = std::min(lastRow, FloorDiv64(edge.py - edge.bias, 256));
    }
    if (firstRow > lastRow)
        return;
    const Edge* highs[3];
    const Edge* lows[3];
    int highCount = 0;
    int lowCount = 0;
    for (const Edge& edge : edges) {
        if (edge.dy > 0)
            highs[highCount++] = &edge;
        else if (edge.dy < 0)
            lows[lowCount++] = &edge;
    }
    // Room for every row first, written through a pointer: the vector's ends
    // stay out of the walk.
    const int64_t viewLeft = viewport.left;
    const int64_t viewRight = viewport.right - 1;
    const size_t before = spans.size();
    spans.resize(before + size_t(lastRow - firstRow + 1));
    D3DSpan* const first = spans.data() + before;
    RowSink sink{first, INT64_MAX, INT64_MIN};
    if (highCount == 2 && lowCount == 1) {
        // A right edge runs down from (px, py): the upper one starts higher.
        const bool firstUpper = highs[0]->py < highs[1]->py;
        const Edge& upper = *highs[firstUpper ? 0 : 1];
        const Edge& lower = *highs[firstUpper ? 1 : 0];
        WalkSplitRows<true, kClamp>(*lows[0], upper, lower, lower.py, firstRow, lastRow, viewLeft, viewRight, sink);
    } else if (highCount == 1 && lowCount == 2) {
        // A left edge runs up from (px, py): the upper one ends higher.
        const bool firstUpper = lows[0]->py + lows[0]->dy < lows[1]->py + lows[1]->dy;
        const Edge& upper = *lows[firstUpper ? 0 : 1];
        const Edge& lower = *lows[firstUpper ? 1 : 0];
        WalkSplitRows<false, kClamp>(*highs[0], upper, lower, upper.py, firstRow, lastRow, viewLeft, viewRight, sink);
    } else if (highCount == 1 && lowCount == 1) {
        EdgeStep high = EdgeStep::At(*highs[0], firstRow);
        EdgeStep low = EdgeStep::At(*lows[0], firstRow);
        WalkRows<kClamp>(high, low, firstRow, lastRow, viewLeft, viewRight, sink);
    }
    // Rows run down, so the first and the last span give the height.
    if (sink.out != first)
        bounds = D3DRectUnion(bounds, RECT{static_cast<int32_t>(sink.left), first->y, static_cast<int32_t>(sink.right),
                                           (sink.out - 1)->y + 1});
    spans.resize(size_t(sink.out - spans.data()));
}

} // namespace

double D3DRasterizer::Winding(const D3DRasterVertex& a, const D3DRasterVertex& b, const D3DRasterVertex& c)
{
    const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return std::isfinite(area) ? area : 0.0;
}

bool D3DRasterizer::Triangle(const D3DRasterVertex& a, const D3DRasterVertex& b, const D3DRasterVertex& c,
                             std::vector<D3DSpan>& spans, D3DAttributePlane& plane, RECT& bounds) const
{
    if (!Finite(a) || !Finite(b) || !Finite(c))
        return false;
    // Pixel centres lie on integers, so clipping at the half pixels outside the
    // viewport's outer centres cuts through no centre.
    const double left = mViewport.left - 0.5;
    const double top = mViewport.top - 0.5;
    const double right = mViewport.right - 0.5;
    const double bottom = mViewport.bottom - 0.5;
    const auto within = [&](const D3DRasterVertex& v) {
        return v.x >= left && v.x <= right && v.y >= top && v.y <= bottom;
    };
    // Most triangles lie inside: they are their own polygon, with no copy and
    // no polygon to clear.
    if (within(a) && within(b) && within(c)) {
        const D3DRasterVertex* const vertices[3] = {&a, &b, &c};
        return CoverPolygon(vertices, 3, spans, plane, bounds);
    }
    Polygon polygon;
    polygon.vertices[0] = a;
    polygon.vertices[1] = b;
    polygon.vertices[2] = c;
    polygon.count = 3;
    Polygon other;
    ClipPolygon(polygon, other, 0, left, 1.0, mAttributes);
    ClipPolygon(other, polygon, 1, top, 1.0, mAttributes);
    ClipPolygon(polygon, other, 0, right, -1.0, mAttributes);
    ClipPolygon(other, polygon, 1, bottom, -1.0, mAttributes);
    const D3DRasterVertex* vertices[kMaxPolygon];
    for (int i = 0; i < polygon.count; ++i)
        vertices[i] = &polygon.vertices[i];
    return CoverPolygon(vertices, polygon.count, spans, plane, bounds);
}

bool D3DRasterizer::CoverPolygon(const D3DRasterVertex* const* vertices, int count, std::vector<D3DSpan>& spans,
                                 D3DAttributePlane& plane, RECT& bounds) const
{
    if (count < 3)
        return false;

    // One plane for the whole polygon, from its widest fan triangle, so that no
    // sliver's rounding bends the attributes.
    int widest = 1;
    double widestArea = 0.0;
    for (int i = 1; i + 1 < count; ++i) {
        const double area = std::fabs(Winding(*vertices[0], *vertices[i], *vertices[i + 1]));
        if (area > widestArea) {
            widestArea = area;
            widest = i;
        }
    }
    if (!(widestArea > 0.0))
        return false;
    const D3DRasterVertex& p0 = *vertices[0];
    const D3DRasterVertex& p1 = *vertices[widest];
    const D3DRasterVertex& p2 = *vertices[widest + 1];
    const double ex1 = p1.x - p0.x;
    const double ey1 = p1.y - p0.y;
    const double ex2 = p2.x - p0.x;
    const double ey2 = p2.y - p0.y;
    const double det = ex1 * ey2 - ex2 * ey1;
    plane.originX = p0.x;
    plane.originY = p0.y;
    // Both slopes of an attribute in one pair: each lane computes
    // (d1 ey2 - d2 ey1) / det and (d2 ex1 - d1 ex2) / det with the scalar
    // operations' rounding, and one division serves the two.
    const Pair across = {ey2, ex1};
    const Pair down = {ey1, ex2};
    const Pair dets = {det, det};
    for (int k = 0; k < kD3DAttributes; ++k) {
        if (!(mAttributes & (1u << k))) {
            plane.base[k] = plane.dx[k] = plane.dy[k] = 0.0;
            continue;
        }
        const double d1 = p1.attributes[k] - p0.attributes[k];
        const double d2 = p2.attributes[k] - p0.attributes[k];
        const Pair first = {d1, d2};
        const Pair second = {d2, d1};
        const Pair slopes = (first * across - second * down) / dets;
        plane.base[k] = p0.attributes[k];
        plane.dx[k] = slopes[0];
        plane.dy[k] = slopes[1];
    }

    const size_t before = spans.size();
    bounds = RECT{};
    for (int i = 1; i + 1 < count; ++i)
        CoverSnapped(*vertices[0], *vertices[i], *vertices[i + 1], spans, bounds);
    return spans.size() > before;
}

void D3DRasterizer::CoverSnapped(const D3DRasterVertex& a, const D3DRasterVertex& b, const D3DRasterVertex& c,
                                 std::vector<D3DSpan>& spans, RECT& bounds) const
{
    int64_t x[3] = {D3DSnap(a.x), D3DSnap(b.x), D3DSnap(c.x)};
    int64_t y[3] = {D3DSnap(a.y), D3DSnap(b.y), D3DSnap(c.y)};
    const Wide area = Wide{x[1] - x[0]} * (y[2] - y[0]) - Wide{y[1] - y[0]} * (x[2] - x[0]);
    if (area == 0)
        return;
    if (area < 0) { // make the inside the positive side of every edge
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }
    Edge edges[3];
    for (int e = 0; e < 3; ++e) {
        const int n = (e + 1) % 3;
        Edge& edge = edges[e];
        edge.px = x[e];
        edge.py = y[e];
        edge.dx = x[n] - x[e];
        edge.dy = y[n] - y[e];
        const bool topLeft = (edge.dy == 0 && edge.dx > 0) || edge.dy < 0;
        edge.bias = topLeft ? 0 : 1;
    }
    const int64_t minY = std::min({y[0], y[1], y[2]});
    const int64_t maxY = std::max({y[0], y[1], y[2]});
    const int64_t firstRow = std::max<int64_t>(static_cast<int64_t>(CeilDiv(minY, 256)), mViewport.top);
    const int64_t lastRow = std::min<int64_t>(static_cast<int64_t>(FloorDiv(maxY, 256)), mViewport.bottom - 1);
    if (firstRow > lastRow)
        return;
    // Inside a target of up to 2^20 pixels a side every product below stays
    // under 2^60, so the rows step in 64 bits: each edge keeps the quotient and
    // remainder of its bound and adds the row-to-row change, with no division.
    constexpr int64_t kSmall = int64_t{1} << 28;
    bool small = true;
    for (int k = 0; k < 3; ++k)
        small = small && std::llabs(x[k]) < kSmall && std::llabs(y[k]) < kSmall;
    if (small) {
        // A corner on the viewport's outer half pixels bounds its columns
        // already; only a triangle reaching past them needs the columns held.
        const int64_t leftmost = std::min({x[0], x[1], x[2]});
        const int64_t rightmost = std::max({x[0], x[1], x[2]});
        if (leftmost >= 256 * int64_t{mViewport.left} - 128 && rightmost <= 256 * int64_t{mViewport.right} - 128)
            CoverRows<false>(edges, firstRow, lastRow, mViewport, spans, bounds);
        else
            CoverRows<true>(edges, firstRow, lastRow, mViewport, spans, bounds);
        return;
    }
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        Wide low = mViewport.left;
        Wide high = mViewport.right - 1;
        for (const Edge& edge : edges) {
            // Covered when dx * (256 row - py) - dy * (256 i - px) - bias >= 0.
            const Wide constant = Wide{edge.dx} * (256 * row - edge.py) + Wide{edge.dy} * edge.px - edge.bias;
            if (edge.dy == 0) {
                if (constant < 0)
                    high = low - 1;
            } else if (edge.dy > 0) {
                high = std::min(high, FloorDiv(constant, Wide{256} * edge.dy));
            } else {
                low = std::max(low, CeilDiv(-constant, Wide{-256} * edge.dy));
            }
        }
        if (low <= high) {
            const D3DSpan span{static_cast<int32_t>(row), static_cast<int32_t>(low), static_cast<int32_t>(high + 1)};
            spans.push_back(span);
            bounds = D3DRectUnion(bounds, RECT{span.left, span.y, span.right, span.y + 1});
        }
    }
}

void D3DRasterizer::Segment(const D3DRasterVertex& a, const D3DRasterVertex& b,
                            std::vector<D3DLinePixel>& pixels) const
{
    if (!Finite(a) || !Finite(b))
        return;
    // Cut to a box two pixels wider than the viewport: a cut end lies far
    // enough outside that no drawable diamond holds it.
    const double box[4] = {mViewport.left - 2.0, mViewport.top - 2.0, mViewport.right + 1.0, mViewport.bottom + 1.0};
    double t0 = 0.0;
    double t1 = 1.0;
    const double dxd = b.x - a.x;
    const double dyd = b.y - a.y;
    const double p[4] = {-dxd, -dyd, dxd, dyd};
    const double q[4] = {a.x - box[0], a.y - box[1], box[2] - a.x, box[3] - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
    }
    if (!(t0 < t1))
        return;
    // Only the positions of the cut ends count: the pixels take their
    // attributes from `a` and `b`.
    const D3DRasterVertex start = t0 > 0.0 ? Lerp(a, b, t0, 0) : a;
    const D3DRasterVertex end = t1 < 1.0 ? Lerp(a, b, t1, 0) : b;
    const int64_t x0 = D3DSnap(start.x);
    const int64_t y0 = D3DSnap(start.y);
    const int64_t x1 = D3DSnap(end.x);
    const int64_t y1 = D3DSnap(end.y);
    const int64_t dx = x1 - x0;
    const int64_t dy = y1 - y0;
    if (dx == 0 && dy == 0)
        return;

    const auto covered = [&](int64_t i, int64_t j) {
        const int64_t cx = 256 * i;
        const int64_t cy = 256 * j;
        // The end inside the diamond: the segment does not leave it.
        if (std::llabs(x1 - cx) + std::llabs(y1 - cy) < 128)
            return false;
        // Parameters t in [0, 1] with s * (P(t) - C) < 128 for the four sign pairs s.
        Wide lowN = 0, lowD = 1, highN = 1, highD = 1;
        for (const int sx : {1, -1}) {
            for (const int sy : {1, -1}) {
                const Wide pk = Wide{sx} * (x0 - cx) + Wide{sy} * (y0 - cy);
                const Wide qk = Wide{sx} * dx + Wide{sy} * dy;
                if (qk == 0) {
                    if (pk >= 128)
                        return false;
                } else if (qk > 0) {
                    if (Less(128 - pk, qk, highN, highD)) {
                        highN = 128 - pk;
                        highD = qk;
                    }
                } else if (Less(lowN, lowD, pk - 128, -qk)) {
                    lowN = pk - 128;
                    lowD = -qk;
                }
            }
        }
        return Less(lowN, lowD, highN, highD);
    };
    const double length2 = double(dx) * double(dx) + double(dy) * double(dy);
    const auto emit = [&](int64_t i, int64_t j) {
        if (i < mViewport.left || i >= mViewport.right || j < mViewport.top || j >= mViewport.bottom ||
            !covered(i, j))
            return;
        const double along = (double(256 * i - x0) * double(dx) + double(256 * j - y0) * double(dy)) / length2;
        // Back to the parameter of the segment as given.
        const double t = t0 + std::clamp(along, 0.0, 1.0) * (t1 - t0);
        pixels.push_back({static_cast<int32_t>(i), static_cast<int32_t>(j), t});
    };
    // Along the major axis, each step meets the diamonds of at most a few pixels across it.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t from = xMajor ? std::min(x0, x1) : std::min(y0, y1);
    const int64_t to = xMajor ? std::max(x0, x1) : std::max(y0, y1);
    const int64_t lowLimit = xMajor ? mViewport.left : mViewport.top;
    const int64_t highLimit = xMajor ? mViewport.right - 1 : mViewport.bottom - 1;
    const int64_t first = std::max<int64_t>(static_cast<int64_t>(FloorDiv(from - 128, 256)), lowLimit);
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(CeilDiv(to + 128, 256)), highLimit);
    for (int64_t major = first; major <= last; ++major) {
        const double m = 256.0 * double(major);
        const double minor = xMajor ? double(y0) + (m - double(x0)) * double(dy) / double(dx)
                                    : double(x0) + (m - double(y0)) * double(dx) / double(dy);
        const int64_t centre = static_cast<int64_t>(std::floor(minor / 256.0));
        for (int64_t k = centre - 1; k <= centre + 2; ++k) {
            if (xMajor)
                emit(major, k);
            else
                emit(k, major);
        }
    }
}

bool D3DRasterizer::Point(const D3DRasterVertex& a, int32_t& x, int32_t& y) const
{
    if (!Finite(a))
        return false;
    const double px = std::floor(a.x + 0.5);
    const double py = std::floor(a.y + 0.5);
    if (px < mViewport.left || px >= mViewport.right || py < mViewport.top || py >= mViewport.bottom)
        return false;
    x = static_cast<int32_t>(px);
    y = static_cast<int32_t>(py);
    return true;
}

} // namespace Platform
