// The filtered StretchBlt of a part drawn at its own size from whole source
// positions goes a short way of its own; it must give exactly the pixels of
// the general filtered path, which these tests call directly on a copy of
// the same destination.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/image/ClipStretchRects.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/image/SoftwareDrawTest.h"
#include "graphics/types/Color.h"
#include "graphics/types/DoubleRect.h"
#include "graphics/types/Rect.h"

namespace {

using Tandry::DoubleRect;
using Tandry::MemoryImage;
using Tandry::Rect;

class BlitFilteredSameSizeTest : public TandryTest::SoftwareDrawTest {
protected:
    // Draws srcRect of source onto destRect of target through StretchBlt
    // (filtered), and the same onto a copy of target through the general
    // filtered path; says whether every pixel agrees, and if not which first.
    ::testing::AssertionResult AgreesWithTheGeneralPath(MemoryImage& source, MemoryImage& target,
                                                        const Rect& destRect, const Rect& srcRect, const Rect& clip)
    {
        auto general = Image(target.mWidth, target.mHeight, Pixels(target));
        Rect clipped;
        DoubleRect srcF;
        if (Tandry::ClipStretchRects(destRect, srcRect, clip, clipped, srcF))
            general->StretchBltFiltered(&source, clipped, srcF);
        target.StretchBlt(&source, destRect, srcRect, clip, Tandry::Color::White, 0, false);
        return SamePixels(target, *general);
    }

    static ::testing::AssertionResult SamePixels(MemoryImage& actual, MemoryImage& expected)
    {
        const std::vector<uint32_t> a = Pixels(actual);
        const std::vector<uint32_t> e = Pixels(expected);
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != e[i]) {
                std::ostringstream words;
                words << std::hex << "0x" << a[i] << " instead of 0x" << e[i];
                return ::testing::AssertionFailure() << "pixel " << i % static_cast<size_t>(actual.mWidth) << ","
                                                     << i / static_cast<size_t>(actual.mWidth) << ": " << words.str();
            }
        return ::testing::AssertionSuccess();
    }

    // Opaque, transparent black, or a random mix of alphas.
    std::vector<uint32_t> Backdrop(size_t count, int kind)
    {
        if (kind == 1)
            return std::vector<uint32_t>(count, 0);
        std::vector<uint32_t> out = RandomPixels(count);
        if (kind == 0)
            for (uint32_t& p : out)
                p |= 0xFF000000;
        return out;
    }
};

// Parts of 1..40 pixels from anywhere in sources of either form, often at
// their last rows and columns or reaching past any side (those pixels stay
// as they are), drawn anywhere on destinations that are opaque, transparent
// or mixed, clipped or not.
TEST_F(BlitFilteredSameSizeTest, RandomPartsAgreeWithTheGeneralPath)
{
    for (int round = 0; round < 3000; ++round) {
        const int w = Uniform(1, 40), h = Uniform(1, 40);
        const int sw = Uniform(1, 48), sh = Uniform(1, 48);
        const size_t count = static_cast<size_t>(sw) * sh;
        const int form = Uniform(0, 2);
        std::vector<uint32_t> texels = form == 2 ? RandomFewColours(count) : RandomPixels(count);
        if (form == 1)
            for (uint32_t& p : texels)
                p |= 0xFF000000;
        auto source = Image(sw, sh, texels);
        if (form == 2) {
            ASSERT_TRUE(source->Palletize());
        }
        int sx = 0, sy = 0;
        switch (Uniform(0, 3)) {
        case 0: // inside where it fits
            sx = Uniform(0, std::max(0, sw - w));
            sy = Uniform(0, std::max(0, sh - h));
            break;
        case 1: // ending on the last column and row
            sx = sw - w;
            sy = sh - h;
            break;
        default: // anywhere near
            sx = Uniform(-w - 2, sw + 2);
            sy = Uniform(-h - 2, sh + 2);
            break;
        }
        const int dw = Uniform(1, 56), dh = Uniform(1, 56);
        auto target = Image(dw, dh, Backdrop(static_cast<size_t>(dw) * dh, Uniform(0, 2)));
        const Rect destRect(Uniform(-w, dw), Uniform(-h, dh), w, h);
        // Callers clip to the destination.
        const int cx = Uniform(0, dw - 1), cy = Uniform(0, dh - 1);
        const Rect clip =
            Uniform(0, 1) == 0 ? Rect(0, 0, dw, dh) : Rect(cx, cy, Uniform(1, dw - cx), Uniform(1, dh - cy));
        ASSERT_TRUE(AgreesWithTheGeneralPath(*source, *target, destRect, Rect(sx, sy, w, h), clip))
            << "round " << round << ": " << w << "x" << h << " from " << sx << "," << sy << " of " << sw << "x"
            << sh << " (form " << form << ") to " << destRect.x << "," << destRect.y << " on " << dw << "x" << dh;
    }
}

// Every colour channel is written from its source value, the source alpha
// and its destination value alone, and the alpha from the two alphas: every
// such triple, over opaque destinations (the eight-pixel opaque blend) and
// over ones whose alpha runs with the channel value (the general blend).
TEST_F(BlitFilteredSameSizeTest, EveryChannelValueAndAlphaAgreesWithTheGeneralPath)
{
    constexpr int kSide = 256;
    std::vector<uint32_t> texels;
    for (uint32_t a = 0; a < kSide; ++a)
        for (uint32_t c = 0; c < kSide; ++c)
            texels.push_back(a << 24 | (c ^ 0x5A) << 16 | (255 - c) << 8 | c);
    auto source = Image(kSide, kSide, texels);
    const Rect all(0, 0, kSide, kSide);
    for (uint32_t value = 0; value < 256; ++value) {
        for (const uint32_t alpha : {255u, value}) {
            auto target = Filled(kSide, kSide, alpha << 24 | value << 16 | value << 8 | value);
            ASSERT_TRUE(AgreesWithTheGeneralPath(*source, *target, all, all, all))
                << "destination channels " << value << ", alpha " << alpha;
        }
    }
}

// A part drawn from the destination itself onto an overlapping place reads
// rows the drawing has already changed; it still agrees.
TEST_F(BlitFilteredSameSizeTest, OverlappingSelfDrawAgreesWithTheGeneralPath)
{
    for (int round = 0; round < 200; ++round) {
        const int side = Uniform(4, 30);
        auto target = Image(side, side, RandomPixels(static_cast<size_t>(side) * side));
        auto general = Image(side, side, Pixels(*target));
        const int w = Uniform(1, side), h = Uniform(1, side);
        const Rect srcRect(Uniform(0, side - w), Uniform(0, side - h), w, h);
        const Rect destRect(srcRect.x + Uniform(-2, 2), srcRect.y + Uniform(-2, 2), w, h);
        const Rect all(0, 0, side, side);
        Rect clipped;
        DoubleRect srcF;
        if (Tandry::ClipStretchRects(destRect, srcRect, all, clipped, srcF))
            general->StretchBltFiltered(general.get(), clipped, srcF);
        target->StretchBlt(target.get(), destRect, srcRect, all, Tandry::Color::White, 0, false);
        ASSERT_TRUE(SamePixels(*target, *general)) << "round " << round;
    }
}

} // namespace
