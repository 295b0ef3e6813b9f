// The dump's thumbnails: which source pixel each cell shows.
#include "app/ImageDumpThumbnail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

std::vector<uint32_t> Numbered(int width, int height)
{
    // Each pixel holds its own index, so a cell's value names the pixel it sampled. One marker
    // word past the end shows up if a read overruns.
    std::vector<uint32_t> bits(static_cast<size_t>(width) * height + 1);
    for (size_t i = 0; i + 1 < bits.size(); ++i)
        bits[i] = static_cast<uint32_t>(i);
    bits.back() = 0x4BEEFADE;
    return bits;
}

// Cell i of 64 shows source index floor(floor((i + 0.5) * size) / 64).
int64_t Expected(int i, int size)
{
    // For size 200, cell 0 gives floor(100 / 64) = 1 and cell 63 gives floor(12700 / 64) = 198.
    // For size 1, every cell gives 0.
    const double scaled = std::floor((i + 0.5) * size);
    return static_cast<int64_t>(std::floor(scaled / 64.0));
}

TEST(ImageDumpThumbnail, EachCellSamplesTheNearestPixel)
{
    const struct {
        int width, height;
    } cases[] = {{1, 1}, {64, 64}, {200, 100}, {3, 500}, {65, 63}, {1000, 1}};
    for (const auto& c : cases) {
        const std::vector<uint32_t> bits = Numbered(c.width, c.height);
        const std::vector<uint32_t> thumb = Tandry::MakeImageDumpThumbnail(bits.data(), c.width, c.height);
        ASSERT_EQ(thumb.size(), 64u * 64u) << c.width << "x" << c.height;
        for (int j = 0; j < 64; ++j) {
            for (int i = 0; i < 64; ++i) {
                const int64_t x = Expected(i, c.width);
                const int64_t y = Expected(j, c.height);
                // Row y and column x of the source are index y times width plus x.
                ASSERT_EQ(thumb[static_cast<size_t>(j) * 64 + i], static_cast<uint32_t>(y * c.width + x))
                    << c.width << "x" << c.height << " cell " << i << "," << j;
            }
        }
    }
}

TEST(ImageDumpThumbnail, AnImageWithoutPixelsGivesNone)
{
    const std::vector<uint32_t> marker{0x4BEEFADE};
    // Zero area, a negative width and a null pointer all give an empty result rather than 64 x 64
    // cells.
    for (const auto& [width, height] : {std::pair{0, 0}, std::pair{100, 0}, std::pair{0, 100}, std::pair{-1, 5}})
        EXPECT_TRUE(Tandry::MakeImageDumpThumbnail(marker.data(), width, height).empty()) << width << "x" << height;
    EXPECT_TRUE(Tandry::MakeImageDumpThumbnail(nullptr, 4, 4).empty());
}

} // namespace
