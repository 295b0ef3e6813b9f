/*
 * Checks the colour converter between ARGB words and surface words against formulas rewritten
 * here. It runs random words through ToSurface and ToArgb on every listed layout, malformed masks
 * included, and checks a few exact 565 values. It also covers whole-rectangle writes and reads
 * through a padded pitch, keyed writes and reads, the search for opaque pixels, and the keyed
 * write that reports whether an opaque pixel stores the key. Each test builds a NativeDisplay from
 * a Format and gives the converter the same masks; the references read bit counts and shifts back
 * from that display. Surfaces start filled with 0xCD, so any stray write shows.
 */
#include "graphics/display/SurfaceConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using Tandry::NativeDisplay;
using Tandry::Rect;
using Tandry::SurfaceConverter;
using Tandry::SurfaceMemory;

// A surface layout: its bit depth and the masks of red, green and blue in a surface word.
struct Format {
    const char* name;
    int bits;
    uint32_t red, green, blue;
};

const Format kFormats[] = {
    {"X8R8G8B8", 32, 0xFF0000, 0xFF00, 0xFF},
    {"R5G6B5", 16, 0xF800, 0x07E0, 0x001F},
    {"X1R5G5B5", 16, 0x7C00, 0x03E0, 0x001F},
    {"BGR565", 16, 0x001F, 0x07E0, 0xF800},
    // Malformed: channels wider than 8 bits, above bit 24, or missing.
    {"wide", 32, 0x3FF00000, 0x000FFC00, 0x000003FF},
    {"high", 32, 0xFF000000, 0x00FF0000, 0},
};

// A display set to the format's depth and masks; the reference functions read its channel bit
// counts and shifts.
NativeDisplay Display(const Format& f)
{
    NativeDisplay d;
    d.SetPixelFormat(f.bits, f.red, f.green, f.blue);
    return d;
}

// True for the shift counts a 32-bit shift can take. Shifting by a negative count, or by 32 or
// more, is undefined in C++, so the references drop such channels instead.
bool InRange(int shift)
{
    return shift >= 0 && shift < 32;
}

// The conversions written again from their formulas; a channel whose shifts
// leave 0..31 contributes nothing.
uint32_t ReferenceToSurface(const NativeDisplay& d, const Format& f, uint32_t c)
{
    // For each channel: the bit just above its byte in the ARGB word, its bit count, its shift in
    // the surface word, and its mask.
    const struct {
        int top, n, s;
        uint32_t m;
    } channels[] = {{24, d.mRedBits, d.mRedShift, f.red}, {16, d.mGreenBits, d.mGreenShift, f.green},
                    {8, d.mBlueBits, d.mBlueShift, f.blue}};
    uint32_t word = 0;
    for (const auto& ch : channels) {
        // Takes the channel's top n bits by shifting c right by top - n, moves them to the surface
        // shift and masks them; higher bytes, alpha included, fall outside the mask. On 565,
        // 0x80123456 gives 0x12 → 2 << 11 = 0x1000, 0x34 → 0xD << 5 = 0x1A0 and 0x56 → 0xA, for
        // 0x11AA.
        if (InRange(ch.top - ch.n) && InRange(ch.s))
            word |= ((c >> (ch.top - ch.n)) << ch.s) & ch.m;
    }
    return word;
}

uint32_t ReferenceToArgb(const NativeDisplay& d, uint32_t p)
{
    // Moves a field down to bit 0 and then up to the top of a byte; the & 0xFF drops the fields
    // above it and the low bits stay zero. So 565 white 0xFFFF reads as 0xF8, 0xFC, 0xF8 under an
    // opaque alpha.
    const auto channel = [p](int n, int s) -> uint32_t {
        if (!InRange(8 - n) || !InRange(s))
            return 0;
        return ((p >> s) << (8 - n)) & 0xFF;
    };
    return 0xFF000000u | channel(d.mRedBits, d.mRedShift) << 16 | channel(d.mGreenBits, d.mGreenShift) << 8
        | channel(d.mBlueBits, d.mBlueShift);
}

TEST(SurfaceConverter, WordsFollowTheFormulas)
{
    // Fixed seed, so every run checks the same 20000 words per format.
    std::mt19937 random(7);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const NativeDisplay d = Display(f);
        const SurfaceConverter converter(d, f.red, f.green, f.blue);
        for (int i = 0; i < 20000; ++i) {
            const uint32_t c = random();
            ASSERT_EQ(converter.ToSurface(c), ReferenceToSurface(d, f, c)) << std::hex << c;
            ASSERT_EQ(converter.ToArgb(c), ReferenceToArgb(d, c)) << std::hex << c;
        }
    }
}

TEST(SurfaceConverter, KnownValues)
{
    const NativeDisplay d = Display(kFormats[1]);
    const SurfaceConverter rgb565(d, 0xF800, 0x07E0, 0x001F);
    EXPECT_EQ(rgb565.ToSurface(0xFFFFFFFF), 0xFFFFu);
    // 0x00FF0000 has red 255 and alpha 0 and still gives the full red field, so alpha plays no
    // part in ToSurface.
    EXPECT_EQ(rgb565.ToSurface(0x00FF0000), 0xF800u);
    EXPECT_EQ(rgb565.ToSurface(0x80123456), 0x11AAu);
    EXPECT_EQ(rgb565.ToArgb(0xFFFF), 0xFFF8FCF8u);
    // Black keeps the opaque alpha that ToArgb always sets.
    EXPECT_EQ(rgb565.ToArgb(0x0000), 0xFF000000u);
}

// Rows and pixels of a rectangle go where the pitch puts them, through the
// word-wide loops of both depths, and nothing around the rectangle moves.
TEST(SurfaceConverter, RectanglesHonourThePitch)
{
    // The 32-bit and 565 layouts, each with 12 bytes of padding after the last pixel of a row.
    for (const Format& f : {kFormats[0], kFormats[1]}) {
        SCOPED_TRACE(f.name);
        const NativeDisplay d = Display(f);
        const SurfaceConverter converter(d, f.red, f.green, f.blue);
        const int width = 40;
        const int height = 9;
        const int bytes = f.bits / 8;
        const int pitch = width * bytes + 12;
        std::vector<uint8_t> memory(static_cast<size_t>(pitch) * height, 0xCD);
        const SurfaceMemory surface{memory.data(), pitch, f.bits};
        // 33 wide from x 3, so the rectangle ends at x 35, short of the 40-pixel row.
        const Rect rect(3, 2, 33, 5);
        std::vector<uint32_t> pixels(static_cast<size_t>(rect.width) * rect.height);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<uint32_t>(i * 0x01030507u) | (i % 3 == 0 ? 0u : 0xFF000000u);

        converter.WriteRect(pixels.data(), static_cast<size_t>(rect.width), surface, rect);
        for (int y = 0; y < height; ++y) {
            // Reads every word of each row, padding included, at the pixel size; anything outside
            // the rectangle must still hold the 0xCD fill.
            for (int x = 0; x < pitch / bytes; ++x) {
                uint32_t word = 0;
                std::memcpy(&word, memory.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes,
                            static_cast<size_t>(bytes));
                const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
                const uint32_t expected = inside
                    ? ReferenceToSurface(d, f, pixels[static_cast<size_t>(y - rect.y) * rect.width + (x - rect.x)])
                    : (bytes == 4 ? 0xCDCDCDCDu : 0xCDCDu);
                ASSERT_EQ(word, expected) << x << "," << y;
            }
        }

        // Keyed: every pixel that is not opaque becomes the key.
        const uint32_t key = f.bits == 32 ? 0x80654321u : 0x1234u;
        // Overwrites the same rectangle keyed, then reads it back with the key, so key words come
        // back as 0 and the others as the ARGB of their stored word. back starts as 0x77777777, so
        // a pixel that ReadRect skipped would show.
        converter.WriteRectKeyed(pixels.data(), static_cast<size_t>(rect.width), surface, rect, key);
        std::vector<uint32_t> back(pixels.size(), 0x77777777);
        converter.ReadRect(surface, rect, back.data(), static_cast<size_t>(rect.width), &key);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t expected = (pixels[i] >> 24) != 255 ? 0u : ReferenceToArgb(d, ReferenceToSurface(d, f, pixels[i]));
            ASSERT_EQ(back[i], expected) << i;
        }
        // Without the key the same words read back as opaque colours.
        converter.ReadRect(surface, rect, back.data(), static_cast<size_t>(rect.width), nullptr);
        // Pixel 0 has alpha 0, so its word is the key; read without a key, it becomes an opaque
        // colour.
        EXPECT_EQ(back[0], ReferenceToArgb(d, key));
    }
}

TEST(SurfaceConverter, OpaqueMatch)
{
    const NativeDisplay d = Display(kFormats[0]);
    const SurfaceConverter converter(d, 0xFF0000, 0xFF00, 0xFF);
    const uint32_t pixels[] = {0x00000000, 0x80000001, 0xFF000002};
    // Only the third pixel, colour 2, is opaque. Matching 0 or 1 hits only the transparent and
    // half-alpha pixels and fails, matching 2 succeeds, and a count of 2 leaves the opaque pixel
    // out.
    EXPECT_FALSE(converter.AnyOpaqueConvertsTo(pixels, 3, 0, 0xFFFFFF));
    EXPECT_FALSE(converter.AnyOpaqueConvertsTo(pixels, 3, 1, 0xFFFFFF));
    EXPECT_TRUE(converter.AnyOpaqueConvertsTo(pixels, 3, 2, 0xFFFFFF));
    EXPECT_FALSE(converter.AnyOpaqueConvertsTo(pixels, 2, 2, 0xFFFFFF));
}

// The keyed write that tests its key as it goes: random rectangles of
// random pictures on every format, keys that one of the opaque pixels
// stores (in the rectangle or only outside it), that only a transparent one
// would, or that none does; the words from the formulas, the clash from the
// opaque pixels inside the rectangle, the surface around it untouched.
TEST(SurfaceConverter, KeyedWriteFindsTheClashAsItWrites)
{
    std::mt19937 random(11);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const NativeDisplay d = Display(f);
        const SurfaceConverter converter(d, f.red, f.green, f.blue);
        const int bytes = f.bits / 8;
        for (int round = 0; round < 300; ++round) {
            // Rows of 1 to 70 pixels, 1 to 6 rows, and 0, 4 or 8 bytes of padding per row.
            const int width = 1 + static_cast<int>(random() % 70);
            const int height = 1 + static_cast<int>(random() % 6);
            const int pitch = width * bytes + 4 * static_cast<int>(random() % 3);
            const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
            const int left = below(width);
            const int top = below(height);
            // A non-empty rectangle inside the picture: starting at left, its width is 1..width -
            // left.
            const Rect inside(left, top, 1 + below(width - left), 1 + below(height - top));
            std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
            for (uint32_t& p : pixels) {
                // A third of the pixels get a random alpha and the rest 255. A quarter get a
                // colour of 0..7, so small keys often meet a stored word.
                const auto alpha = static_cast<uint32_t>(random() % 3 == 0 ? random() % 256 : 255);
                p = alpha << 24 | static_cast<uint32_t>(random() % 4 == 0 ? random() % 8 : random() & 0xFFFFFF);
            }
            const uint32_t valueMask = bytes == 4 ? 0xFFFFFFu : 0xFFFFu;
            const uint32_t chosen = pixels[static_cast<size_t>(random() % pixels.size())];
            // The four keys are the masked stored word of a random pixel, that pixel's own ARGB
            // word, a small value, and any 24-bit value. So a key may match an opaque pixel inside
            // the rectangle, one outside it, only a transparent one, or none.
            const uint32_t keys[] = {ReferenceToSurface(d, f, chosen) & valueMask, chosen,
                                     static_cast<uint32_t>(random() % 8), static_cast<uint32_t>(random() & 0xFFFFFF)};
            const uint32_t key = keys[random() % 4];
            std::vector<uint8_t> memory(static_cast<size_t>(pitch) * height, 0xCD);
            const SurfaceMemory surface{memory.data(), pitch, f.bits};
            // The source pointer starts at the rectangle's top-left in the full picture, with the
            // picture's width as the row stride.
            const bool clash = converter.WriteRectKeyedFindingClash(
                pixels.data() + static_cast<size_t>(inside.y) * width + inside.x, static_cast<size_t>(width), surface,
                inside, key, valueMask);
            bool expectedClash = false;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < pitch / bytes; ++x) {
                    uint32_t word = 0;
                    std::memcpy(&word, memory.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes,
                                static_cast<size_t>(bytes));
                    const bool in = x >= inside.x && x < inside.x + inside.width && y >= inside.y &&
                                    y < inside.y + inside.height;
                    if (!in) {
                        ASSERT_EQ(word, bytes == 4 ? 0xCDCDCDCDu : 0xCDCDu) << x << "," << y;
                        continue;
                    }
                    const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
                    const bool opaque = (p >> 24) == 255;
                    const uint32_t stored = ReferenceToSurface(d, f, p);
                    // A clash counts only opaque pixels inside the rectangle whose stored word,
                    // under the value mask, equals the key.
                    expectedClash = expectedClash || (opaque && (stored & valueMask) == key);
                    // Opaque pixels get their formula word and the others the key, both cut to the
                    // pixel size.
                    ASSERT_EQ(word, (opaque ? stored : key) & (bytes == 4 ? 0xFFFFFFFFu : 0xFFFFu)) << x << "," << y;
                }
            ASSERT_EQ(clash, expectedClash) << "round " << round;
        }
    }
}

} // namespace
