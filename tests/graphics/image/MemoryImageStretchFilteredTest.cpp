// The filtered StretchBlt against the reference: the enlargement's rows of
// 16-bit cells mixed sixteen pixels at a time, the 32-bit cells that source
// rectangles reaching outside the image need (their weights run past the
// 16-bit range), every pairing of source and destination alpha, and the
// reduction's blend onto destinations that are opaque in whole groups or not.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/image/MemoryImage.h"
#include "graphics/image/SoftwareDrawTest.h"
#include "graphics/types/Rect.h"

namespace {

using Tandry::Rect;

class MemoryImageStretchFilteredTest : public TandryTest::SoftwareDrawTest {
protected:
    // Destination pixels, opaque everywhere when asked, else a random mix.
    std::vector<uint32_t> Backdrop(size_t count, bool opaque)
    {
        std::vector<uint32_t> out = RandomPixels(count);
        if (opaque)
            for (uint32_t& p : out)
                p |= 0xFF000000;
        return out;
    }
};

// Enlargements across and down at any ratio, of either source form, with
// source rectangles inside the image and reaching past any of its sides
// (their first samples then weigh more than a whole pixel), clipped or not,
// over destinations wide enough for several groups of sixteen and a tail.
TEST_F(MemoryImageStretchFilteredTest, EnlargementsAgreeWithTheReference)
{
    for (int round = 0; round < 400; ++round) {
        const int sw = Uniform(1, 30), sh = Uniform(1, 20);
        const bool palettised = Uniform(0, 2) == 0;
        const size_t count = static_cast<size_t>(sw) * sh;
        auto source = Image(sw, sh, palettised ? RandomFewColours(count) : RandomPixels(count));
        if (palettised) {
            ASSERT_TRUE(source->Palletize());
        }
        const bool outside = Uniform(0, 2) == 0;
        const int w = Uniform(1, sw), h = Uniform(1, sh);
        const Rect srcRect = outside
            ? Rect(Uniform(-4, sw - 1), Uniform(-4, sh - 1), w + Uniform(0, 4), h + Uniform(0, 4))
            : Rect(Uniform(0, sw - w), Uniform(0, sh - h), w, h);
        const int outW = srcRect.width + Uniform(1, 70), outH = srcRect.height + Uniform(1, 20);
        const int dw = outW + Uniform(0, 6), dh = outH + Uniform(0, 6);
        auto target = Image(dw, dh, Backdrop(static_cast<size_t>(dw) * dh, Uniform(0, 1) == 0));
        const Rect destRect(Uniform(-3, dw - outW), Uniform(-3, dh - outH), outW, outH);
        const Rect clip = Uniform(0, 2) == 0 ? Rect(1, 1, dw - 1, dh - 1) : Rect(0, 0, dw, dh);
        ASSERT_TRUE(StretchMatchesTheReference(*source, *target, destRect, srcRect, clip, false))
            << "round " << round << ": " << srcRect.x << "," << srcRect.y << " " << srcRect.width << "x"
            << srcRect.height << " of " << sw << "x" << sh << " to " << outW << "x" << outH;
    }
}

// Every source alpha (one a column) under every channel value, doubled both
// ways, so that each output pixel mixes neighbouring alphas and values, over
// rows of opaque pixels and rows where every pixel's alpha differs.
TEST_F(MemoryImageStretchFilteredTest, EveryAlphaPairingAgreesWithTheReference)
{
    constexpr int kWidth = 256, kHeight = 8;
    std::vector<uint32_t> texels;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const uint32_t value = (x * 37 + y * 101) & 255;
            texels.push_back(x << 24 | value << 16 | (255 - value) << 8 | ((value + y * 32) & 255));
        }
    auto source = Image(kWidth, kHeight, texels);
    std::vector<uint32_t> below;
    for (int y = 0; y < 2 * kHeight; ++y)
        for (uint32_t x = 0; x < 2 * kWidth; ++x) {
            const uint32_t alpha = y % 2 == 0 ? 255 : x & 255;
            below.push_back(alpha << 24 | (static_cast<uint32_t>(mRng()) & 0xFFFFFF));
        }
    auto target = Image(2 * kWidth, 2 * kHeight, below);
    const Rect all(0, 0, 2 * kWidth, 2 * kHeight);
    EXPECT_TRUE(StretchMatchesTheReference(*source, *target, all, Rect(0, 0, kWidth, kHeight), all, false));
}

// Reductions both ways (column sums, then eight cells at a time) over
// destinations opaque in whole groups of eight, where the blend takes its
// opaque shortcut, and over ones where a single pixel of a group is not:
// halvings, whose cells start two columns apart, and other ratios.
TEST_F(MemoryImageStretchFilteredTest, ReductionsOverOpaquePixelsAgreeWithTheReference)
{
    for (int round = 0; round < 200; ++round) {
        const int sw = Uniform(16, 260), sh = Uniform(1, 12);
        const size_t count = static_cast<size_t>(sw) * sh;
        auto source = Image(sw, sh, RandomPixels(count));
        const bool halving = Uniform(0, 1) == 0;
        const int outW = halving ? sw / 2 : Uniform(1, sw), outH = halving ? std::max(1, sh / 2) : Uniform(1, sh);
        std::vector<uint32_t> below = Backdrop(static_cast<size_t>(outW) * outH, true);
        if (Uniform(0, 2) == 0)
            below[static_cast<size_t>(Uniform(0, static_cast<int>(below.size()) - 1))] &= 0x7FFFFFFF;
        auto target = Image(outW, outH, below);
        const Rect all(0, 0, outW, outH);
        ASSERT_TRUE(StretchMatchesTheReference(*source, *target, all, Rect(0, 0, sw, sh), all, false))
            << "round " << round << ": " << sw << "x" << sh << " to " << outW << "x" << outH;
    }
}

} // namespace
