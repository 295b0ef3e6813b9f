// The rasterizer's row walk against the edge functions evaluated at every
// pixel centre: random triangles on the 1/256 grid (so that snapping keeps
// them as they are) with sub-pixel corners, corners on centres, horizontal
// and vertical edges, slivers, both windings, inside small and huge
// viewports. Also the rectangle it reports, the attributes it carries, and
// its fixed-point helpers against the formulas they stand for: D3DSnap
// against llround(value * 256) and D3DFloorDivide against the exact floor.
#include "platform/d3d/D3DFloorDivide.h"
#include "platform/d3d/D3DRasterizer.h"
#include "platform/d3d/D3DSnap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

namespace {

using namespace Platform;

__extension__ typedef __int128 Wide;

struct Noise {
    uint64_t state;
    uint64_t Next()
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state ^ (state >> 29);
    }
    int64_t Below(int64_t n) { return static_cast<int64_t>(Next() % uint64_t(n)); }
};

using Pixel = std::pair<int64_t, int64_t>; // row, column

// The pixels whose centre (i, j) lies inside the triangle of corners x, y
// (in 256ths of a pixel), or on a top or left edge: with the corners turned
// so that the inside is the positive side of every edge
// E(i, j) = dx (256 j - py) - dy (256 i - px), a top edge runs to +x on a
// row and a left edge runs up (dy < 0).
std::set<Pixel> Covered(const int64_t (&x)[3], const int64_t (&y)[3], const RECT& viewport)
{
    int64_t px[3] = {x[0], x[1], x[2]};
    int64_t py[3] = {y[0], y[1], y[2]};
    const Wide area = Wide{px[1] - px[0]} * (py[2] - py[0]) - Wide{py[1] - py[0]} * (px[2] - px[0]);
    std::set<Pixel> pixels;
    if (area == 0)
        return pixels;
    if (area < 0) {
        std::swap(px[1], px[2]);
        std::swap(py[1], py[2]);
    }
    const int64_t top = std::max<int64_t>(viewport.top, *std::min_element(py, py + 3) / 256 - 1);
    const int64_t bottom = std::min<int64_t>(viewport.bottom, *std::max_element(py, py + 3) / 256 + 2);
    const int64_t left = std::max<int64_t>(viewport.left, *std::min_element(px, px + 3) / 256 - 1);
    const int64_t right = std::min<int64_t>(viewport.right, *std::max_element(px, px + 3) / 256 + 2);
    for (int64_t j = top; j < bottom; ++j) {
        for (int64_t i = left; i < right; ++i) {
            bool inside = true;
            for (int e = 0; e < 3 && inside; ++e) {
                const int n = (e + 1) % 3;
                const Wide dx = px[n] - px[e];
                const Wide dy = py[n] - py[e];
                const Wide value = dx * (256 * Wide{j} - py[e]) - dy * (256 * Wide{i} - px[e]);
                const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
                inside = value > 0 || (value == 0 && topLeft);
            }
            if (inside)
                pixels.insert({j, i});
        }
    }
    return pixels;
}

D3DRasterVertex At(int64_t x, int64_t y)
{
    D3DRasterVertex v;
    v.x = double(x) / 256.0;
    v.y = double(y) / 256.0;
    return v;
}

// Draws the triangle and checks its spans, pixel by pixel, and its rectangle.
void ExpectRows(const int64_t (&x)[3], const int64_t (&y)[3], const RECT& viewport)
{
    SCOPED_TRACE(testing::Message() << "(" << x[0] << ", " << y[0] << ") (" << x[1] << ", " << y[1] << ") ("
                                    << x[2] << ", " << y[2] << ") in 256ths");
    const D3DRasterizer rasterizer(viewport);
    std::vector<D3DSpan> spans;
    D3DAttributePlane plane;
    RECT bounds{1, 2, 3, 4};
    const bool drawn = rasterizer.Triangle(At(x[0], y[0]), At(x[1], y[1]), At(x[2], y[2]), spans, plane, bounds);
    std::set<Pixel> pixels;
    for (const D3DSpan& span : spans) {
        ASSERT_LT(span.left, span.right);
        for (int32_t i = span.left; i < span.right; ++i)
            ASSERT_TRUE(pixels.insert({span.y, i}).second) << "twice: " << i << "," << span.y;
    }
    const std::set<Pixel> expected = Covered(x, y, viewport);
    ASSERT_EQ(pixels, expected);
    EXPECT_EQ(drawn, !expected.empty());
    if (expected.empty())
        return;
    RECT union_{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const auto& [j, i] : expected) {
        union_.left = std::min<int32_t>(union_.left, int32_t(i));
        union_.right = std::max<int32_t>(union_.right, int32_t(i + 1));
        union_.top = std::min<int32_t>(union_.top, int32_t(j));
        union_.bottom = std::max<int32_t>(union_.bottom, int32_t(j + 1));
    }
    EXPECT_EQ(std::tie(bounds.left, bounds.top, bounds.right, bounds.bottom),
              std::tie(union_.left, union_.top, union_.right, union_.bottom));
}

// Corners inside [left - 0.5, right - 0.5] x [top - 0.5, bottom - 0.5], where
// nothing is clipped, with `near` of them drawn close to the first.
void RandomTriangles(const RECT& viewport, int64_t reach, int count, uint64_t seed)
{
    Noise noise{seed};
    const int64_t x0 = 256 * int64_t{viewport.left} - 128;
    const int64_t y0 = 256 * int64_t{viewport.top} - 128;
    const int64_t width = 256 * (int64_t{viewport.right} - viewport.left) + 1;
    const int64_t height = 256 * (int64_t{viewport.bottom} - viewport.top) + 1;
    for (int t = 0; t < count; ++t) {
        int64_t x[3];
        int64_t y[3];
        x[0] = x0 + noise.Below(width);
        y[0] = y0 + noise.Below(height);
        for (int k = 1; k < 3; ++k) {
            x[k] = std::clamp<int64_t>(x[0] + noise.Below(2 * reach + 1) - reach, x0, x0 + width - 1);
            y[k] = std::clamp<int64_t>(y[0] + noise.Below(2 * reach + 1) - reach, y0, y0 + height - 1);
        }
        switch (noise.Below(8)) {
        case 0: y[1] = y[0]; break;                  // a horizontal edge
        case 1: x[2] = x[1]; break;                  // a vertical edge
        case 2:                                      // corners on pixel centres
            for (int k = 0; k < 3; ++k) {
                x[k] = std::clamp<int64_t>((x[k] + 128) / 256 * 256, x0 + 128, x0 + width - 129);
                y[k] = std::clamp<int64_t>((y[k] + 128) / 256 * 256, y0 + 128, y0 + height - 129);
            }
            break;
        case 3: x[2] = x[0] + 2 * (x[1] - x[0]); y[2] = y[0] + 2 * (y[1] - y[0]) + 1; // a sliver
            x[2] = std::clamp<int64_t>(x[2], x0, x0 + width - 1);
            y[2] = std::clamp<int64_t>(y[2], y0, y0 + height - 1);
            break;
        default: break;
        }
        ExpectRows(x, y, viewport);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

TEST(D3DRasterizerRowsTest, SmallTrianglesCoverTheCentresTheirEdgesHold)
{
    RandomTriangles(RECT{0, 0, 64, 48}, 256 * 20, 4000, 1);
}

TEST(D3DRasterizerRowsTest, LargeAndOffsetViewports)
{
    RandomTriangles(RECT{-40, 13, 90, 77}, 256 * 200, 1500, 2);
    RandomTriangles(RECT{1000, 2000, 1100, 2080}, 256 * 6, 1500, 3);
}

TEST(D3DRasterizerRowsTest, CornersBeyond2To20PixelsTakeTheWideArithmetic)
{
    // A viewport far out on the plane: the snapped corners pass 2^28, where
    // the rows are computed in 128 bits.
    const int32_t far = (1 << 21) + 17;
    RandomTriangles(RECT{far, far, far + 40, far + 30}, 256 * 25, 1500, 4);
}

TEST(D3DRasterizerRowsTest, FixedCases)
{
    const RECT viewport{0, 0, 16, 16};
    struct Case {
        int64_t x[3];
        int64_t y[3];
    };
    const Case cases[] = {
        {{0, 8 * 256, 0}, {0, 8 * 256, 8 * 256}},                    // a diagonal through centres
        {{0, 8 * 256, 8 * 256}, {0, 0, 8 * 256}},                    // its other half
        {{-128, 9 * 256 + 128, -128}, {-128, -128, 9 * 256 + 128}},  // from the viewport's corner
        {{3 * 256, 7 * 256, 5 * 256}, {4 * 256, 4 * 256, 4 * 256 + 1}}, // flat on row 4
        {{3 * 256, 7 * 256, 5 * 256}, {4 * 256, 4 * 256, 4 * 256 - 1}},
        {{256, 256, 3 * 256}, {256, 12 * 256, 12 * 256}},           // a vertical left edge
        {{3 * 256, 3 * 256, 256}, {256, 12 * 256, 12 * 256}},       // a vertical right edge
        {{100, 101, 3800}, {100, 3800, 3801}},                       // a sliver
    };
    for (const Case& c : cases)
        ExpectRows(c.x, c.y, viewport);
}

TEST(D3DRasterizerRowsTest, ThePlaneCarriesOnlyTheChosenAttributes)
{
    D3DRasterVertex v[3];
    const double corners[3][2] = {{-3.2, 1.7}, {20.6, -2.1}, {7.3, 19.9}}; // clipped on three sides
    for (int k = 0; k < 3; ++k) {
        v[k].x = corners[k][0];
        v[k].y = corners[k][1];
        for (int a = 0; a < kD3DAttributes; ++a)
            v[k].attributes[size_t(a)] = 17.0 * k + 3.25 * a + (a == kD3DTexU ? 0.1 : 0.0);
    }
    const RECT viewport{0, 0, 16, 16};
    std::vector<D3DSpan> allSpans;
    D3DAttributePlane all;
    RECT allBounds;
    ASSERT_TRUE(D3DRasterizer(viewport).Triangle(v[0], v[1], v[2], allSpans, all, allBounds));
    for (const uint32_t carried : {kD3DDiffuseAttributes, kD3DDiffuseAttributes | kD3DTextureAttributes,
                                   kD3DSpecularAttributes, uint32_t{0}}) {
        SCOPED_TRACE(carried);
        std::vector<D3DSpan> spans;
        D3DAttributePlane plane;
        RECT bounds;
        ASSERT_TRUE(D3DRasterizer(viewport, carried).Triangle(v[0], v[1], v[2], spans, plane, bounds));
        EXPECT_EQ(spans.size(), allSpans.size());
        EXPECT_EQ(plane.originX, all.originX);
        EXPECT_EQ(plane.originY, all.originY);
        for (int a = 0; a < kD3DAttributes; ++a) {
            const bool kept = (carried >> a) & 1;
            EXPECT_EQ(plane.base[size_t(a)], kept ? all.base[size_t(a)] : 0.0) << a;
            EXPECT_EQ(plane.dx[size_t(a)], kept ? all.dx[size_t(a)] : 0.0) << a;
            EXPECT_EQ(plane.dy[size_t(a)], kept ? all.dy[size_t(a)] : 0.0) << a;
        }
    }
}

TEST(D3DRasterizerRowsTest, SnapRoundsToTheNearest256thWithTiesAwayFromZero)
{
    const double tie = 0.5 / 256.0;
    const double values[] = {0.0, -0.0, tie, -tie, 3 * tie, -3 * tie, tie - 1e-12, -(tie - 1e-12),
                             std::nextafter(tie, 0.0), std::nextafter(-tie, 0.0), 1023.5, -0.5, 511.498046875,
                             511.501953125, 0x1p43 + tie, -0x1p43 - tie, 0x1p44 - tie, -0x1p44 + tie,
                             std::nextafter(0x1p44, 0.0), 0x1p44, -0x1p44, 0x1p50, -0x1p50, 1e-300, -1e-300,
                             std::numeric_limits<double>::denorm_min()};
    for (const double value : values)
        EXPECT_EQ(D3DSnap(value), std::llround(value * 256.0)) << value;

    Noise noise{7};
    for (int i = 0; i < 200000; ++i) {
        const uint64_t bits = noise.Next();
        // Any sign and fraction, exponents from 2^-12 to 2^52 of a 256th.
        const double mantissa = double(bits >> 11) / double(uint64_t{1} << 53);
        const int exponent = int(bits % 65) - 20;
        double value = std::ldexp(1.0 + mantissa, exponent) * ((bits >> 7) & 1 ? -1.0 : 1.0);
        if ((bits >> 8) % 4 == 0) // the ties themselves
            value = (std::floor(value * 256.0) + 0.5) / 256.0;
        ASSERT_EQ(D3DSnap(value), std::llround(value * 256.0)) << value;
    }
}

// floor(n / d) from the exact integer quotient, truncated toward zero and moved down for a negative remainder.
void ExpectFloor(int64_t n, int64_t d)
{
    const Wide truncated = Wide{n} / d;
    const Wide floor = (Wide{n} % d != 0 && n < 0) ? truncated - 1 : truncated;
    const D3DFloorQuotient result = D3DFloorDivide(n, d);
    ASSERT_EQ(Wide{result.quotient}, floor) << n << " / " << d;
    ASSERT_EQ(Wide{result.remainder}, Wide{n} - floor * d) << n << " / " << d;
}

TEST(D3DRasterizerRowsTest, FloorDivideMatchesTheExactFloorOverItsRange)
{
    for (int64_t d = 1; d <= 300; ++d)
        for (int64_t n = -1500; n <= 1500; ++n)
            ExpectFloor(n, d);

    constexpr int64_t kLimit = (int64_t{1} << 62) - 1;
    const int64_t ends[] = {kLimit, -kLimit, kLimit - 1, -kLimit + 1, int64_t{1} << 53, (int64_t{1} << 53) + 1,
                            -(int64_t{1} << 53) - 1, 0, 1, -1};
    for (const int64_t n : ends)
        for (const int64_t d : {int64_t{1}, int64_t{3}, int64_t{255}, int64_t{256}, int64_t{257}, kLimit,
                                kLimit - 1, int64_t{1} << 40, (int64_t{1} << 40) + 1})
            ExpectFloor(n, d);

    // Numerators whose double rounds far from them, over every size of divisor.
    Noise noise{11};
    for (int i = 0; i < 200000; ++i) {
        const int64_t n = static_cast<int64_t>(noise.Next() % (2 * uint64_t(kLimit) + 1)) - kLimit;
        const int shift = int(noise.Next() % 62);
        const int64_t d = static_cast<int64_t>(noise.Next() % (uint64_t{1} << shift)) + 1;
        ExpectFloor(n >> int(noise.Next() % 62), d);
    }
}

} // namespace
