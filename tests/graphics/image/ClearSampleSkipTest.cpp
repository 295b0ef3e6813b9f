// The turned blit of memory images skips stretches of samples whose taps are
// all clear, judged from the source's alpha run table; compared here with
// the general loop that gathers every sample, bit for bit, over sparse
// pictures (mostly clear, as a dial's rings are), where the skip decides
// most stretches.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/image/ClearSampleBox.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/image/SoftwareDrawTest.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"

namespace {

using Tandry::Color;
using Tandry::MemoryImage;
using Tandry::Rect;

class ClearSampleSkipTest : public TandryTest::SoftwareDrawTest {
protected:
    void TearDown() override
    {
        Tandry::ClearSampleSkip() = true;
        SoftwareDrawTest::TearDown();
    }

    // Clear, with a few short runs of random pixels: whole rows and columns
    // of clear words beside lone drawn ones.
    std::vector<uint32_t> SparsePixels(int width, int height)
    {
        std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0u);
        const int marks = Uniform(0, 1 + width * height / 24);
        for (int m = 0; m < marks; ++m) {
            const std::vector<uint32_t> run = RandomPixels(static_cast<size_t>(Uniform(1, 4)));
            const size_t at = static_cast<size_t>(Uniform(0, width * height - 1));
            for (size_t k = 0; k < run.size() && at + k < out.size(); ++k)
                out[at + k] = run[k];
        }
        // Clear words keep their colour channels: only the alpha says clear.
        for (uint32_t& p : out) {
            if (p == 0 && mRng() % 3 == 0)
                p = static_cast<uint32_t>(mRng()) & 0xFFFFFF;
        }
        return out;
    }

    double AnyAngle()
    {
        switch (mRng() % 5) {
        case 0: return Uniform(-4, 4) * std::numbers::pi / 2;
        case 1: return Uniform(-40, 40) / 1000.0; // a dial's wobble
        case 2: return Uniform(-4, 4) * std::numbers::pi / 2 + Uniform(-20, 20) / 10000.0;
        default: return Uniform(-7000, 7000) / 1000.0;
        }
    }

    // target drawn both ways from the same start; false when they differ.
    template <class Draw>
    ::testing::AssertionResult BothWaysAgree(MemoryImage& target, Draw&& draw)
    {
        const std::vector<uint32_t> start = Pixels(target);
        std::vector<uint32_t> drawn[2];
        for (int skip = 0; skip < 2; ++skip) {
            Tandry::ClearSampleSkip() = skip != 0;
            std::copy(start.begin(), start.end(), target.GetBits());
            target.MarkBitsChanged();
            // Scanned again, as a drawn picture is before its next use: a
            // picture with stale flags never gets the skip.
            target.ScanAlpha();
            draw();
            drawn[skip] = Pixels(target);
        }
        for (size_t i = 0; i < start.size(); ++i) {
            if (drawn[1][i] != drawn[0][i])
                return ::testing::AssertionFailure()
                    << "pixel " << i % static_cast<size_t>(target.mWidth) << ","
                    << i / static_cast<size_t>(target.mWidth) << std::hex << ": 0x" << drawn[1][i]
                    << " instead of 0x" << drawn[0][i];
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ClearSampleSkipTest, SparsePicturesDrawThePixelsOfTheGeneralLoop)
{
    for (int round = 0; round < 1500; ++round) {
        const int sw = Uniform(1, 48), sh = Uniform(1, 48);
        const bool palettised = mRng() % 4 == 0;
        auto source = Image(sw, sh, SparsePixels(sw, sh));
        if (palettised && !source->Palletize())
            continue;
        const int dw = Uniform(1, 72), dh = Uniform(1, 72);
        auto target = Image(dw, dh, RandomPixels(static_cast<size_t>(dw) * dh));
        const int w = Uniform(1, sw), h = Uniform(1, sh);
        const Rect srcRect(Uniform(0, sw - w), Uniform(0, sh - h), w, h);
        const Rect clip = mRng() % 2 == 0
            ? Rect(0, 0, dw, dh)
            : Rect::Intersection(Rect(Uniform(-4, dw), Uniform(-4, dh), Uniform(1, dw + 8), Uniform(1, dh + 8)),
                                 Rect(0, 0, dw, dh));
        const float x = static_cast<float>(Uniform(-16 * w, 16 * dw) / 16.0);
        const float y = static_cast<float>(Uniform(-16 * h, 16 * dh) / 16.0);
        const double angle = AnyAngle();
        const float centerX = static_cast<float>(Uniform(-8, 8 + 8 * w) / 8.0);
        const float centerY = static_cast<float>(Uniform(-8, 8 + 8 * h) / 8.0);
        const Color color = mRng() % 2 == 0 ? Color::White : RandomColor();
        const int mode = mRng() % 3 == 0 ? Uniform(1, 2) : 0;
        ASSERT_TRUE(BothWaysAgree(*target, [&] {
            target->BltRotated(source.get(), x, y, srcRect, clip, color, mode, angle, centerX, centerY);
        })) << "round " << round << ": source " << sw << "x" << sh << " part " << srcRect.x << "," << srcRect.y
            << " " << w << "x" << h << " at " << x << "," << y << " angle " << angle << " mode " << mode;
    }
}

// One drawn pixel in a clear picture, at every place, turned by angles whose
// stretches lean each way: a skip whose box is a column or a row short of the
// taps loses the pixel where it lies just past the box.
TEST_F(ClearSampleSkipTest, ALonePixelIsFoundAtEveryPlaceOfThePicture)
{
    constexpr int kSide = 13;
    const double angles[] = {0.05, -0.05, 0.6, -0.6, std::numbers::pi / 2 + 0.01, 2.3, -2.9, 3.1};
    for (int at = 0; at < kSide * kSide; ++at) {
        std::vector<uint32_t> pixels(kSide * kSide, 0u);
        pixels[static_cast<size_t>(at)] = TandryTest::Argb(200, 120, 40, 255);
        auto source = Image(kSide, kSide, pixels);
        for (const double angle : angles) {
            auto target = Filled(40, 40, TandryTest::Argb(10, 20, 30, 255));
            ASSERT_TRUE(BothWaysAgree(*target, [&] {
                target->BltRotated(source.get(), 12.25f, 11.5f, Rect(0, 0, kSide, kSide), Rect(0, 0, 40, 40),
                                   Color::White, 0, angle, kSide / 2.0f, kSide / 2.0f);
            })) << "pixel " << at % kSide << "," << at / kSide << " angle " << angle;
        }
    }
}

// The run table is the source's word for which pixels are clear only while
// the source is not being drawn on: a picture turned onto itself reads pixels
// the same blit has just written.
TEST_F(ClearSampleSkipTest, APictureTurnedOntoItselfReadsWhatTheBlitWrote)
{
    for (int round = 0; round < 200; ++round) {
        const int side = Uniform(8, 40);
        auto image = Image(side, side, SparsePixels(side, side));
        const double angle = AnyAngle();
        const float x = static_cast<float>(Uniform(-16, 16) / 4.0), y = static_cast<float>(Uniform(-16, 16) / 4.0);
        ASSERT_TRUE(BothWaysAgree(*image, [&] {
            image->BltRotated(image.get(), x, y, Rect(0, 0, side, side), Rect(0, 0, side, side), Color::White, 0,
                              angle, side / 2.0f, side / 2.0f);
        })) << "round " << round;
    }
}

// A picture changed after a blit has built its run table is read as it is
// now, and one whose flags are forced or stale draws as the general loop.
TEST_F(ClearSampleSkipTest, ThePictureIsReadAsItIsAtEachBlit)
{
    constexpr int kSide = 24;
    auto source = Image(kSide, kSide, SparsePixels(kSide, kSide));
    auto target = Filled(48, 48, TandryTest::Argb(0, 0, 0, 255));
    const auto turn = [&] {
        target->BltRotated(source.get(), 10.0f, 9.0f, Rect(0, 0, kSide, kSide), Rect(0, 0, 48, 48), Color::White, 0,
                           0.3, kSide / 2.0f, kSide / 2.0f);
    };
    ASSERT_TRUE(BothWaysAgree(*target, turn));
    // Drawn into where it was clear: the table goes with the change.
    for (int k = 0; k < kSide; ++k)
        source->GetBits()[static_cast<size_t>(k) * kSide + (k * 7) % kSide] = TandryTest::Argb(255, 255, 255, 255);
    source->MarkBitsChanged();
    source->ScanAlpha();
    EXPECT_TRUE(BothWaysAgree(*target, turn)) << "after a change";
    source->ForceAlphaFlags(true, false);
    EXPECT_TRUE(BothWaysAgree(*target, turn)) << "forced flags";
    source->ForceAlphaFlags(false, false);
    EXPECT_TRUE(BothWaysAgree(*target, turn)) << "flags forced to say no pixel is clear";
}

} // namespace
