// Pixels taken over without a copy must leave an image exactly as the copy
// does, and the alpha scan that stops early must answer as a full walk.
#include "graphics/image/MemoryImage.h"

#include <cstdint>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/display/NativeDisplay.h"
#include "graphics/image/FakeHostTest.h"

namespace {

using Tandry::MemoryImage;
using TandryTest::FakeHostTest;
using TandryTest::FakeTextures;
using Event = TandryTest::FakeImageHost::Event;

// The FakeHostTest base supplies mHost, whose recorded calls the adopt test compares.
class MemoryImageAdoptTest : public FakeHostTest {};

// What an image holds after it was given a picture, marker word included.
struct State {
    int width;
    int height;
    // Every pixel plus the one word after the last.
    std::vector<uint32_t> words;
    bool hasTrans;
    bool hasAlpha;
    bool alphaDirty;
    // Whether the alpha flags were set with ForceAlphaFlags rather than found by the scan.
    bool forced;
    int changeCount;
    // True if either the colour table or the colour indices exist.
    bool palettised;
    // True if any of the three alpha caches was built.
    bool caches;
    bool textures;

    // The defaulted comparison covers every field, so two states differ if any flag, count, size
    // or word differs.
    bool operator==(const State&) const = default;
};

// Reads width times height plus one words, so the word after the last pixel is compared as well:
// the adopted buffer's extra word starts as junk, and the check shows it ends as SetBits leaves
// it. Null bits give an empty vector.
State StateOf(const MemoryImage& image)
{
    const size_t words = static_cast<size_t>(image.mWidth) * image.mHeight + 1;
    return {image.mWidth,
            image.mHeight,
            image.mBits ? std::vector<uint32_t>(image.mBits.get(), image.mBits.get() + words)
                        : std::vector<uint32_t>{},
            image.mHasTrans,
            image.mHasAlpha,
            image.mAlphaDirty,
            image.mForced,
            image.mChangeCount,
            image.mColorTable != nullptr || image.mColorIndices != nullptr,
            image.mNativeAlpha != nullptr || image.mRLAlpha != nullptr || image.mRLAdditive != nullptr,
            image.mTextureData != nullptr};
}

// One word longer than the pixels, so the buffer has the extra word StateOf reads.
std::unique_ptr<uint32_t[]> Adoptable(const std::vector<uint32_t>& pixels)
{
    // The spare word holds junk, as a decoder leaves it.
    auto bits = std::make_unique<uint32_t[]>(pixels.size() + 1);
    std::copy(pixels.begin(), pixels.end(), bits.get());
    bits[pixels.size()] = 0xDEADBEEF;
    return bits;
}

// Alpha 0, 255 or in between, each kind mostly absent so that the scan's
// answers turn on a few pixels anywhere in the picture.
std::vector<uint32_t> RandomPicture(std::mt19937& rng, size_t count)
{
    // mix 0 and 3 give an opaque picture, 1 gives any alpha and 2 gives only 0 or 255, so half the
    // pictures start fully opaque.
    std::vector<uint32_t> pixels(count);
    const int mix = static_cast<int>(rng() % 4);
    for (uint32_t& pixel : pixels) {
        uint32_t alpha = 255;
        if (mix == 1)
            alpha = rng() % 256;
        else if (mix == 2)
            alpha = rng() % 2 == 0 ? 0 : 255;
        pixel = alpha << 24 | (rng() & 0xFFFFFF);
    }
    // A few odd pixels at random places and at the scan's block edges.
    const size_t places[] = {rng() % count, count - 1, 1023 % count, 1024 % count, 1025 % count, 2047 % count};
    for (size_t place : places) {
        switch (rng() % 4) {
        // Each place is made clear one time in four and partial, with alpha 1 to 254, one time in
        // four; otherwise it is left as it was.
        case 0: pixels[place] &= 0x00FFFFFF; break;
        case 1: pixels[place] = (pixels[place] & 0x00FFFFFF) | (1 + rng() % 254) << 24; break;
        default: break;
        }
    }
    return pixels;
}

// The flags from their definition: some pixel clear, some strictly between.
std::pair<bool, bool> ModelFlags(const std::vector<uint32_t>& pixels)
{
    // Walks every pixel with no early exit, giving the answers the scan must match.
    bool clear = false;
    bool partial = false;
    for (uint32_t pixel : pixels) {
        const uint32_t alpha = pixel >> 24;
        clear = clear || alpha == 0;
        partial = partial || (alpha > 0 && alpha < 255);
    }
    return {clear, partial};
}

enum class Before { Fresh, SameSize, OtherSize, Palettised, WithCaches, WithTextures, Forced };

void Prepare(MemoryImage& image, Before before, int width, int height)
{
    // A full-size picture at half alpha, and a 3 by 2 opaque one for the states with a different
    // size.
    const std::vector<uint32_t> old(static_cast<size_t>(width) * height, 0x80123456);
    const std::vector<uint32_t> other(6, 0xFF00FF00);
    switch (before) {
    case Before::Fresh: break;
    case Before::SameSize: image.SetBits(old.data(), width, height, true); break;
    case Before::OtherSize: image.SetBits(other.data(), 3, 2, true); break;
    case Before::Palettised:
        image.SetBits(other.data(), 3, 2, true);
        // An ASSERT in a void function returns only from Prepare; the failure is still recorded
        // and the test goes on.
        ASSERT_TRUE(image.Palletize());
        break;
    case Before::WithCaches: {
        image.SetBits(other.data(), 3, 2, true);
        const Tandry::NativeDisplay display = Tandry::NativeDisplay::Argb8888();
        // Asking for display-format data and the alpha run table builds caches, so the caches flag
        // starts true.
        ASSERT_NE(image.GetDisplayFormatData(&display), nullptr);
        ASSERT_NE(image.GetAlphaRunTable(), nullptr);
        break;
    }
    case Before::WithTextures:
        image.SetBits(old.data(), width, height, false);
        image.mTextureData = FakeTextures();
        break;
    case Before::Forced:
        image.SetBits(old.data(), width, height, false);
        // The flags are pinned as no clear pixels but some partial ones, which differs from what
        // the half-alpha picture would be found to have.
        image.ForceAlphaFlags(false, true);
        break;
    }
}

TEST_F(MemoryImageAdoptTest, AdoptedPixelsLeaveTheImageAsCopiedOnesDo)
{
    std::mt19937 rng(20261213);
    // The 1024 and 1025 pixel sizes end just at and just past 1024 pixels.
    const std::pair<int, int> sizes[] = {{1, 1}, {5, 1}, {1, 1024}, {1025, 1}, {33, 31}, {64, 64}, {300, 7}};
    const Before befores[] = {Before::Fresh,      Before::SameSize,     Before::OtherSize, Before::Palettised,
                              Before::WithCaches, Before::WithTextures, Before::Forced};
    for (int round = 0; round < 4; ++round) {
        for (auto [width, height] : sizes) {
            for (Before before : befores) {
                for (bool commit : {false, true}) {
                    SCOPED_TRACE(testing::Message() << round << ": " << width << "x" << height << " before "
                                                    << static_cast<int>(before) << " commit " << commit);
                    const std::vector<uint32_t> pixels =
                        RandomPicture(rng, static_cast<size_t>(width) * static_cast<size_t>(height));
                    MemoryImage copied;
                    MemoryImage adopted;
                    Prepare(copied, before, width, height);
                    Prepare(adopted, before, width, height);
                    // Both images must start the same, or a difference afterwards would say
                    // nothing about the two calls.
                    ASSERT_EQ(StateOf(copied), StateOf(adopted));

                    // The host calls made by each method are taken separately, and their counts
                    // must match.
                    mHost.calls.clear();
                    copied.SetBits(pixels.data(), width, height, commit);
                    const std::vector<TandryTest::FakeImageHost::Call> copyCalls = mHost.calls;
                    mHost.calls.clear();
                    adopted.AdoptBits(Adoptable(pixels), width, height, commit);
                    EXPECT_EQ(StateOf(adopted), StateOf(copied));
                    EXPECT_EQ(mHost.calls.size(), copyCalls.size());
                    // Forced flags stay as set, and without a commit nothing says the flags were
                    // found, so the model is compared only after a commit on an unforced image.
                    if (commit && before != Before::Forced) {
                        EXPECT_EQ(std::make_pair(adopted.mHasTrans, adopted.mHasAlpha), ModelFlags(pixels));
                    }
                    // Both draw the same afterwards.
                    adopted.ScanAlpha();
                    copied.ScanAlpha();
                    EXPECT_EQ(StateOf(adopted), StateOf(copied));
                    adopted.mTextureData = nullptr;
                    copied.mTextureData = nullptr;
                }
            }
        }
    }
}

// A picture known to be opaque (read from a file without alpha) is taken
// over without the scan and answers as a committed copy whose scan ran.
TEST_F(MemoryImageAdoptTest, KnownOpaquePixelsAnswerAsTheScanWithoutIt)
{
    std::mt19937 rng(4242);
    const std::pair<int, int> sizes[] = {{1, 1}, {1025, 1}, {33, 31}, {300, 7}};
    const Before befores[] = {Before::Fresh,      Before::SameSize,     Before::OtherSize, Before::Palettised,
                              Before::WithCaches, Before::WithTextures, Before::Forced};
    for (auto [width, height] : sizes) {
        for (Before before : befores) {
            for (bool commit : {false, true}) {
                SCOPED_TRACE(testing::Message() << width << "x" << height << " before " << static_cast<int>(before)
                                                << " commit " << commit);
                std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
                // Every alpha is 255, so the picture really is opaque, as the flag passed below
                // claims.
                for (uint32_t& pixel : pixels)
                    pixel = 0xFF000000u | (rng() & 0xFFFFFF);
                MemoryImage copied;
                MemoryImage adopted;
                Prepare(copied, before, width, height);
                Prepare(adopted, before, width, height);
                // The copy is always committed while the adopted image uses the commit flag, with
                // true as its fifth argument marking the pixels as known to be opaque.
                copied.SetBits(pixels.data(), width, height, true);
                adopted.AdoptBits(Adoptable(pixels), width, height, commit, true);
                // Forced flags are kept, so only unforced images must show no clear or partial
                // pixels and a clean scan.
                if (before != Before::Forced) {
                    EXPECT_FALSE(adopted.mAlphaDirty);
                    EXPECT_FALSE(adopted.mHasTrans);
                    EXPECT_FALSE(adopted.mHasAlpha);
                }
                adopted.ScanAlpha();
                copied.ScanAlpha();
                EXPECT_EQ(StateOf(adopted), StateOf(copied));
                adopted.mTextureData = nullptr;
                copied.mTextureData = nullptr;
            }
        }
    }
}

TEST_F(MemoryImageAdoptTest, AnImpossibleSizeIsRefusedAndChangesNothing)
{
    MemoryImage image;
    const std::vector<uint32_t> pixels = {0xFF000000, 0x00000000};
    image.SetBits(pixels.data(), 2, 1, true);
    const State before = StateOf(image);
    // A negative width, a negative height, and 65536 by 65536, whose pixel count of 2 to the 32
    // does not fit in an int.
    for (auto [width, height] : {std::pair{-1, 1}, std::pair{1, -1}, std::pair{65536, 65536}}) {
        // Each must throw std::bad_alloc and leave the width, height, pixels and flags found
        // before untouched.
        EXPECT_THROW(image.AdoptBits(std::make_unique<uint32_t[]>(1), width, height, true), std::bad_alloc);
        EXPECT_EQ(StateOf(image), before);
    }
}

TEST_F(MemoryImageAdoptTest, TheAlphaScanAnswersAsTheWholeWalk)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        // Even rounds use 1 to 64 pixels and odd rounds up to 5000, so many pictures reach past
        // the 1024 and 2048 indices.
        const size_t count = 1 + rng() % (round % 2 == 0 ? 64 : 5000);
        const std::vector<uint32_t> pixels = RandomPicture(rng, count);
        MemoryImage image;
        // One row of count pixels, so the count needs no factoring into width and height.
        image.SetBits(pixels.data(), static_cast<int>(count), 1, true);
        ASSERT_EQ(std::make_pair(image.mHasTrans, image.mHasAlpha), ModelFlags(pixels)) << round << " " << count;
    }
}

TEST_F(MemoryImageAdoptTest, TheAlphaScanSeesALoneOddPixelAnywhere)
{
    // 3000 pixels: the odd one in the first block, on its edges, in the last
    // (short) block, and alone or beside one of the other kind.
    constexpr size_t kCount = 3000;
    // Indices 0, 1023, 1024, 2047, 2048 and the last pixel.
    for (size_t at : {size_t{0}, size_t{1023}, size_t{1024}, size_t{2047}, size_t{2048}, kCount - 1}) {
        for (uint32_t alpha : {0u, 1u, 128u, 254u}) {
            for (bool otherKindFirst : {false, true}) {
                std::vector<uint32_t> pixels(kCount, 0xFF808080);
                if (otherKindFirst)
                    pixels[at == 0 ? 1 : 0] = (alpha == 0 ? 0x7Fu : 0x00u) << 24;
                // Only the top byte matters to the flags; the colour bits are arbitrary.
                pixels[at] = alpha << 24 | 0x123456;
                MemoryImage image;
                // 60 by 50 is the 3000 pixels, so the picture is scanned as rows rather than as
                // one line.
                image.SetBits(pixels.data(), 60, 50, true);
                EXPECT_EQ(std::make_pair(image.mHasTrans, image.mHasAlpha), ModelFlags(pixels))
                    << at << " " << alpha << " " << otherKindFirst;
            }
        }
    }
}

} // namespace
