// Small sprites drawn as a game draws them, through the drawing context's
// translation and clip rectangle, against the reference model: sprites made
// of whole groups of eight transparent, opaque or mixed pixels, so that every
// kind of group meets every kind of destination, and places that cut them on
// each edge of the clip rectangle.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/image/SoftwareDrawTest.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"

namespace {

using Tandry::Color;
using Tandry::Rect;

class SmallBlitTest : public TandryTest::SoftwareDrawTest {
protected:
    // Groups of eight that are all transparent, all opaque, or mixed; any
    // pixel may be changed afterwards so a group is not always pure. With
    // few colours the picture can be palettised.
    std::vector<uint32_t> Groups(int width, int height, bool fewColours)
    {
        std::vector<uint32_t> out(static_cast<size_t>(width) * height);
        for (size_t i = 0; i < out.size(); i += 8) {
            const int kind = Uniform(0, 2);
            for (size_t j = i; j < std::min(out.size(), i + 8); ++j) {
                const int colour = fewColours ? Uniform(0, 3) * 0x3F2A15 : Uniform(0, 0xFFFFFF);
                const uint32_t alpha = kind == 0 ? 0u
                    : kind == 1                  ? 255u
                    : fewColours                 ? static_cast<uint32_t>(Uniform(0, 4) * 60)
                                                 : static_cast<uint32_t>(Uniform(0, 255));
                out[j] = alpha << 24 | static_cast<uint32_t>(colour);
            }
        }
        if (Uniform(0, 2) == 0)
            out[static_cast<size_t>(Uniform(0, static_cast<int>(out.size()) - 1))] ^= 0x80000000u;
        return out;
    }
};

TEST_F(SmallBlitTest, SpritesCutByTheClipRectangleAgreeWithTheReference)
{
    constexpr int kDestWidth = 64, kDestHeight = 40;
    for (int round = 0; round < 800; ++round) {
        const int sw = Uniform(1, 40), sh = Uniform(1, 12);
        const bool palettised = Uniform(0, 3) == 0;
        auto source = Image(sw, sh, Groups(sw, sh, palettised));
        if (palettised) {
            ASSERT_TRUE(source->Palletize());
        }

        std::vector<uint32_t> destPixels = RandomPixels(static_cast<size_t>(kDestWidth) * kDestHeight);
        const int destKind = Uniform(0, 2);
        if (destKind != 0) {
            for (uint32_t& p : destPixels)
                p |= 0xFF000000;
        }
        auto target = Image(kDestWidth, kDestHeight, destPixels);
        // Opaque pixels flagged as having transparent ones: the white path
        // over a destination that is opaque after all.
        if (destKind == 2)
            target->ForceAlphaFlags(true, false);

        const Rect clip(Uniform(0, 20), Uniform(0, 12), Uniform(0, 44), Uniform(0, 28));
        const int tx = Uniform(-10, 10), ty = Uniform(-10, 10);
        const int x = Uniform(clip.x - sw - tx, clip.x + clip.width - tx);
        const int y = Uniform(clip.y - sh - ty, clip.y + clip.height - ty);
        const bool whole = Uniform(0, 1) == 1;
        const Rect part = whole ? Rect(0, 0, sw, sh) : Rect(Uniform(0, sw - 1), Uniform(0, sh - 1), 0, 0);
        const Rect src = whole ? part : Rect(part.x, part.y, Uniform(1, sw - part.x), Uniform(1, sh - part.y));
        const int mode = Uniform(0, 3) == 0 ? 1 : 0;
        const bool colourised = Uniform(0, 3) == 0;
        const Color colour = RandomColor();

        // The clipping, from its definition: the drawn rectangle is where
        // the placed source meets the clip rectangle.
        const int left = std::max(tx + x, clip.x), top = std::max(ty + y, clip.y);
        const int right = std::min(tx + x + src.width, clip.x + clip.width);
        const int bottom = std::min(ty + y + src.height, clip.y + clip.height);
        PixelReference::Picture expected = Picture(*target);
        if (right > left && bottom > top) {
            const Rect cut(src.x + left - (tx + x), src.y + top - (ty + y), right - left, bottom - top);
            PixelReference::Blt(expected, target->mHasAlpha, target->mHasTrans, SourceOf(*source), left, top, cut,
                                colourised ? colour : Color::White, mode);
        }

        Tandry::Graphics g(target.get());
        g.SetClipRect(clip);
        g.Translate(tx, ty);
        g.SetDrawMode(mode);
        if (colourised) {
            g.SetColorizeImages(true);
            g.SetColor(colour);
        }
        if (whole)
            g.DrawImage(source.get(), x, y);
        else
            g.DrawImagePart(source.get(), x, y, src);
        ASSERT_EQ(Pixels(*target), expected.px)
            << "round " << round << " source " << sw << "x" << sh << " at " << x << "," << y << " mode " << mode;
    }
}

// A host table other than the plain saturation changes even a pixel that
// adds nothing; a narrow blit sends its transparent pixels through it, a
// whole transparent group of eight included.
TEST_F(SmallBlitTest, NarrowAdditiveBlitsSendTransparentPixelsThroughTheHostsTable)
{
    mHost.addTable[100] = 7;
    std::vector<uint32_t> pixels(8, TandryTest::Argb(0, 0, 0, 0));
    pixels.resize(16, TandryTest::Argb(0, 0, 0, 128));
    auto source = Image(16, 1, pixels);
    ASSERT_TRUE(source->mHasAlpha);
    auto target = Filled(16, 1, TandryTest::Argb(100, 100, 100, 255));
    target->Blt(source.get(), 0, 0, Rect(0, 0, 16, 1), Color::White, 1);
    EXPECT_EQ(Pixels(*target), std::vector<uint32_t>(16, TandryTest::Argb(7, 7, 7, 255)));
}

} // namespace
