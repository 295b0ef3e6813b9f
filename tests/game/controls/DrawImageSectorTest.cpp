// A circular sector of a picture of four coloured quadrants, drawn into
// black: which quadrants show tells where the fan reached, and a destination
// that records the triangles shows what DrawTriangleTex was handed.
#include "game/controls/DrawImageSector.h"

#include "game/controls/ImageSectorFan.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using Tandry::TriVertex;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSize = 64;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kTopLeft = 0xFFFF0000u;
constexpr uint32_t kTopRight = 0xFF00FF00u;
constexpr uint32_t kBottomLeft = 0xFF0000FFu;
constexpr uint32_t kBottomRight = 0xFFFFFF00u;

void Fill(Tandry::MemoryImage& image, uint32_t (*colour)(int x, int y))
{
    image.Create(kSize, kSize);
    uint32_t* bits = image.GetBits();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            bits[y * kSize + x] = colour(x, y);
    image.MarkBitsChanged();
}

uint32_t Quadrants(int x, int y)
{
    if (y < kSize / 2)
        return x < kSize / 2 ? kTopLeft : kTopRight;
    return x < kSize / 2 ? kBottomLeft : kBottomRight;
}

// The triangle rasteriser leaves a triangle's right and bottom edges to
// whatever is drawn beside it: the last column and row of the rectangle
// stay black even for the whole picture.
constexpr int kCovered = kSize - 1;

// Which quadrants a drawing shows, each wholly or not at all; -1 marks a
// quadrant that is partly drawn (or drawn in a wrong colour).
std::array<int, 4> QuadrantsShown(Tandry::MemoryImage& target)
{
    std::array<int, 4> shown{};
    for (int q = 0; q < 4; ++q) {
        const int left = (q % 2) * kSize / 2;
        const int top = (q / 2) * kSize / 2;
        int drawn = 0;
        int black = 0;
        int all = 0;
        for (int y = top; y < std::min(top + kSize / 2, kCovered); ++y)
            for (int x = left; x < std::min(left + kSize / 2, kCovered); ++x) {
                ++all;
                const uint32_t pixel = target.GetBits()[y * kSize + x];
                if (pixel == Quadrants(x, y))
                    ++drawn;
                else if (pixel == kBlack)
                    ++black;
            }
        shown[static_cast<size_t>(q)] = drawn == all ? 1 : black == all ? 0 : -1;
    }
    return shown;
}

std::array<int, 4> DrawSector(float from, float to)
{
    Tandry::MemoryImage picture;
    Fill(picture, Quadrants);
    Tandry::MemoryImage target;
    Fill(target, [](int, int) { return kBlack; });
    Tandry::Graphics g(&target);
    const Tandry::Rect whole(0, 0, kSize, kSize);
    Tandry::DrawImageSector(&g, &picture, from, to, 0.0f, whole, whole);
    return QuadrantsShown(target);
}

struct SectorCase {
    const char* what;
    float from;
    float to;
    // Top-left, top-right, bottom-left, bottom-right: 1 whole, 0 none, 2 either.
    std::array<int, 4> shown;
};

TEST(DrawImageSector, DrawsExactlyThePictureInsideTheSector)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const SectorCase cases[] = {
        {"top to left: the top-left quadrant", 0.0f, kPi / 2, {1, 0, 0, 0}},
        {"bottom to right: the bottom-right quadrant", kPi, 3 * kPi / 2, {0, 0, 0, 1}},
        {"right to top: the top-right quadrant", 3 * kPi / 2, 2 * kPi, {0, 1, 0, 0}},
        {"three quarters from the top", 0.0f, 3 * kPi / 2, {1, 0, 1, 1}},
        {"a full turn", 0.0f, 2 * kPi, {1, 1, 1, 1}},
        {"more than a turn", -5.0f, 9.0f, {1, 1, 1, 1}},
        // Far from 0 the float angles are a little off: a sliver either
        // side may show (2: either way).
        {"shifted by whole turns", 4 * kPi + kPi - 0.02f, 4 * kPi + 3 * kPi / 2 + 0.02f, {0, 2, 2, 1}},
        {"negative, shifted by a turn", -kPi, -kPi / 2, {0, 0, 0, 1}},
        {"across 2π: right, top, left", 3 * kPi / 2, 5 * kPi / 2, {1, 1, 0, 0}},
        {"empty", 1.0f, 1.0f, {0, 0, 0, 0}},
        {"reversed", 2.0f, 1.0f, {0, 0, 0, 0}},
        {"NaN start", kNaN, 1.0f, {0, 0, 0, 0}},
        {"NaN end", 0.0f, kNaN, {0, 0, 0, 0}},
        {"infinite end", 0.0f, kInf, {0, 0, 0, 0}},
        {"huge and far apart", -1e30f, 1e30f, {1, 1, 1, 1}},
        {"huge and equal", 1e30f, 1e30f, {0, 0, 0, 0}},
    };
    for (const SectorCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::array<int, 4> drawn = DrawSector(c.from, c.to);
        for (size_t q = 0; q < 4; ++q) {
            if (c.shown[q] != 2) {
                EXPECT_EQ(drawn[q], c.shown[q]) << "quadrant " << q;
            }
        }
    }
}

// A destination that keeps the triangles it is asked to draw.
class RecordingImage : public Tandry::MemoryImage {
public:
    void BltTrianglesTex(Tandry::Image* /*src*/, const TriVertex (*triangles)[3], int count,
                         const Tandry::Rect& /*clipRect*/, const Tandry::Color& /*color*/, int /*drawMode*/,
                         float /*tx*/, float /*ty*/, bool /*linear*/) override
    {
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < 3; ++k)
                vertices.push_back(triangles[i][k]);
    }
    std::vector<TriVertex> vertices;
};

std::vector<TriVertex> Recorded(float from, float to, float rotation, const Tandry::Rect& dest)
{
    Tandry::MemoryImage picture;
    Fill(picture, Quadrants);
    RecordingImage target;
    target.Create(200, 200);
    Tandry::Graphics g(&target);
    Tandry::DrawImageSector(&g, &picture, from, to, rotation, Tandry::Rect(0, 0, kSize, kSize), dest);
    return target.vertices;
}

TEST(DrawImageSector, ARotationTurnsThePositionsAboutTheCentreAndKeepsTheTexture)
{
    const Tandry::Rect dest(20, 40, 64, 32);
    const float centreX = 52.0f;
    const float centreY = 56.0f;
    const float rotation = kPi / 2;
    const std::vector<TriVertex> plain = Recorded(0.3f, 2.5f, 0.0f, dest);
    const std::vector<TriVertex> turned = Recorded(0.3f + rotation, 2.5f + rotation, rotation, dest);
    ASSERT_FALSE(plain.empty());
    ASSERT_EQ(turned.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(i);
        // A quarter turn counter-clockwise on the screen: right goes up, up goes left.
        const float dx = plain[i].x - centreX;
        const float dy = plain[i].y - centreY;
        EXPECT_NEAR(turned[i].x, centreX + dy, 1e-3f);
        EXPECT_NEAR(turned[i].y, centreY - dx, 1e-3f);
        // The angles went through the rotation and back: equal to float rounding.
        EXPECT_NEAR(turned[i].u, plain[i].u, 1e-6f);
        EXPECT_NEAR(turned[i].v, plain[i].v, 1e-6f);
    }
}

TEST(DrawImageSector, TheFanMeetsTheOctantPointsOfTheRectangle)
{
    // One triangle per octant of a whole turn, from the centre to the edge
    // points of that octant, in order: top middle, top-left corner, left
    // middle and on round to the top-right corner.
    const Tandry::Rect dest(10, 20, 40, 20);
    const Tandry::ImageSectorFan fan(80, 40, 0.0, 2.0 * std::numbers::pi, 0.0, Tandry::Rect(40, 0, 40, 40), dest);
    ASSERT_EQ(fan.count, 8);
    const float points[9][2] = {{30, 20}, {10, 20}, {10, 30}, {10, 40}, {30, 40},
                                {50, 40}, {50, 30}, {50, 20}, {30, 20}};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(fan.triangles[k][0].x, 30.0f, 1e-4f);
        EXPECT_NEAR(fan.triangles[k][0].y, 30.0f, 1e-4f);
        EXPECT_NEAR(fan.triangles[k][1].x, points[k][0], 1e-4f);
        EXPECT_NEAR(fan.triangles[k][1].y, points[k][1], 1e-4f);
        EXPECT_NEAR(fan.triangles[k][2].x, points[k + 1][0], 1e-4f);
        EXPECT_NEAR(fan.triangles[k][2].y, points[k + 1][1], 1e-4f);
        // The same points of the source rectangle, as fractions of the picture.
        EXPECT_NEAR(fan.triangles[k][1].u, (40.0f + (points[k][0] - 10.0f) * 2.0f * 40.0f / 40.0f / 2.0f) / 80.0f,
                    1e-5f);
        EXPECT_NEAR(fan.triangles[k][1].v, (points[k][1] - 20.0f) * 2.0f / 40.0f, 1e-5f);
    }
}

TEST(DrawImageSector, AnAngleInsideAnOctantMeetsTheEdgeWhereItsRayDoes)
{
    // A square: the ray at angle a from the top, counter-clockwise, meets the
    // top edge at x = centre − half × tan(a) for a below π/4, and the left
    // edge at y = centre − half × tan(π/2 − a) above it.
    const Tandry::Rect dest(0, 0, 100, 100);
    const double angles[] = {0.2, 0.6, 1.1, 1.4};
    for (double a : angles) {
        SCOPED_TRACE(a);
        const Tandry::ImageSectorFan fan(100, 100, a, a + 0.01, 0.0, dest, dest);
        ASSERT_EQ(fan.count, 1);
        const TriVertex& start = fan.triangles[0][1];
        if (a < std::numbers::pi / 4) {
            EXPECT_NEAR(start.x, 50.0 - 50.0 * std::tan(a), 1e-3);
            EXPECT_NEAR(start.y, 0.0, 1e-3);
        } else {
            EXPECT_NEAR(start.x, 0.0, 1e-3);
            EXPECT_NEAR(start.y, 50.0 - 50.0 * std::tan(std::numbers::pi / 2 - a), 1e-3);
        }
    }
}

} // namespace
