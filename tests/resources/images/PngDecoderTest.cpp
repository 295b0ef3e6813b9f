/*
 * Tests DecodePng on files built by MakePng from a PngLayout, fed from memory through MemoryInput.
 * Decode and Layout keep the cases short, while ChunkData and GreyPixelClaiming locate and edit
 * chunks so damaged or oversized headers stay otherwise valid. The cases check how each colour
 * type and bit depth maps to ARGB words and the opaque flag. They also check that interlacing and
 * short reads change nothing, and that damaged, oversized or underfilled files are refused.
 */
#include "resources/images/ImageDecoders.h"
#include "resources/images/ImageTestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <zlib.h>

namespace {

using Tandry::ImageLib::DecodePng;
using Tandry::ImageLib::Image;
using namespace ImageTest;

// piece is the most bytes MemoryInput hands out per read, defaulting to 4096; the
// ReadsThroughShortReads case passes 3.
std::unique_ptr<Image> Decode(const Bytes& bytes, size_t piece = 4096)
{
    MemoryInput input(bytes, piece);
    return DecodePng(input.Source(), bytes.size(), "test.png");
}

PngLayout Layout(int width, int height, int colorType, int bitDepth, std::vector<uint16_t> samples)
{
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.colorType = colorType;
    layout.bitDepth = bitDepth;
    layout.samples = std::move(samples);
    return layout;
}

TEST(PngDecoder, EveryColourTypeBecomesArgbWords)
{
    struct Case {
        const char* name;
        PngLayout layout;
        std::vector<uint32_t> expected;
    };
    std::vector<Case> cases;
    {
        PngLayout palette = Layout(4, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 3});
        palette.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
        palette.paletteAlpha = {0, 128}; // entries past the tRNS list stay opaque
        // The tRNS alphas 0 and 128 become 0x00 and 0x80 in the top byte of the first two words.
        cases.push_back({"palette with tRNS", palette, {0x000A141E, 0x8028323C, 0xFF46505A, 0xFF646E78}});
        palette.paletteAlpha.clear();
        cases.push_back({"palette", palette, {0xFF0A141E, 0xFF28323C, 0xFF46505A, 0xFF646E78}});
        // 2-bit indices 2, 0, 1 pick the third, first and second palette entries.
        PngLayout small = Layout(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {2, 0, 1});
        small.palette = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        cases.push_back({"2-bit palette", small, {0xFF070809, 0xFF010203, 0xFF040506}});
    }
    cases.push_back({"grey 1 bit", Layout(3, 1, PNG_COLOR_TYPE_GRAY, 1, {1, 0, 1}),
                     {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}});
    // Low depths are scaled to fill 8 bits. At 2 bits each step is 0x55, so 1 becomes 0x55; at 4
    // bits each step is 0x11, so 7 becomes 0x77.
    cases.push_back({"grey 2 bits", Layout(4, 1, PNG_COLOR_TYPE_GRAY, 2, {0, 1, 2, 3}),
                     {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}});
    cases.push_back({"grey 4 bits", Layout(3, 1, PNG_COLOR_TYPE_GRAY, 4, {0, 7, 15}),
                     {0xFF000000, 0xFF777777, 0xFFFFFFFF}});
    cases.push_back({"grey 8 bits", Layout(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x12, 0xFE}), {0xFF121212, 0xFFFEFEFE}});
    {
        PngLayout keyed = Layout(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x12, 0x34});
        // Only the sample equal to the transparent grey 0x34 gets alpha 0; the other stays opaque.
        keyed.transparentColor = {0x34};
        cases.push_back({"grey with tRNS", keyed, {0xFF121212, 0x00343434}});
    }
    cases.push_back({"grey with alpha", Layout(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x40, 0x80, 0xC0, 0x00}),
                     {0x80404040, 0x00C0C0C0}});
    cases.push_back({"RGB", Layout(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 0xFA, 0xFB, 0xFC}),
                     {0xFF010203, 0xFFFAFBFC}});
    {
        PngLayout keyed = Layout(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
        keyed.transparentColor = {4, 5, 6};
        cases.push_back({"RGB with tRNS", keyed, {0xFF010203, 0x00040506}});
    }
    cases.push_back({"RGBA", Layout(1, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, {0xFF, 0, 0, 0x80, 1, 2, 3, 4}),
                     {0x80FF0000, 0x04010203}});
    // Each 16-bit sample keeps its high byte. The first pixel has R 0x12, G 0x34, B 0x56 and A
    // 0x78, giving 0x78123456; the second gives 0x00FF0080.
    cases.push_back({"16-bit RGBA keeps the high bytes",
                     Layout(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16,
                            {0x12FF, 0x3400, 0x56AB, 0x78CD, 0xFFFF, 0x0001, 0x8080, 0x00FF}),
                     {0x78123456, 0x00FF0080}});
    cases.push_back({"16-bit grey", Layout(1, 1, PNG_COLOR_TYPE_GRAY, 16, {0xABCD}), {0xFFABABAB}});

    for (const Case& c : cases) {
        auto image = Decode(MakePng(c.layout));
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->width, c.layout.width) << c.name;
        EXPECT_EQ(image->height, c.layout.height) << c.name;
        EXPECT_EQ(PixelsOf(*image), c.expected) << c.name;
        // Opaque by its layout: no alpha channel and no transparent colour or entry.
        const bool layoutOpaque = (c.layout.colorType & PNG_COLOR_MASK_ALPHA) == 0 && c.layout.paletteAlpha.empty() &&
                                  c.layout.transparentColor.empty();
        EXPECT_EQ(image->opaque, layoutOpaque) << c.name;
    }
}

TEST(PngDecoder, InterlacedFileGivesTheSameWordsAsThePlainOne)
{
    // Odd sizes so every Adam7 pass has partial blocks; 16 bits on top.
    const int width = 13;
    const int height = 11;
    std::vector<uint16_t> samples;
    for (int i = 0; i < width * height * 4; ++i)
        samples.push_back(static_cast<uint16_t>(i * 2654435761u >> 7));
    for (int depth : {8, 16}) {
        std::vector<uint16_t> scaled = samples;
        if (depth == 8)
            for (auto& s : scaled)
                s &= 0xFF;
        PngLayout plain = Layout(width, height, PNG_COLOR_TYPE_RGB_ALPHA, depth, scaled);
        PngLayout interlaced = plain;
        interlaced.interlaced = true;
        auto a = Decode(MakePng(plain));
        auto b = Decode(MakePng(interlaced));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(PixelsOf(*a), PixelsOf(*b)) << depth << " bits";
        // Pixel width + 1 is row 1, column 1. Shifting each sample right by depth - 8 keeps its
        // top 8 bits, packed as A, R, G, B from high to low.
        EXPECT_EQ(a->bits[width + 1], (uint32_t{scaled[(width + 1) * 4 + 3]} >> (depth - 8)) << 24
                                          | (uint32_t{scaled[(width + 1) * 4]} >> (depth - 8)) << 16
                                          | (uint32_t{scaled[(width + 1) * 4 + 1]} >> (depth - 8)) << 8
                                          | (uint32_t{scaled[(width + 1) * 4 + 2]} >> (depth - 8)));
    }
}

TEST(PngDecoder, ReadsThroughShortReads)
{
    PngLayout layout = Layout(3, 2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    // Three-byte pieces force the decoder to resume across many short reads. bits[5] is the last
    // pixel of the 3 x 2 image, made of samples 16, 17 and 18.
    auto image = Decode(MakePng(layout), 3);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bits[5], 0xFF101112u);
}

// Offset of the first byte of the named chunk's data.
size_t ChunkData(const Bytes& file, const char* type)
{
    // Same walk as a chunk search from the signature's end, but it returns the offset of the data,
    // 8 past the chunk's start. It returns 0 if the chunk is absent.
    for (size_t at = 8; at + 8 <= file.size();) {
        size_t length = size_t{file[at]} << 24 | size_t{file[at + 1]} << 16 | size_t{file[at + 2]} << 8 | file[at + 3];
        if (std::equal(type, type + 4, file.begin() + static_cast<long>(at + 4)))
            return at + 8;
        at += 12 + length;
    }
    return 0;
}

TEST(PngDecoder, RefusesDamagedFiles)
{
    std::vector<uint16_t> samples;
    for (int i = 0; i < 32 * 32 * 3; ++i)
        samples.push_back(static_cast<uint16_t>(i * 7 % 251));
    const Bytes good = MakePng(Layout(32, 32, PNG_COLOR_TYPE_RGB, 8, samples));
    ASSERT_NE(Decode(good), nullptr);
    const size_t idat = ChunkData(good, "IDAT");
    ASSERT_GT(idat, 0u);

    struct Case {
        const char* name;
        Bytes file;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"signature only", Bytes(good.begin(), good.begin() + 8)});
    cases.push_back({"cut inside IDAT", Bytes(good.begin(), good.begin() + static_cast<long>(idat + 20))});
    // IEND has no data, so its whole chunk is the last 12 bytes.
    cases.push_back({"cut before IEND", Bytes(good.begin(), good.end() - 12)});
    Bytes badHeaderCrc = good;
    // IHDR has 13 data bytes, so offset 13 from its data is the first byte of its CRC.
    badHeaderCrc[ChunkData(good, "IHDR") + 13] ^= 0x01;
    cases.push_back({"IHDR CRC", badHeaderCrc});
    Bytes badDataCrc = good;
    // The length field starts 8 bytes before the data; bytes -6 and -5 are its low two bytes.
    const size_t idatLength = size_t{good[idat - 6]} << 8 | good[idat - 5];
    // Data plus 3 is the last of the four CRC bytes that follow the data.
    badDataCrc[idat + idatLength + 3] ^= 0x40;
    cases.push_back({"IDAT CRC", badDataCrc});
    Bytes notPng = good;
    notPng[1] = 'X';
    cases.push_back({"signature", notPng});
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.file), nullptr) << c.name;
}

// One grey pixel's file whose header claims width x height (sides below 2^16).
Bytes GreyPixelClaiming(int width, int height)
{
    // Starts from a valid 1 x 1 file and writes only the low two bytes of each 4-byte side,
    // leaving the high bytes at zero. This is why sides must stay below 2^16.
    Bytes file = MakePng(Layout(1, 1, PNG_COLOR_TYPE_GRAY, 8, {0}));
    const size_t ihdr = ChunkData(file, "IHDR");
    file[ihdr + 2] = static_cast<uint8_t>(width >> 8);
    file[ihdr + 3] = static_cast<uint8_t>(width);
    file[ihdr + 6] = static_cast<uint8_t>(height >> 8);
    file[ihdr + 7] = static_cast<uint8_t>(height);
    // The IHDR CRC is recomputed over its 4 type bytes and 13 data bytes, 17 in all, so only the
    // claimed size is wrong.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, file.data() + ihdr - 4, 17));
    for (int i = 0; i < 4; ++i)
        file[ihdr + 13 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    return file;
}

TEST(PngDecoder, RefusesImagesAboveThePixelLimitBeforeAllocating)
{
    // A valid header claiming 2^14 x 2^13 pixels and almost no data.
    DebugCapture debug;
    // 0x4000 x 0x2000 is 134,217,728 pixels. The log must say "too large" rather than anything
    // about short data.
    EXPECT_EQ(Decode(GreyPixelClaiming(0x4000, 0x2000)), nullptr);
    EXPECT_NE(debug.Text().find("too large"), std::string::npos) << debug.Text();
}

TEST(PngDecoder, RefusesImagesWhoseDataCannotFillThemBeforeAllocating)
{
    // 4000 x 4000 grey pixels need 16 MB of rows; a few bytes of image data
    // cannot give them at deflate's best ratio.
    DebugCapture debug;
    // Each of the 4000 rows holds a filter byte plus 4000 samples: 16,004,000 bytes in all. The
    // refusal must say "too short".
    EXPECT_EQ(Decode(GreyPixelClaiming(4000, 4000)), nullptr);
    EXPECT_NE(debug.Text().find("too short"), std::string::npos) << debug.Text();
}

} // namespace
