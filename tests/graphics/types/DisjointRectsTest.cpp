// Rectangles made disjoint: over random sets, none of the results overlap,
// there are at most as many as asked, and every pixel of every input lies in
// one of them; empty inputs go and parts that merely touch stay apart.
#include "graphics/types/DisjointRects.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Tandry::Rect;

bool Overlap(const Rect& a, const Rect& b)
{
    const Rect both = Rect::Intersection(a, b);
    return both.width > 0 && both.height > 0;
}

TEST(DisjointRectsTest, RandomSetsBecomeFewDisjointPartsThatCoverEveryPixel)
{
    constexpr int kSize = 120;
    std::mt19937 random(20261214);
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        std::vector<Rect> input(static_cast<size_t>(between(0, 25)));
        for (Rect& r : input)
            r = Rect(between(-10, kSize), between(-10, kSize), between(-3, 40), between(-3, 40));
        const size_t most = static_cast<size_t>(between(1, 8));
        std::vector<Rect> parts = input;
        Tandry::MakeDisjoint(&parts, most);
        ASSERT_LE(parts.size(), most) << "round " << round;
        for (size_t i = 0; i < parts.size(); ++i) {
            ASSERT_GT(parts[i].width, 0);
            ASSERT_GT(parts[i].height, 0);
            for (size_t j = i + 1; j < parts.size(); ++j)
                ASSERT_FALSE(Overlap(parts[i], parts[j])) << "round " << round << ": parts " << i << " and " << j;
        }
        for (const Rect& r : input) {
            for (int y = r.y; y < r.y + r.height; ++y) {
                for (int x = r.x; x < r.x + r.width; ++x) {
                    int covering = 0;
                    for (const Rect& part : parts)
                        covering += part.Contains(x, y) ? 1 : 0;
                    ASSERT_EQ(covering, 1) << "round " << round << ": pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(DisjointRectsTest, TouchingPartsStayApartAndEmptyOnesGo)
{
    std::vector<Rect> parts{Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), Rect(5, 5, 0, 3), Rect(40, 40, 3, -1)};
    Tandry::MakeDisjoint(&parts, 6);
    EXPECT_EQ(parts, (std::vector<Rect>{Rect(0, 0, 10, 10), Rect(10, 0, 10, 10)}));
    // Past the most, the pair whose union adds the least becomes one.
    parts = {Rect(0, 0, 10, 10), Rect(12, 0, 10, 10), Rect(100, 100, 5, 5)};
    Tandry::MakeDisjoint(&parts, 2);
    EXPECT_EQ(parts, (std::vector<Rect>{Rect(0, 0, 22, 10), Rect(100, 100, 5, 5)}));
}

} // namespace
