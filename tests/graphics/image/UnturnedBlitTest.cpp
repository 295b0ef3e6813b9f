// The unturned rotated blit of memory images (every BltF, and BltRotated at
// angle 0) against the general bilinear loop it replaces: the same pixels,
// bit for bit, over random pictures, places, rectangles, clips, colours and
// draw modes.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/image/FixedWeightSample.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/image/SoftwareDrawTest.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"

namespace {

using Tandry::Color;
using Tandry::Rect;

class UnturnedBlitTest : public TandryTest::SoftwareDrawTest {
protected:
    void TearDown() override
    {
        Tandry::UnturnedBlitFastPath() = true;
        SoftwareDrawTest::TearDown();
    }

    // A place on the destination: whole, in quarters, or any float, partly
    // outside now and then.
    float Place(int size)
    {
        switch (mRng() % 3) {
        case 0: return static_cast<float>(Uniform(-8, size));
        case 1: return static_cast<float>(Uniform(-32, size * 4)) / 4.0f;
        default: return std::uniform_real_distribution<float>(-8.0f, static_cast<float>(size))(mRng);
        }
    }

    Color AnyColor()
    {
        switch (mRng() % 4) {
        case 0:
        case 1: return Color::White;
        case 2: return Color(255, 255, 255, Uniform(0, 255));
        default: return RandomColor();
        }
    }
};

TEST_F(UnturnedBlitTest, DrawsThePixelsOfTheGeneralLoop)
{
    constexpr int kDestWidth = 48, kDestHeight = 20;
    for (int round = 0; round < 600; ++round) {
        const int sw = Uniform(2, 40), sh = Uniform(2, 12);
        const bool palettised = mRng() % 3 == 0;
        auto source = Image(sw, sh, palettised ? RandomFewColours(static_cast<size_t>(sw) * sh)
                                               : RandomPixels(static_cast<size_t>(sw) * sh));
        if (palettised) {
            ASSERT_TRUE(source->Palletize());
        }
        const int fx = Uniform(0, sw - 1), fy = Uniform(0, sh - 1);
        const Rect from(fx, fy, Uniform(1, sw - fx), Uniform(1, sh - fy));
        const Rect clip = Rect::Intersection(Rect(Uniform(-4, 20), Uniform(-4, 8), Uniform(1, 60), Uniform(1, 24)),
                                             Rect(0, 0, kDestWidth, kDestHeight));
        const float x = Place(kDestWidth), y = Place(kDestHeight);
        const Color color = AnyColor();
        const int mode = mRng() % 4 == 0 ? static_cast<int>(mRng() % 3) : 0;
        const bool viaBltF = mRng() % 2 == 0;
        const std::vector<uint32_t> under = RandomPixels(static_cast<size_t>(kDestWidth) * kDestHeight);
        SCOPED_TRACE(testing::Message() << "round " << round << " at " << x << "," << y << " part " << from.x << ","
                                        << from.y << " " << from.width << "x" << from.height << " mode " << mode);

        std::vector<uint32_t> drawn[2];
        for (int fast = 0; fast < 2; ++fast) {
            Tandry::UnturnedBlitFastPath() = fast != 0;
            auto target = Image(kDestWidth, kDestHeight, under);
            if (viaBltF)
                target->BltF(source.get(), x, y, from, clip, color, mode);
            else
                target->BltRotated(source.get(), x, y, from, clip, color, mode, 0.0, 0.0f, 0.0f);
            drawn[fast] = Pixels(*target);
        }
        ASSERT_EQ(drawn[1], drawn[0]);
    }
}

// Opaque pictures at whole places, the scenes' backdrops, whose groups of
// opaque texels are written without forming the samples; a few texels of
// other alphas break some groups.
TEST_F(UnturnedBlitTest, DrawsOpaquePicturesAtWholePlacesAsTheGeneralLoop)
{
    constexpr int kDestWidth = 64, kDestHeight = 16;
    for (int round = 0; round < 400; ++round) {
        const int sw = Uniform(1, 60), sh = Uniform(1, 10);
        std::vector<uint32_t> pixels = RandomPixels(static_cast<size_t>(sw) * sh);
        const int breaks = Uniform(0, 3);
        for (size_t i = 0; i < pixels.size(); ++i)
            if (static_cast<int>(mRng() % 32) >= breaks)
                pixels[i] |= 0xFF000000u;
        const bool palettised = mRng() % 4 == 0;
        auto source = Image(sw, sh, pixels);
        if (palettised && !source->Palletize())
            continue;
        const int fx = Uniform(0, sw - 1), fy = Uniform(0, sh - 1);
        const Rect from(fx, fy, Uniform(1, sw - fx), Uniform(1, sh - fy));
        const Rect clip = Rect::Intersection(Rect(Uniform(-4, 30), Uniform(-4, 8), Uniform(1, 80), Uniform(1, 24)),
                                             Rect(0, 0, kDestWidth, kDestHeight));
        const auto x = static_cast<float>(Uniform(-10, kDestWidth));
        const auto y = static_cast<float>(Uniform(-4, kDestHeight));
        const Color color = mRng() % 4 == 0 ? AnyColor() : Color::White;
        const std::vector<uint32_t> under = RandomPixels(static_cast<size_t>(kDestWidth) * kDestHeight);
        SCOPED_TRACE(testing::Message() << "round " << round << " at " << x << "," << y << " part " << from.x << ","
                                        << from.y << " " << from.width << "x" << from.height);

        std::vector<uint32_t> drawn[2];
        for (int fast = 0; fast < 2; ++fast) {
            Tandry::UnturnedBlitFastPath() = fast != 0;
            auto target = Image(kDestWidth, kDestHeight, under);
            target->BltF(source.get(), x, y, from, clip, color, 0);
            drawn[fast] = Pixels(*target);
        }
        ASSERT_EQ(drawn[1], drawn[0]);
    }
}

// A whole-pixel place reads one tap per sample, a fractional one two or
// four; each keeps the general loop's edges: the first column, the last
// column and the last row of the rectangle stay out.
TEST_F(UnturnedBlitTest, KeepsTheEdgesOfTheGeneralLoopAtEachKindOfPlace)
{
    const std::vector<uint32_t> pixels(static_cast<size_t>(20) * 6, TandryTest::Argb(255, 255, 255, 255));
    auto source = Image(20, 6, pixels);
    for (const auto& [x, y] : {std::pair(3.0f, 2.0f), std::pair(3.5f, 2.0f), std::pair(3.0f, 2.25f),
                               std::pair(3.75f, 2.5f)}) {
        std::vector<uint32_t> drawn[2];
        for (int fast = 0; fast < 2; ++fast) {
            Tandry::UnturnedBlitFastPath() = fast != 0;
            auto target = Filled(32, 12, TandryTest::Argb(0, 0, 0, 255));
            target->BltF(source.get(), x, y, Rect(0, 0, 20, 6), Rect(0, 0, 32, 12), Color::White, 0);
            drawn[fast] = Pixels(*target);
        }
        EXPECT_EQ(drawn[1], drawn[0]) << x << "," << y;
        // Row y + 0.. : the first drawn column lies one to the right of the place.
        const int top = static_cast<int>(y) + (y == static_cast<float>(static_cast<int>(y)) ? 0 : 1);
        EXPECT_EQ(drawn[1][static_cast<size_t>(top) * 32 + static_cast<size_t>(x)], TandryTest::Argb(0, 0, 0, 255));
    }
}

} // namespace
