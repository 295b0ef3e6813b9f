// The software blends of surface images on 16-bit surfaces against the same
// blends on 32 bits: every translucent blit, stretch, turned blit, fill and
// line drawn into a 565, 555 or BGR565 surface gives, word for word, the
// model's 32-bit picture of what each 16-bit pixel stands for, reduced to 16
// bits; and faint layers of a light picture never darken what they cover.
#include "graphics/display/DDImage.h"

#include "graphics/display/DDInterface.h"
#include "graphics/display/DrawnSurfaceReference.h"
#include "graphics/display/RandomSource.h"
#include "graphics/display/SurfaceTestSupport.h"
#include "graphics/image/ClipStretchRects.h"
#include "graphics/types/Color.h"
#include "graphics/types/DoubleRect.h"
#include "graphics/types/Span.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace {

using namespace Platform;
using DisplayTest::RowLength;
using DisplayTest::StoredWords;
using SurfaceReference::Surface;
using Tandry::Color;
using Tandry::DDImage;
using Tandry::Rect;

// The destination's size in pixels; every random placement below is chosen so that it fits inside
// 24 by 18.
constexpr int kWidth = 24;
constexpr int kHeight = 18;
// These are the three 16-bit layouts each test repeats over. 555 leaves one bit of its word
// unused, and the masking in ExpectReducedModel strips that bit.
constexpr DDrawFormat kSixteenBitFormats[] = {DDrawFormat::R5G6B5, DDrawFormat::X1R5G5B5, DDrawFormat::BGR565};

// Opaque and translucent white, a translucent grey, colours, a faint one.
Color RandomColour(std::mt19937& rng)
{
    // Draws 0..255. The five cases each come up about one time in five. Translucent alphas stay in
    // 1..254, so they are never fully clear or fully opaque, and the faint case keeps alpha in
    // 1..20.
    const auto any = [&] { return static_cast<int>(rng() % 256); };
    switch (rng() % 5) {
    case 0: return Color(255, 255, 255, 255);
    case 1: return Color(255, 255, 255, 1 + any() % 254);
    case 2: {
        const int grey = any();
        return Color(grey, grey, grey, 1 + any() % 254);
    }
    case 3: return Color(any(), any(), any(), 255);
    default: return Color(any(), any(), any(), 1 + any() % 20);
    }
}

// The pixels from one row to the next, padding included.
// One drawing: into the 16-bit destination by the code, and into the model's
// 32-bit surface by the 32-bit formulas, with the same random arguments.
using Drawing = std::function<void(std::mt19937&, DDImage&, DisplayTest::RandomSource&, Surface&, int rowLength)>;

class SixteenBitSurfaceBlendTest : public DisplayTest::SurfaceFixture {
protected:
    // Runs one drawing 60 times on each 16-bit format. Each time it asserts that the stored words
    // equal the model's widened picture, after the same drawing, reduced back. The first failing
    // round stops the test, and the trace names the drawing, format and round.
    void ExpectReducedModel(const char* name, const Drawing& drawing)
    {
        for (DDrawFormat format : kSixteenBitFormats) {
            Up(format);
            // The seed comes from the format, so each format replays the same sequence on every
            // run. The same rng then feeds both the code and the model through the drawing lambda.
            std::mt19937 rng(static_cast<uint32_t>(format) * 7919u + 5u);
            for (int round = 0; round < 60; ++round) {
                SCOPED_TRACE(testing::Message() << name << " format " << static_cast<int>(format) << " round " << round);
                // Colour bits only: the bit 555 leaves unused is not a colour.
                std::vector<uint32_t> words = RandomWords(rng, size_t{kWidth} * kHeight);
                for (uint32_t& w : words)
                    w &= static_cast<uint32_t>(mDisplay->mRedMask | mDisplay->mGreenMask | mDisplay->mBlueMask);
                auto dest = Destination(words, kWidth, kHeight);
                // The model surface has the same size and is filled word by word from the
                // destination's starting words, through Widened with this format's layout.
                Surface wide{SurfaceReference::kWideLayout, kWidth, kHeight, {}};
                for (uint32_t w : words)
                    wide.words.push_back(SurfaceReference::Widened(Layout(), w));
                // A random source picture 2 to 13 pixels wide and 2 to 10 high, with an image for
                // the code and a model for the reference.
                DisplayTest::RandomSource src = DisplayTest::MakeRandomSource(rng, 2 + static_cast<int>(rng() % 12),
                                                                              2 + static_cast<int>(rng() % 9));
                // The model takes its alpha and transparency flags from the image after ScanAlpha,
                // so both sides pick the same route. An example is the plain copy that the model's
                // Blt takes only for a source without alpha.
                src.image->ScanAlpha();
                src.model.hasAlpha = src.image->mHasAlpha;
                src.model.hasTrans = src.image->mHasTrans;
                drawing(rng, *dest, src, wide, RowLength(dest->mSurface));
                // Every model word is reduced to this format, so the comparison needs the code's
                // blend to match word for word, with no tolerance.
                std::vector<uint32_t> expected;
                for (uint32_t w : wide.words)
                    expected.push_back(SurfaceReference::Reduced(Layout(), w));
                ASSERT_EQ(StoredWords(dest->mSurface), expected);
            }
        }
    }
};

// A part of the source and a place where it lies wholly on the destination.
struct Placed {
    Rect from;
    int x;
    int y;
};

// Picks a random part of the source and a corner for it, so the whole copy lands on the
// destination. A part 5 wide gets x from rng() % (24 - 5 + 1), that is 0..19.
Placed RandomPlace(std::mt19937& rng, const DisplayTest::RandomSource& src)
{
    const Rect from = DisplayTest::RandomPart(rng, src.model.width, src.model.height);
    return {from, static_cast<int>(rng() % static_cast<uint32_t>(kWidth - from.width + 1)),
            static_cast<int>(rng() % static_cast<uint32_t>(kHeight - from.height + 1))};
}

TEST_F(SixteenBitSurfaceBlendTest, BlitsAreThe32BitBlitsReduced)
{
    ExpectReducedModel("blit", [](std::mt19937& rng, DDImage& dest, DisplayTest::RandomSource& src, Surface& wide,
                                  int) {
        const Placed at = RandomPlace(rng, src);
        Color color = RandomColour(rng);
        // Volatile pictures are drawn from their own pixels when white.
        if (!src.palettised && rng() % 4 == 0) {
            // Both the image flag and the model flag are set, and the colour is forced to opaque
            // white, because the model's volatile route is taken only under a white colour.
            src.image->mVolatile = true;
            src.model.isVolatile = true;
            color = Color(255, 255, 255, 255);
        }
        if (rng() % 2 == 0) {
            // The final true makes the model blend RGB-ordered words in its volatile route; the
            // mirror model has no such argument.
            dest.SurfaceBlt(src.image.get(), at.x, at.y, at.from, color);
            SurfaceReference::Blt(wide, src.model, at.x, at.y, at.from, color, true);
        } else {
            dest.SurfaceBltMirror(src.image.get(), at.x, at.y, at.from, color);
            SurfaceReference::BltMirror(wide, src.model, at.x, at.y, at.from, color);
        }
    });
}

// Stretches to a target that may start left of or above the surface and may overhang it: x -3..4,
// y -2..3, width 1..26, height 1..20.
TEST_F(SixteenBitSurfaceBlendTest, StretchesAreThe32BitStretchesReduced)
{
    ExpectReducedModel("stretch", [](std::mt19937& rng, DDImage& dest, DisplayTest::RandomSource& src, Surface& wide,
                                     int) {
        const Rect from = DisplayTest::RandomPart(rng, src.model.width, src.model.height);
        const Rect to(static_cast<int>(rng() % 8) - 3, static_cast<int>(rng() % 6) - 2, 1 + static_cast<int>(rng() % 26),
                      1 + static_cast<int>(rng() % 20));
        const Rect clip(0, 0, kWidth, kHeight);
        const Color color = RandomColour(rng);
        const bool mirrored = rng() % 2 == 0;
        Rect clipped;
        Tandry::DoubleRect srcF;
        // The clipping routines give the model its clipped target and its fractional source
        // rectangle. When they report nothing to draw, the model stays untouched.
        const bool drawn = mirrored ? Tandry::ClipStretchRectsMirrored(to, from, clip, clipped, srcF)
                                    : Tandry::ClipStretchRects(to, from, clip, clipped, srcF);
        // The code is called whatever the clip reports, so an empty result is checked as well: the
        // surface must then stay as it was.
        if (mirrored)
            dest.StretchBltMirror(src.image.get(), to, from, clip, color, 0, true);
        else
            dest.StretchBlt(src.image.get(), to, from, clip, color, 0, true);
        if (drawn)
            SurfaceReference::Stretch(wide, src.model, clipped, srcF, color, 0, mirrored);
    });
}

// Rotated blits under a clip that may stick out of the surface; the intersection keeps the clip
// the code is given inside the 24 by 18 surface.
TEST_F(SixteenBitSurfaceBlendTest, TurnedBlitsAreThe32BitOnesReduced)
{
    ExpectReducedModel("turned", [](std::mt19937& rng, DDImage& dest, DisplayTest::RandomSource& src, Surface& wide,
                                    int) {
        const Rect from = DisplayTest::RandomPart(rng, src.model.width, src.model.height);
        const Rect clip(static_cast<int>(rng() % 4), static_cast<int>(rng() % 3), 12 + static_cast<int>(rng() % 12),
                        10 + static_cast<int>(rng() % 8));
        const Rect inside = Rect::Intersection(clip, Rect(0, 0, kWidth, kHeight));
        // Positions and centres are in sixteenths of a pixel: x -2.5..17.4375, y -2..12.9375,
        // centre x 0..7.4375, centre y 0..6.1875.
        const float x = static_cast<float>(static_cast<int>(rng() % 320) - 40) / 16.0f;
        const float y = static_cast<float>(static_cast<int>(rng() % 240) - 32) / 16.0f;
        const float cx = static_cast<float>(rng() % 120) / 16.0f;
        const float cy = static_cast<float>(rng() % 100) / 16.0f;
        // A third of the time the angle is exactly zero; otherwise it is in hundredths from -6.50
        // to 6.49.
        const double angle = rng() % 3 == 0 ? 0.0 : static_cast<double>(static_cast<int>(rng() % 1300) - 650) / 100.0;
        const Color color = RandomColour(rng);
        dest.BltRotated(src.image.get(), x, y, from, inside, color, 0, angle, cx, cy);
        SurfaceReference::Rotated(wide, src.model, x, y, from, inside, color, 0, angle, cx, cy, true);
    });
}

// Translucent rectangle fills, plain and anti-aliased lines, and coverage fills, each picked one
// round in four.
TEST_F(SixteenBitSurfaceBlendTest, TranslucentFillsAndLinesAreThe32BitOnesReduced)
{
    ExpectReducedModel("fill and line", [](std::mt19937& rng, DDImage& dest, DisplayTest::RandomSource&,
                                           Surface& wide, int rowLength) {
        // Random coordinate in quarter steps from 0 to size - 0.25, so for kWidth it is 0, 0.25 …
        // 23.75, and endpoints fall between pixel centres as well as on them.
        const auto coordinate = [&](int size) { return static_cast<double>(rng() % static_cast<uint32_t>(size * 4)) / 4; };
        Color color = RandomColour(rng);
        // Forces the colour translucent: the opaque cases of RandomColour are turned into an alpha
        // in 1..254.
        if (color.alpha == 255)
            color.alpha = 1 + static_cast<int>(rng() % 254);
        switch (rng() % 4) {
        case 0: {
            const int x = static_cast<int>(rng() % kWidth), y = static_cast<int>(rng() % kHeight);
            // Width and height are drawn so the rectangle ends inside the surface: from x 20 the
            // width is 1..4.
            const Rect rect(x, y, 1 + static_cast<int>(rng() % static_cast<uint32_t>(kWidth - x)),
                            1 + static_cast<int>(rng() % static_cast<uint32_t>(kHeight - y)));
            dest.SurfaceFillRect(rect, color);
            SurfaceReference::FillRect(wide, rect, color);
            break;
        }
        case 1: {
            const double x1 = coordinate(kWidth), y1 = coordinate(kHeight);
            const double x2 = coordinate(kWidth), y2 = coordinate(kHeight);
            dest.SurfaceDrawLine(x1, y1, x2, y2, color);
            SurfaceReference::DrawLine(wide, x1, y1, x2, y2, color);
            break;
        }
        case 2: {
            const double x1 = coordinate(kWidth), y1 = coordinate(kHeight);
            const double x2 = coordinate(kWidth), y2 = coordinate(kHeight);
            dest.SurfaceDrawLineAA(x1, y1, x2, y2, color);
            // Only the anti-aliased model needs the row length, which includes any padding.
            SurfaceReference::LineAA(wide, x1, y1, x2, y2, color, rowLength);
            break;
        }
        default: {
            std::vector<Tandry::Span> spans;
            // Spans fall on some of rows 2 to 15, stepping 1 to 3 rows; their other two values
            // stay in 0..7 and 1..14.
            for (int y = 2; y < kHeight - 2; y += 1 + static_cast<int>(rng() % 3))
                spans.push_back({y, static_cast<int>(rng() % 8), 1 + static_cast<int>(rng() % 14)});
            // One random coverage byte for every pixel of the surface, read by both sides from the
            // same buffer.
            std::vector<uint8_t> coverage(size_t{kWidth} * kHeight);
            for (uint8_t& c : coverage)
                c = static_cast<uint8_t>(rng());
            dest.FillScanLinesWithCoverage(spans.data(), static_cast<int>(spans.size()), color, 0, coverage.data(), 0, 0,
                                           kWidth, 0);
            SurfaceReference::CoverageFill(wide, spans, color, coverage.data(), 0, 0, kWidth);
            break;
        }
        }
    });
}

// Thirty faint layers of a light picture over a dark blue-grey sky, as smoke
// and glows are drawn: through every normal route, no channel of any pixel
// goes down.
TEST_F(SixteenBitSurfaceBlendTest, FaintLightLayersNeverDarkenTheSky)
{
    // Every pixel of the 8 by 8 light picture holds this same value.
    const std::vector<uint32_t> light(8 * 8, 0xC0E8E8F0u);
    // Each route draws one faint layer. The layer number turns the rotated blit 0.1 further each
    // time and moves the starting row of the lines.
    const std::vector<std::pair<const char*, std::function<void(DDImage&, Tandry::MemoryImage&, int)>>> routes = {
        {"blit", [](DDImage& d, Tandry::MemoryImage& s, int) { d.SurfaceBlt(&s, 4, 4, Rect(0, 0, 8, 8), Color(255, 255, 255, 20)); }},
        {"white blit", [](DDImage& d, Tandry::MemoryImage& s, int) { d.SurfaceBlt(&s, 4, 4, Rect(0, 0, 8, 8), Color(255, 255, 255, 255)); }},
        {"stretch", [](DDImage& d, Tandry::MemoryImage& s, int) {
             d.StretchBlt(&s, Rect(2, 2, 14, 11), Rect(0, 0, 8, 8), Rect(0, 0, kWidth, kHeight), Color(250, 250, 255, 16), 0, true);
         }},
        {"turned", [](DDImage& d, Tandry::MemoryImage& s, int layer) {
             d.BltRotated(&s, 6.3f, 5.7f, Rect(0, 0, 8, 8), Rect(0, 0, kWidth, kHeight), Color(255, 255, 255, 18), 0,
                          0.1 * layer, 4.0f, 4.0f);
         }},
        {"fill", [](DDImage& d, Tandry::MemoryImage&, int) { d.SurfaceFillRect(Rect(3, 3, 12, 9), Color(220, 224, 232, 6)); }},
        {"line", [](DDImage& d, Tandry::MemoryImage&, int layer) { d.SurfaceDrawLine(1, 2 + layer % 5, 20, 14, Color(220, 224, 232, 9)); }},
        {"anti-aliased line", [](DDImage& d, Tandry::MemoryImage&, int layer) {
             d.SurfaceDrawLineAA(1.5, 2.25 + layer % 3, 20.5, 14.75, Color(220, 224, 232, 30));
         }},
    };
    for (DDrawFormat format : kSixteenBitFormats) {
        Up(format);
        // The sky as a word of the current format.
        const uint32_t sky = SurfaceReference::Reduced(Layout(), 0x1A2438);
        for (const auto& [name, draw] : routes) {
            SCOPED_TRACE(testing::Message() << name << " format " << static_cast<int>(format));
            // A fresh sky surface and a fresh picture for each route, so no route sees another
            // route's layers.
            auto dest = Destination(std::vector<uint32_t>(size_t{kWidth} * kHeight, sky), kWidth, kHeight);
            auto picture = DisplayTest::MakeImage(8, 8, light);
            for (int layer = 0; layer < 30; ++layer)
                draw(*dest, *picture, layer);
            // Counts channel fields lower than the sky's. Both words are masked with the same
            // channel mask, so the fields compare at the same shift and need no shifting.
            int darker = 0;
            const uint32_t masks[3] = {static_cast<uint32_t>(mDisplay->mRedMask),
                                       static_cast<uint32_t>(mDisplay->mGreenMask),
                                       static_cast<uint32_t>(mDisplay->mBlueMask)};
            for (uint32_t w : StoredWords(dest->mSurface))
                for (uint32_t m : masks)
                    if ((w & m) < (sky & m))
                        ++darker;
            EXPECT_EQ(darker, 0);
        }
    }
}

} // namespace
