/*
 * Checks DDImage's rotated and float blits against independent routes to the same picture: a
 * transcribed model of the formulas (SurfaceReference), the general per-pixel loop against the
 * unturned fast blit, the packed ordered path against the per-channel one, and MemoryImage's own
 * rotated blit. The RotateTest fixture builds a destination surface from given words, draws once,
 * and reads back the stored words, so each check compares word vectors. The helpers switch two
 * process-wide flags, gDisplayRGBOrdered and UnturnedBlitFastPath, and TearDown resets both.
 * Random tests seed mt19937 from the format, so a failing round repeats exactly.
 */
#include "graphics/display/DDImage.h"

#include "graphics/display/DDInterface.h"
#include "graphics/display/DrawnSurfaceReference.h"
#include "graphics/display/RandomSource.h"
#include "graphics/display/SurfaceTestSupport.h"
#include "graphics/image/FixedWeightSample.h"
#include "graphics/types/Color.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace Platform;
using DisplayTest::StoredWords;
using Tandry::Color;
using Tandry::DDImage;
using Tandry::MemoryImage;
using Tandry::Rect;

constexpr auto& kFormats = DisplayTest::kSurfaceFormats;
const Color kWhite(255, 255, 255, 255);
// Default destination size for Draw and Rewritten; the 8 x 6 probe drawn at (4.25, 3.5) and turned
// 0.6 radians around (3.5, 2.5) lands inside it.
constexpr int kWidth = 24, kHeight = 20;

// Adds drawing helpers that return stored words; because they and the tests write global display
// flags, TearDown must undo them.
class RotateTest : public DisplayTest::SurfaceFixture {
protected:
    void TearDown() override
    {
        // Tests assign both globals directly. Resetting them to false and true here keeps one
        // test's setting from reaching the next before the base fixture tears the display down.
        Tandry::gDisplayRGBOrdered = false;
        Tandry::UnturnedBlitFastPath() = true;
        SurfaceFixture::TearDown();
    }

    // Draws src rotated onto a surface of the given words; the stored words after.
    std::vector<uint32_t> Draw(const std::vector<uint32_t>& words, MemoryImage& src, float x, float y,
                               const Color& color, int mode, double angle)
    {
        auto dest = Destination(words, kWidth, kHeight);
        // The clip is the whole surface and the turning point is fixed at (3.5, 2.5), so every
        // Draw and Rewritten call shares one geometry.
        dest->BltRotated(&src, x, y, Rect(0, 0, src.mWidth, src.mHeight), Rect(0, 0, kWidth, kHeight), color, mode,
                         angle, 3.5f, 2.5f);
        return StoredWords(dest->mSurface);
    }

    // words with the pixels the rotated 8 x 6 source covers replaced by kept's.
    std::vector<uint32_t> Rewritten(const std::vector<uint32_t>& words, const std::vector<uint32_t>& kept)
    {
        // Draws an opaque white probe onto zeros with the same place, angle 0.6 and centre the
        // tests use, so every covered pixel ends non-zero. The values 4.25, 3.5 and 0.6 are
        // written here as well as in the tests, and both copies must change together.
        auto probe = DisplayTest::MakeImage(8, 6, std::vector<uint32_t>(48, 0xFFFFFFFFu));
        const std::vector<uint32_t> zero(words.size(), 0);
        const std::vector<uint32_t> drawn = Draw(zero, *probe, 4.25f, 3.5f, Color(255, 255, 255, 255), 0, 0.6);
        std::vector<uint32_t> out = words;
        for (size_t i = 0; i < out.size(); ++i) {
            // Only pixels the probe reached take kept's word; the rest keep the destination's word
            // untouched.
            if (drawn[i] != 0)
                out[i] = kept[i];
        }
        return out;
    }

    // The stored words after draw(destination holding words, width x kHeight)
    // through the general loop, and after the same through the unturned blit.
    template <class Draw>
    std::pair<std::vector<uint32_t>, std::vector<uint32_t>> GeneralThenUnturned(const std::vector<uint32_t>& words,
                                                                                int width, const Draw& draw)
    {
        // drawn[0] comes from the general loop (switch false) and drawn[1] from the unturned blit
        // (switch true). Each pass gets a fresh destination from the same words, so the two start
        // identical.
        std::vector<uint32_t> drawn[2];
        for (int fast = 0; fast < 2; ++fast) {
            Tandry::UnturnedBlitFastPath() = fast != 0;
            auto dest = Destination(words, width, kHeight);
            draw(*dest);
            drawn[fast] = StoredWords(dest->mSurface);
        }
        return {drawn[0], drawn[1]};
    }

    // The stored words after src is drawn rotated onto a width x height
    // surface of the given words, and the model's words after the same call.
    std::pair<std::vector<uint32_t>, std::vector<uint32_t>> DrawnAndTranscribed(
        const std::vector<uint32_t>& words, int width, int height, const DisplayTest::RandomSource& src, float x,
        float y, const Rect& from, const Rect& clip, const Color& color, int mode, double angle, float cx, float cy,
        bool ordered)
    {
        // Set before the surface is built and drawn, so the blit follows the same order the model
        // is told through ordered.
        Tandry::gDisplayRGBOrdered = ordered;
        auto dest = Destination(words, width, height);
        // The model starts from the same layout and words as the surface. It is run before the
        // real blit, and the two share no state.
        SurfaceReference::Surface model{Layout(), width, height, words};
        SurfaceReference::Rotated(model, src.model, x, y, from, clip, color, mode, angle, cx, cy, ordered);
        dest->BltRotated(src.image.get(), x, y, from, clip, color, mode, angle, cx, cy);
        return {StoredWords(dest->mSurface), model.words};
    }

    // Union of the channel masks. Alpha and padding bits fall outside it and are not kept when a
    // pixel is rewritten from its fields.
    uint32_t ColourMask() const
    {
        return static_cast<uint32_t>(mDisplay->mRedMask | mDisplay->mGreenMask | mDisplay->mBlueMask);
    }
};

TEST_F(RotateTest, PixelsThatAddNothingRewriteTheDestinationUnchanged)
{
    // Each format draws three ways that add no colour. The result must be the destination with
    // only the covered pixels reduced to their colour bits.
    for (DDrawFormat format : kFormats) {
        Up(format);
        std::mt19937 rng(11u + static_cast<uint32_t>(format));
        const uint32_t colours = ColourMask();
        const std::vector<uint32_t> words = RandomWords(rng, size_t{kWidth} * kHeight);
        // Each covered pixel should hold exactly this: its old word with every bit outside the
        // channel masks cleared.
        std::vector<uint32_t> kept = words;
        for (uint32_t& w : kept)
            w &= colours;
        // Transparent texels in normal mode.
        auto clear = DisplayTest::MakeImage(8, 6, std::vector<uint32_t>(48, 0x00FFFFFFu));
        // Every drawn pixel is rewritten from its fields, so bits outside the masks go.
        EXPECT_EQ(Draw(words, *clear, 4.25f, 3.5f, kWhite, 0, 0.6), Rewritten(words, kept)) << static_cast<int>(format);
        // Random opaque texels, so only the colour's alpha of 0 or the black additive colour makes
        // the draw add nothing.
        auto opaque = DisplayTest::MakeImage(8, 6, DisplayTest::RandomPixels(rng, 48));
        // A colour of alpha 0 weighs every texel 0.
        EXPECT_EQ(Draw(words, *opaque, 4.25f, 3.5f, Color(90, 200, 10, 0), 0, 0.6), Rewritten(words, kept));
        // Additive with a black colour adds nothing.
        EXPECT_EQ(Draw(words, *opaque, 4.25f, 3.5f, Color(0, 0, 0, 255), 1, 0.6), Rewritten(words, kept));
    }
}

TEST_F(RotateTest, NearlyOpaqueSamplesOnPacked565TakeTheSourceFieldsAlone)
{
    // 565 is ordered after Up, which the assert confirms, so this exercises the packed path.
    Up(DDrawFormat::R5G6B5);
    ASSERT_TRUE(Tandry::gDisplayRGBOrdered);
    // At angle 0 on whole positions w00 = 65534, so A = 254 and k = 0.
    auto src = DisplayTest::MakeImage(6, 5, std::vector<uint32_t>(30, 0xFFFFFFFFu));
    std::mt19937 rng(5);
    const std::vector<uint32_t> words = RandomWords(rng, size_t{kWidth} * kHeight);
    // Whole position (2, 3) at angle 0. Each covered pixel then samples one texel almost fully, as
    // the comment above works out.
    const std::vector<uint32_t> after = Draw(words, *src, 2.0f, 3.0f, kWhite, 0, 0.0);
    int drawn = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] != words[i]) {
            // Every changed pixel must be pure 565 white. A covered pixel whose random word was
            // already 0xFFFF does not show as changed, which does no harm.
            EXPECT_EQ(after[i], 0xFFFFu) << i;
            ++drawn;
        }
    }
    // Stops the test passing vacuously if the draw changed nothing.
    EXPECT_GT(drawn, 0);
}

// Shifts the masked field down by the mask's lowest set bit and returns the absolute difference.
// For example, 565 green (mask 0x07E0, shift 5) on 0x07E0 and 0x07C0 gives |63 - 62| = 1. The mask
// must be non-zero, because __builtin_ctz is undefined for zero.
int ChannelGap(uint32_t a, uint32_t b, uint32_t mask)
{
    const int shift = __builtin_ctz(mask);
    return std::abs(static_cast<int>((a & mask) >> shift) - static_cast<int>((b & mask) >> shift));
}

TEST_F(RotateTest, PackedAndGeneralWhiteFormsDifferByAtMostOneStep)
{
    // These three formats start ordered, so the same draw can run once packed and once through the
    // per-channel general form.
    for (DDrawFormat format : {DDrawFormat::R5G6B5, DDrawFormat::X1R5G5B5, DDrawFormat::X8R8G8B8}) {
        Up(format);
        ASSERT_TRUE(Tandry::gDisplayRGBOrdered);
        std::mt19937 rng(21u + static_cast<uint32_t>(format));
        for (int round = 0; round < 6; ++round) {
            auto src = DisplayTest::MakeImage(9, 7, DisplayTest::RandomPixels(rng, 63));
            const std::vector<uint32_t> words = RandomWords(rng, size_t{kWidth} * kHeight);
            // An angle from 0 to 6.27 radians in steps of 0.01.
            const double angle = static_cast<double>(rng() % 628) / 100.0;
            Tandry::gDisplayRGBOrdered = true;
            const std::vector<uint32_t> packed = Draw(words, *src, 6.3f, 5.1f, kWhite, 0, angle);
            Tandry::gDisplayRGBOrdered = false;
            const std::vector<uint32_t> general = Draw(words, *src, 6.3f, 5.1f, kWhite, 0, angle);
            for (size_t i = 0; i < packed.size(); ++i) {
                // With 8-bit channels the two forms must agree word for word. On 5- and 6-bit
                // fields each channel may differ by one step.
                if (format == DDrawFormat::X8R8G8B8) {
                    ASSERT_EQ(packed[i], general[i]) << i;
                    continue;
                }
                for (uint32_t mask : {static_cast<uint32_t>(mDisplay->mRedMask),
                                      static_cast<uint32_t>(mDisplay->mGreenMask),
                                      static_cast<uint32_t>(mDisplay->mBlueMask)})
                    ASSERT_LE(ChannelGap(packed[i], general[i], mask), 1) << i;
            }
        }
    }
}

// The shared geometry: at angle 0 the surface changes exactly the pixels the
// memory routine changes.
TEST_F(RotateTest, AtAngleZeroTheSurfaceAndMemoryRoutinesDrawTheSamePixels)
{
    // One 32-bit format is enough, because only which pixels change is compared, not their values.
    Up(DDrawFormat::X8R8G8B8);
    // Opaque, non-zero texels, so every pixel either routine reaches becomes non-zero on the zero
    // destination.
    const std::vector<uint32_t> texels(7 * 5, 0xFFC86432u);
    // Whole, fractional, negative (partly off the top left) and near the bottom right (partly off)
    // places.
    for (const auto& at : {std::pair(3.0f, 2.0f), std::pair(3.4f, 2.7f), std::pair(-2.5f, -1.25f),
                           std::pair(20.9f, 17.1f)}) {
        auto src = DisplayTest::MakeImage(7, 5, texels);
        MemoryImage memory;
        const std::vector<uint32_t> empty(size_t{kWidth} * kHeight, 0);
        memory.SetBits(empty.data(), kWidth, kHeight, true);
        // The qualified name calls MemoryImage's own routine with no virtual dispatch, at angle 0
        // around (0, 0).
        memory.MemoryImage::BltRotated(src.get(), at.first, at.second, Rect(0, 0, 7, 5), Rect(0, 0, kWidth, kHeight),
                                       kWhite, 0, 0.0, 0.0f, 0.0f);
        auto dest = Destination(empty, kWidth, kHeight);
        dest->BltF(src.get(), at.first, at.second, Rect(0, 0, 7, 5), Rect(0, 0, kWidth, kHeight), kWhite, 0);
        const std::vector<uint32_t> surface = StoredWords(dest->mSurface);
        const uint32_t* bits = memory.GetBits();
        for (size_t i = 0; i < surface.size(); ++i)
            EXPECT_EQ(surface[i] != 0, bits[i] != 0) << at.first << "," << at.second << " pixel " << i;
    }
}

// Covers four reasons a call cannot draw. Each must leave the change count, leave no lock held,
// keep the memory bits and leave the surface unchanged.
TEST_F(RotateTest, NothingIsDrawnAndTheMemoryCopiesStayWhenTheCallCannotDraw)
{
    Up(DDrawFormat::R5G6B5);
    auto src = DisplayTest::MakeImage(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu));
    enum class Why { NoDraw, EmptyBox, FailedLock, NotANumber };
    for (Why why : {Why::NoDraw, Why::EmptyBox, Why::FailedLock, Why::NotANumber}) {
        // A fresh destination for each reason, so its flag, clip or injected failure affects only
        // that pass.
        auto dest = std::make_unique<DDImage>(mDisplay);
        const std::vector<uint32_t> black(64, 0xFF000000u);
        // On R5G6B5 this black picture is stored as zero words, which is the all-zero surface the
        // last check expects.
        dest->SetBits(black.data(), 8, 8, true);
        ASSERT_TRUE(dest->CreateSurface());
        Rect clip(0, 0, 8, 8);
        double angle = 0.3;
        if (why == Why::NoDraw)
            dest->mNoDraw = true;
        if (why == Why::EmptyBox)
            clip = Rect(0, 0, 8, 0);
        if (why == Why::FailedLock)
            Inject({DDrawOp::Lock, DDERR_SURFACEBUSY});
        if (why == Why::NotANumber)
            angle = std::numeric_limits<double>::quiet_NaN();
        const int changes = dest->mChangeCount;
        dest->BltRotated(src.get(), 2.0f, 2.0f, Rect(0, 0, 4, 4), clip, kWhite, 0, angle, 2.0f, 2.0f);
        // The memory copy must survive even though the surface was made from it.
        EXPECT_TRUE(dest->mBits != nullptr) << static_cast<int>(why);
        EXPECT_EQ(dest->mChangeCount, changes);
        EXPECT_EQ(dest->mLockCount, 0);
        dest->mNoDraw = false;
        EXPECT_EQ(StoredWords(dest->mSurface), std::vector<uint32_t>(64, 0u));
    }
}

TEST_F(RotateTest, AgreesWithTheTranscription)
{
    // Includes channels outside 0..255 and a fully transparent colour, which the model must handle
    // like the blit.
    const Color colors[] = {kWhite, Color(255, 255, 255, 128), Color(200, 100, 50, 255), Color(30, 220, 140, 77),
                            Color(300, -5, 255, 255), Color(0, 0, 0, 0)};
    for (DDrawFormat format : kFormats) {
        Up(format);
        std::mt19937 rng(static_cast<uint32_t>(format) * 17u + 3u);
        for (int round = 0; round < 40; ++round) {
            // Sources of 2..10 by 2..8 pixels.
            const int sw = 2 + static_cast<int>(rng() % 9), sh = 2 + static_cast<int>(rng() % 7);
            const DisplayTest::RandomSource src = DisplayTest::MakeRandomSource(rng, sw, sh);
            const Rect from = DisplayTest::RandomPart(rng, sw, sh);
            const Rect clip(static_cast<int>(rng() % 6), static_cast<int>(rng() % 5), 10 + static_cast<int>(rng() % 14),
                            8 + static_cast<int>(rng() % 12));
            // The clip is cut to the surface, so it never reaches past the destination.
            const Rect clipInside = Rect::Intersection(clip, Rect(0, 0, kWidth, kHeight));
            // x runs from -5 to 19.9375 and y from -4 to 15.9375 in sixteenths, so sources can
            // hang off every edge. cx and cy run from 0 to 9.9375 and 7.9375.
            const float x = static_cast<float>(static_cast<int>(rng() % 400) - 80) / 16.0f;
            const float y = static_cast<float>(static_cast<int>(rng() % 320) - 64) / 16.0f;
            const float cx = static_cast<float>(rng() % 160) / 16.0f, cy = static_cast<float>(rng() % 128) / 16.0f;
            // One round in five is exactly angle 0. The others range from -6.5 to 6.49 radians.
            const double angle = rng() % 5 == 0 ? 0.0 : static_cast<double>(static_cast<int>(rng() % 1300) - 650) / 100.0;
            const Color color = colors[rng() % std::size(colors)];
            // Draw modes 0, 1 and 2.
            const int mode = static_cast<int>(rng() % 3);
            const bool ordered = rng() % 2 != 0;
            SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format) << " round " << round);

            const std::vector<uint32_t> words = RandomWords(rng, size_t{kWidth} * kHeight);
            const auto [drawn, model] = DrawnAndTranscribed(words, kWidth, kHeight, src, x, y, from, clipInside, color,
                                                            mode, angle, cx, cy, ordered);
            ASSERT_EQ(drawn, model);
        }
    }
}

// The unturned blit (BltF, and BltRotated at angle 0) against the general
// loop it replaces, in every surface format: the same words, bit for bit.
TEST_F(RotateTest, UnturnedBlitsDrawTheWordsOfTheGeneralLoop)
{
    // Only in-range colours here, against the general loop rather than the model.
    const Color colors[] = {kWhite, Color(255, 255, 255, 128), Color(200, 100, 50, 255), Color(30, 220, 140, 77)};
    // Wider than kWidth, so long sources have room for full rows.
    constexpr int kWide = 40;
    for (DDrawFormat format : kFormats) {
        Up(format);
        std::mt19937 rng(static_cast<uint32_t>(format) * 31u + 7u);
        for (int round = 0; round < 60; ++round) {
            // Sources 2..31 pixels wide.
            const int sw = 2 + static_cast<int>(rng() % 30), sh = 2 + static_cast<int>(rng() % 7);
            const DisplayTest::RandomSource src = DisplayTest::MakeRandomSource(rng, sw, sh);
            const Rect from = DisplayTest::RandomPart(rng, sw, sh);
            const Rect clip = Rect::Intersection(Rect(static_cast<int>(rng() % 6), static_cast<int>(rng() % 5),
                                                      10 + static_cast<int>(rng() % 34), 8 + static_cast<int>(rng() % 12)),
                                                 Rect(0, 0, kWide, kHeight));
            // Half the rounds use whole places, where the unturned blit can copy texels
            // one-to-one; the rest use sixteenths.
            const bool whole = rng() % 2 == 0;
            const float x = whole ? static_cast<float>(static_cast<int>(rng() % 30) - 5)
                                  : static_cast<float>(static_cast<int>(rng() % 400) - 80) / 16.0f;
            const float y = whole ? static_cast<float>(static_cast<int>(rng() % 20) - 4)
                                  : static_cast<float>(static_cast<int>(rng() % 320) - 64) / 16.0f;
            const Color color = colors[rng() % std::size(colors)];
            // Additive in one round of four, normal otherwise.
            const int mode = rng() % 4 == 0 ? 1 : 0;
            // Set once before both passes, so the general and unturned draws see the same order.
            Tandry::gDisplayRGBOrdered = rng() % 2 != 0;
            // Half the rounds reach the unturned path through BltF, half through BltRotated at
            // angle 0 around (0, 0).
            const bool viaBltF = rng() % 2 == 0;
            const std::vector<uint32_t> words = RandomWords(rng, size_t{kWide} * kHeight);
            SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format) << " round " << round);

            const auto drawn = GeneralThenUnturned(words, kWide, [&](DDImage& dest) {
                if (viaBltF)
                    dest.BltF(src.image.get(), x, y, from, clip, color, mode);
                else
                    dest.BltRotated(src.image.get(), x, y, from, clip, color, mode, 0.0, 0.0f, 0.0f);
            });
            // The unturned blit must store exactly the general loop's words.
            ASSERT_EQ(drawn.second, drawn.first);
        }
    }
}

// Pictures as scenes draw them: whole places, white, rows made of runs of
// opaque, clear and partly clear pixels long enough to fill groups of eight
// of one kind, onto words with every bit set at random. The unturned blit
// must store the words of the general loop, which it replaces, bit for bit.
TEST_F(RotateTest, OpaqueAndClearRunsAtWholePlacesDrawTheWordsOfTheGeneralLoop)
{
    // Wide enough for sources up to 77 pixels plus offsets.
    constexpr int kWide = 90;
    for (DDrawFormat format : kFormats) {
        Up(format);
        std::mt19937 rng(static_cast<uint32_t>(format) * 17u + 3u);
        for (int round = 0; round < 80; ++round) {
            // Sources 8..77 wide and 1..6 tall, at least one group of eight per row.
            const int sw = 8 + static_cast<int>(rng() % 70), sh = 1 + static_cast<int>(rng() % 6);
            std::vector<uint32_t> pixels;
            // Fills in runs of 1..24 pixels of one kind: alpha 255, alpha 0, or a random alpha in
            // 0..255. The random alpha can itself be 0 or 255. The last run may overshoot and is
            // trimmed below.
            while (pixels.size() < static_cast<size_t>(sw) * sh) {
                const uint32_t kind = rng() % 3;
                for (int n = 1 + static_cast<int>(rng() % 24); n > 0; --n)
                    pixels.push_back((kind == 0 ? 0xFFu : kind == 1 ? 0u : rng() % 256) << 24 | (rng() & 0xFFFFFF));
            }
            pixels.resize(static_cast<size_t>(sw) * sh);
            auto src = DisplayTest::MakeImage(sw, sh, pixels);
            // In a quarter of the rounds each colour is reduced to one of seven values, keeping
            // the alphas, so Palletize can build its table. The image is then remade from the
            // reduced pixels.
            if (rng() % 4 == 0) {
                for (uint32_t& p : pixels)
                    p = (p & 0xFF000000u) | ((p & 0xFFFFFF) % 7) * 0x2B1D0Fu;
                src = DisplayTest::MakeImage(sw, sh, pixels);
                ASSERT_TRUE(src->Palletize());
            }
            const Rect from = rng() % 2 == 0 ? Rect(0, 0, sw, sh) : DisplayTest::RandomPart(rng, sw, sh);
            const Rect clip = Rect::Intersection(Rect(static_cast<int>(rng() % 9), static_cast<int>(rng() % 5),
                                                      20 + static_cast<int>(rng() % 80), 6 + static_cast<int>(rng() % 16)),
                                                 Rect(0, 0, kWide, kHeight));
            // Whole places only, from -10 to 29 across and -4 to 19 down.
            const float x = static_cast<float>(static_cast<int>(rng() % 40) - 10);
            const float y = static_cast<float>(static_cast<int>(rng() % 24) - 4);
            const std::vector<uint32_t> words = RandomWords(rng, size_t{kWide} * kHeight);
            SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format) << " round " << round);
            const auto drawn =
                GeneralThenUnturned(words, kWide, [&](DDImage& dest) { dest.BltF(src.get(), x, y, from, clip, kWhite, 0); });
            // The unturned word stream must equal the general loop's, bit for bit.
            ASSERT_EQ(drawn.second, drawn.first);
        }
    }
}

// Turned white blits onto 32-bit surfaces, which take their samples eight
// at a time, of pictures wide enough for spans of many groups of eight and a
// few pixels over, in display order and not: the stored words must be the
// model's, bit for bit, whatever the angle, the turning point, the place and
// the clip (angles beyond a whole turn and places left of and above the
// surface make the steps' sums wrap).
TEST_F(RotateTest, TurnedWhiteBlitsOfWidePicturesAgreeWithTheTranscription)
{
    // A taller, wider surface so sources up to 58 x 21 can turn fully inside it or cross its
    // edges.
    constexpr int kWide = 72, kTall = 44;
    // Only the 32-bit layouts, where turned white samples are taken eight at a time.
    for (DDrawFormat format : {DDrawFormat::X8R8G8B8, DDrawFormat::A8R8G8B8}) {
        Up(format);
        std::mt19937 rng(static_cast<uint32_t>(format) * 29u + 11u);
        for (int round = 0; round < 300; ++round) {
            // At least nine wide, so spans hold a group of eight plus more.
            const int sw = 9 + static_cast<int>(rng() % 50), sh = 2 + static_cast<int>(rng() % 20);
            DisplayTest::RandomSource src;
            // The model's pixels are made first and the image is built from them, so both hold the
            // same ARGB words.
            src.model = {sw, sh, DisplayTest::RandomPixels(rng, static_cast<size_t>(sw) * sh)};
            // One round in three is palettised.
            src.palettised = rng() % 3 == 0;
            if (src.palettised) {
                // Few enough alphas and colours for a table of 256 however large the picture.
                for (uint32_t& p : src.model.argb)
                    p = (p & 0xE0000000u) | (p >> 3 & 0x1F000000u) | ((p & 0xFFFFFF) % 5) * 0x332211u;
            }
            src.image = DisplayTest::MakeImage(sw, sh, src.model.argb);
            if (src.palettised) {
                ASSERT_TRUE(src.image->Palletize());
            }
            // Half the rounds use the whole source, half a random part.
            const Rect from = rng() % 2 == 0 ? Rect(0, 0, sw, sh) : DisplayTest::RandomPart(rng, sw, sh);
            const Rect clip = Rect::Intersection(Rect(static_cast<int>(rng() % 8), static_cast<int>(rng() % 8),
                                                      16 + static_cast<int>(rng() % 64), 10 + static_cast<int>(rng() % 40)),
                                                 Rect(0, 0, kWide, kTall));
            // x from -18.75 to 56.1875 and y from -9.375 to 34.3125. cx reaches 39.9375 and cy
            // 19.9375.
            const float x = static_cast<float>(static_cast<int>(rng() % 1200) - 300) / 16.0f;
            const float y = static_cast<float>(static_cast<int>(rng() % 700) - 150) / 16.0f;
            const float cx = static_cast<float>(rng() % 640) / 16.0f, cy = static_cast<float>(rng() % 320) / 16.0f;
            // From -13 to 12.99 radians, beyond a whole turn either way.
            const double angle = static_cast<double>(static_cast<int>(rng() % 2600) - 1300) / 100.0;
            // Display order in three rounds of four.
            const bool ordered = rng() % 4 != 0;
            SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format) << " round " << round);

            const std::vector<uint32_t> words = RandomWords(rng, size_t{kWide} * kTall);
            const auto [drawn, model] =
                DrawnAndTranscribed(words, kWide, kTall, src, x, y, from, clip, kWhite, 0, angle, cx, cy, ordered);
            ASSERT_EQ(drawn, model);
        }
    }
}

// A frame drawn only where it changed draws its pictures through a clip cut to
// each changed part, and a float blit at a whole place is taken as drawing
// inside any clip exactly what it draws whole: over random pictures (opaque,
// clear and partly clear runs), places and clips, on every surface format.
TEST_F(RotateTest, AFloatBlitAtAWholePlaceDrawsInsideAnyClipWhatItDrawsWhole)
{
    // Compares the clipped draw with an unclipped one inside the clip only, since outside it the
    // clipped draw leaves the destination as it was.
    constexpr int kWide = 90;
    for (DDrawFormat format : kFormats) {
        Up(format);
        std::mt19937 rng(static_cast<uint32_t>(format) * 31u + 5u);
        for (int round = 0; round < 200; ++round) {
            const int sw = 8 + static_cast<int>(rng() % 70), sh = 1 + static_cast<int>(rng() % 16);
            std::vector<uint32_t> pixels(static_cast<size_t>(sw) * sh);
            for (uint32_t& p : pixels) {
                const uint32_t kind = rng() % 3;
                // Each pixel is independently opaque, clear, or of random alpha 0..255.
                p = (kind == 0 ? 0xFFu : kind == 1 ? 0u : rng() % 256) << 24 | (rng() & 0xFFFFFF);
            }
            auto src = DisplayTest::MakeImage(sw, sh, pixels);
            const Rect whole(0, 0, kWide, kHeight);
            // The origin lies inside the surface and both sides are at least 1, so the cut clip is
            // never empty.
            const Rect clip = Rect::Intersection(Rect(static_cast<int>(rng() % 40), static_cast<int>(rng() % 10),
                                                      1 + static_cast<int>(rng() % 60), 1 + static_cast<int>(rng() % 16)),
                                                 whole);
            const float x = static_cast<float>(static_cast<int>(rng() % 40) - 10);
            const float y = static_cast<float>(static_cast<int>(rng() % 24) - 4);
            const std::vector<uint32_t> words = RandomWords(rng, size_t{kWide} * kHeight);
            // Two destinations from the same words: one drawn through the whole surface, one
            // through the clip.
            auto unclipped = Destination(words, kWide, kHeight);
            unclipped->BltF(src.get(), x, y, Rect(0, 0, sw, sh), whole, kWhite, 0);
            auto cut = Destination(words, kWide, kHeight);
            cut->BltF(src.get(), x, y, Rect(0, 0, sw, sh), clip, kWhite, 0);
            const std::vector<uint32_t> expected = StoredWords(unclipped->mSurface);
            const std::vector<uint32_t> drawn = StoredWords(cut->mSurface);
            SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format) << " round " << round);
            // Walks only the clip's pixels, indexing row-major with kWide words per row.
            for (int py = clip.y; py < clip.y + clip.height; ++py) {
                for (int px = clip.x; px < clip.x + clip.width; ++px) {
                    const size_t i = static_cast<size_t>(py) * kWide + px;
                    ASSERT_EQ(drawn[i], expected[i]) << "at " << px << "," << py;
                }
            }
        }
    }
}

} // namespace
