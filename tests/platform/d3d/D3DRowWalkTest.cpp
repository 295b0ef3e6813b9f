// The rasterizer's row walk where its shortcuts could go wrong, against the
// edge functions evaluated at every pixel centre (written here from the fill
// rule, not from the rasterizer): the middle corner on a row, just above and
// just below it, where the walk hands a side from one edge to the next; thin
// slivers whose rows skip; and triangles reaching far past the viewport, whose
// clipped corners are rounded, compared wherever a centre lies clear of the
// edges. Each covered pixel must come once, and the rectangle must hold them.
#include "platform/d3d/D3DRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

using namespace Platform;

__extension__ typedef __int128 Wide;

// Integers in [low, high] from a fixed seed, the same on every run.
class Draws {
public:
    explicit Draws(uint64_t seed) : mEngine(seed) {}
    int64_t Between(int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t>(low, high)(mEngine); }
    int64_t Below(int64_t n) { return Between(0, n - 1); }

private:
    std::mt19937_64 mEngine;
};

using Pixel = std::pair<int64_t, int64_t>; // row, column

// A centre's place against a triangle given in 256ths of a pixel.
enum class Side { Inside, Outside, Near };

// The three edge functions E(i, j) = dx (256 j - py) - dy (256 i - px) of the
// triangle turned so that its inside is positive. A centre on an edge counts
// as inside on a top edge (dy == 0, dx > 0) or a left one (dy < 0). With
// `margin` > 0, a centre closer to an edge than margin / 256 pixel is Near.
Side Classify(const Wide (&x)[3], const Wide (&y)[3], int64_t i, int64_t j, double margin)
{
    Wide px[3] = {x[0], x[1], x[2]};
    Wide py[3] = {y[0], y[1], y[2]};
    const Wide area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    if (area == 0)
        return Side::Outside;
    if (area < 0) {
        std::swap(px[1], px[2]);
        std::swap(py[1], py[2]);
    }
    bool near = false;
    for (int e = 0; e < 3; ++e) {
        const int n = (e + 1) % 3;
        const Wide dx = px[n] - px[e];
        const Wide dy = py[n] - py[e];
        const Wide value = dx * (256 * Wide{j} - py[e]) - dy * (256 * Wide{i} - px[e]);
        const double length = std::hypot(double(dx), double(dy));
        if (margin > 0.0 && std::fabs(double(value)) <= margin * length) {
            near = true;
            continue;
        }
        const bool topLeft = dy < 0 || (dy == 0 && dx > 0);
        if (!(value > 0 || (value == 0 && topLeft)))
            return Side::Outside;
    }
    return near ? Side::Near : Side::Inside;
}

D3DRasterVertex At(double x, double y)
{
    D3DRasterVertex v;
    v.x = x;
    v.y = y;
    return v;
}

struct Drawn {
    bool drawn = false;
    std::set<Pixel> pixels;
    RECT bounds{};
};

// The pixels of the triangle, with no pixel twice and no empty span.
Drawn Draw(const RECT& viewport, const D3DRasterVertex& a, const D3DRasterVertex& b, const D3DRasterVertex& c)
{
    std::vector<D3DSpan> spans;
    D3DAttributePlane plane;
    Drawn result;
    result.drawn = D3DRasterizer(viewport).Triangle(a, b, c, spans, plane, result.bounds);
    for (const D3DSpan& span : spans) {
        EXPECT_LT(span.left, span.right) << "row " << span.y;
        for (int32_t i = span.left; i < span.right; ++i)
            EXPECT_TRUE(result.pixels.insert({span.y, i}).second) << "twice: " << i << "," << span.y;
    }
    return result;
}

// The smallest rectangle holding the pixels, or an empty one.
std::tuple<int64_t, int64_t, int64_t, int64_t> Hull(const std::set<Pixel>& pixels)
{
    if (pixels.empty())
        return {0, 0, 0, 0};
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (const auto& [j, i] : pixels) {
        left = std::min(left, i);
        right = std::max(right, i + 1);
        top = std::min(top, j);
        bottom = std::max(bottom, j + 1);
    }
    return {left, top, right, bottom};
}

// A triangle on the 1/256 grid inside the viewport's outer half pixels, where
// snapping and clipping change nothing: the exact set of centres.
void ExpectExact(const RECT& viewport, const int64_t (&x)[3], const int64_t (&y)[3])
{
    SCOPED_TRACE(testing::Message() << "(" << x[0] << ", " << y[0] << ") (" << x[1] << ", " << y[1] << ") ("
                                    << x[2] << ", " << y[2] << ") in 256ths");
    const Drawn drawn = Draw(viewport, At(double(x[0]) / 256, double(y[0]) / 256),
                             At(double(x[1]) / 256, double(y[1]) / 256), At(double(x[2]) / 256, double(y[2]) / 256));
    const Wide wx[3] = {x[0], x[1], x[2]};
    const Wide wy[3] = {y[0], y[1], y[2]};
    std::set<Pixel> expected;
    for (int64_t j = viewport.top; j < viewport.bottom; ++j)
        for (int64_t i = viewport.left; i < viewport.right; ++i)
            if (Classify(wx, wy, i, j, 0.0) == Side::Inside)
                expected.insert({j, i});
    ASSERT_EQ(drawn.pixels, expected);
    EXPECT_EQ(drawn.drawn, !expected.empty());
    if (!expected.empty()) {
        EXPECT_EQ(std::make_tuple(int64_t{drawn.bounds.left}, int64_t{drawn.bounds.top}, int64_t{drawn.bounds.right},
                                  int64_t{drawn.bounds.bottom}),
                  Hull(expected));
    }
}

TEST(D3DRowWalkTest, TheMiddleCornerOnARowAndBesideIt)
{
    // The corner where one side passes from one edge to the next lies on a
    // row of centres, or a 256th above or below it, on either side of the
    // triangle, in both windings; its column on, beside or between centres.
    const RECT viewport{0, 0, 40, 40};
    Draws noise(21);
    for (int t = 0; t < 6000; ++t) {
        const int64_t row = noise.Between(2, 37);
        const int64_t middleY = 256 * row + noise.Between(-1, 1);
        const int64_t middleX = noise.Below(4) == 0 ? 256 * noise.Between(1, 38) : noise.Between(0, 256 * 39);
        const int64_t topY = noise.Between(-128, middleY - 1);
        const int64_t bottomY = noise.Between(middleY + 1, 256 * 40 - 128);
        int64_t x[3] = {noise.Between(-128, 256 * 40 - 128), middleX, noise.Between(-128, 256 * 40 - 128)};
        int64_t y[3] = {topY, middleY, bottomY};
        if (noise.Below(2) == 0) { // the other winding
            std::swap(x[0], x[2]);
            std::swap(y[0], y[2]);
        }
        ExpectExact(viewport, x, y);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

TEST(D3DRowWalkTest, SliversWhoseRowsSkip)
{
    // Long thin triangles cover a centre on some rows and none on the rows
    // between: the rectangle comes from the rows that hold pixels.
    const RECT viewport{0, 0, 64, 64};
    Draws noise(22);
    for (int t = 0; t < 4000; ++t) {
        const int64_t x0 = noise.Between(-128, 256 * 64 - 128);
        const int64_t y0 = noise.Between(-128, 256 * 64 - 128);
        const int64_t x1 = noise.Between(-128, 256 * 64 - 128);
        const int64_t y1 = noise.Between(-128, 256 * 64 - 128);
        // The third corner a few 256ths off the line through the first two.
        const int64_t x2 = std::clamp<int64_t>((x0 + x1) / 2 + noise.Between(-6, 6), -128, 256 * 64 - 128);
        const int64_t y2 = std::clamp<int64_t>((y0 + y1) / 2 + noise.Between(-6, 6), -128, 256 * 64 - 128);
        const int64_t x[3] = {x0, x1, x2};
        const int64_t y[3] = {y0, y1, y2};
        ExpectExact(viewport, x, y);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

TEST(D3DRowWalkTest, TrianglesAroundAPointShareTheirEdgesPixelForPixel)
{
    // A fan of triangles around a centre covers every centre of its polygon
    // once: the shared edges give each of their centres to one side only,
    // whichever way the walk splits each triangle's rows.
    const RECT viewport{0, 0, 48, 48};
    Draws noise(24);
    for (int t = 0; t < 300; ++t) {
        const int64_t cx = noise.Between(256 * 12, 256 * 36);
        const int64_t cy = noise.Between(256 * 12, 256 * 36);
        const int corners = int(noise.Between(4, 9)); // each triangle turns less than half a circle
        std::vector<std::pair<int64_t, int64_t>> ring;
        for (int k = 0; k < corners; ++k) {
            // Increasing angles with a random radius: a star-shaped polygon, convex or not.
            const double turn = k + 0.25 + 0.5 * double(noise.Below(1000)) / 1000.0;
            const double angle = turn * 2.0 * std::numbers::pi / corners;
            const double radius = double(noise.Between(256 * 2, 256 * 11));
            ring.emplace_back(cx + std::llround(radius * std::cos(angle)), cy + std::llround(radius * std::sin(angle)));
        }
        std::map<Pixel, int> seen;
        for (int k = 0; k < corners; ++k) {
            const auto [x1, y1] = ring[size_t(k)];
            const auto [x2, y2] = ring[size_t((k + 1) % corners)];
            const Drawn drawn = Draw(viewport, At(double(cx) / 256, double(cy) / 256),
                                     At(double(x1) / 256, double(y1) / 256), At(double(x2) / 256, double(y2) / 256));
            for (const Pixel& pixel : drawn.pixels)
                ++seen[pixel];
        }
        // Each centre of the star lies in exactly one of its triangles, or on
        // shared edges that the fill rule hands to exactly one.
        for (int64_t j = viewport.top; j < viewport.bottom; ++j) {
            for (int64_t i = viewport.left; i < viewport.right; ++i) {
                int inside = 0;
                for (int k = 0; k < corners; ++k) {
                    const auto [x1, y1] = ring[size_t(k)];
                    const auto [x2, y2] = ring[size_t((k + 1) % corners)];
                    const Wide wx[3] = {cx, x1, x2};
                    const Wide wy[3] = {cy, y1, y2};
                    inside += Classify(wx, wy, i, j, 0.0) == Side::Inside;
                }
                const auto found = seen.find({j, i});
                ASSERT_EQ(found == seen.end() ? 0 : found->second, inside) << i << "," << j << " of fan " << t;
                ASSERT_LE(inside, 1) << i << "," << j << " of fan " << t;
            }
        }
    }
}

TEST(D3DRowWalkTest, TrianglesReachingFarPastTheViewport)
{
    // Corners up to 2^19 pixels out, clipped in floating point and snapped
    // again: every centre farther than 2/256 pixel from the original edges
    // has the original triangle's answer, and the cut pieces cover no pixel
    // twice and none outside the viewport.
    const RECT viewports[] = {{0, 0, 48, 32}, {-20, 7, 30, 40}};
    Draws noise(23);
    for (const RECT& viewport : viewports) {
        for (int t = 0; t < 1500; ++t) {
            int64_t x[3];
            int64_t y[3];
            const int64_t reach = int64_t{256} << noise.Between(4, 19);
            for (int k = 0; k < 3; ++k) {
                x[k] = 256 * int64_t{viewport.left} + noise.Between(-reach, reach);
                y[k] = 256 * int64_t{viewport.top} + noise.Between(-reach, reach);
            }
            SCOPED_TRACE(testing::Message() << "(" << x[0] << ", " << y[0] << ") (" << x[1] << ", " << y[1]
                                            << ") (" << x[2] << ", " << y[2] << ") in 256ths");
            const Drawn drawn = Draw(viewport, At(double(x[0]) / 256, double(y[0]) / 256),
                                     At(double(x[1]) / 256, double(y[1]) / 256),
                                     At(double(x[2]) / 256, double(y[2]) / 256));
            const Wide wx[3] = {x[0], x[1], x[2]};
            const Wide wy[3] = {y[0], y[1], y[2]};
            for (const auto& [j, i] : drawn.pixels) {
                ASSERT_TRUE(i >= viewport.left && i < viewport.right && j >= viewport.top && j < viewport.bottom)
                    << i << "," << j;
                ASSERT_NE(Classify(wx, wy, i, j, 2.0), Side::Outside) << i << "," << j;
            }
            for (int64_t j = viewport.top; j < viewport.bottom; ++j)
                for (int64_t i = viewport.left; i < viewport.right; ++i)
                    if (Classify(wx, wy, i, j, 2.0) == Side::Inside) {
                        ASSERT_TRUE(drawn.pixels.count({j, i})) << "missing " << i << "," << j;
                    }
            if (!drawn.pixels.empty()) {
                EXPECT_EQ(std::make_tuple(int64_t{drawn.bounds.left}, int64_t{drawn.bounds.top},
                                          int64_t{drawn.bounds.right}, int64_t{drawn.bounds.bottom}),
                          Hull(drawn.pixels));
            }
            EXPECT_EQ(drawn.drawn, !drawn.pixels.empty());
        }
    }
}

TEST(D3DRowWalkTest, NonFiniteAndHugeCornersDrawNothingOrTheClippedPart)
{
    const RECT viewport{0, 0, 16, 16};
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double bad : {nan, inf, -inf}) {
        for (int k = 0; k < 3; ++k) {
            D3DRasterVertex v[3] = {At(1, 1), At(12, 2), At(5, 14)};
            (k % 2 == 0 ? v[k].x : v[k].y) = bad;
            const Drawn drawn = Draw(viewport, v[0], v[1], v[2]);
            EXPECT_FALSE(drawn.drawn) << bad << " at " << k;
            EXPECT_TRUE(drawn.pixels.empty());
        }
    }
    // A triangle whose corners lie 1e30 out on three sides covers the whole viewport.
    const Drawn all = Draw(viewport, At(-1e30, -1e30), At(1e30, -1e30), At(0, 1e30));
    EXPECT_TRUE(all.drawn);
    EXPECT_EQ(all.pixels.size(), 16u * 16u);
    EXPECT_EQ(std::make_tuple(all.bounds.left, all.bounds.top, all.bounds.right, all.bounds.bottom),
              std::make_tuple(0, 0, 16, 16));
}

} // namespace
