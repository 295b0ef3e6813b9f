#include "platform/j2k/J2kCodec.h"
#include "platform/j2k/J2kMemoryFile.h"
#include "platform/j2k/J2kTestCodestream.h"
#include "platform/j2k/J2kTestEncoder.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Platform;

// The formula tools/MakeJ2kFixtures.cpp wrote the fixtures' samples with.
uint32_t FixtureSample(int x, int y, int component, int precision)
{
    uint32_t v = static_cast<uint32_t>(x * 37 + y * 101 + component * 59 + (x * y) % 17) * 2654435761u;
    return (v >> 8) & ((1u << precision) - 1);
}

std::vector<uint8_t> Fixture(const std::string& name)
{
    std::ifstream in(std::string(BuildPaths::TestData()) + "/images/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

using J2kTest::MemoryFile;

// Decodes the whole file the way the image loader does; empty on failure.
std::vector<uint32_t> DecodeAll(MemoryFile& file, int& width, int& height)
{
    J2kImage* image = file.Open();
    if (image == nullptr)
        return {};
    std::vector<uint32_t> pixels;
    J2kInfo info;
    if (J2kGetInfo(image, info) && J2kGetResolutionDimensions(image, 0, width, height)) {
        pixels.assign(static_cast<size_t>(width) * height, 0);
        if (!J2kDecode(image, pixels.data(), width, height, "bpp=4,rl=0"))
            pixels.clear();
    }
    J2kClose(image);
    return pixels;
}

TEST(J2kCodec, LosslessFixturesDecodeToTheirExactSamples)
{
    struct Case {
        const char* file;
        int components;
        int precision;
    };
    const Case cases[] = {
        {"rgb.j2k", 3, 8},   {"rgb.jp2", 3, 8},   {"grey.j2k", 1, 8},     {"grey.jp2", 1, 8},
        {"rgb12.j2k", 3, 12}, {"rgb12.jp2", 3, 12}, {"jp2inside.j2k", 3, 8},
        // In 8 x 8 and 16 x 4 tiles.
        {"tiled.j2k", 3, 8},  {"tiled.jp2", 1, 8},
    };
    for (const Case& c : cases) {
        MemoryFile file{Fixture(c.file)};
        ASSERT_FALSE(file.bytes.empty()) << c.file;
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels = DecodeAll(file, width, height);
        ASSERT_EQ(width, 24) << c.file;
        ASSERT_EQ(height, 16) << c.file;
        ASSERT_EQ(pixels.size(), 24u * 16u) << c.file << ": " << J2kGetLastError();
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t expected = 0xFF000000u;
                for (int k = 0; k < 3; ++k) {
                    int component = c.components == 1 ? 0 : k;
                    uint32_t v = FixtureSample(x, y, component, c.precision) >> (c.precision - 8);
                    expected |= v << (16 - 8 * k);
                }
                wrong += pixels[static_cast<size_t>(y) * width + x] != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << c.file;
        EXPECT_EQ(file.unusedCalls, 0);
    }
}

TEST(J2kCodec, ABoxLargerThanTheReadBufferIsSkippedThroughTheFile)
{
    // rgb.jp2 with a 200 kB XML box before the code stream: the decoder
    // steps over it by the stream's skip, not by reading it.
    const std::vector<uint8_t> plain = Fixture("rgb.jp2");
    ASSERT_GT(plain.size(), 40u);
    size_t codeStream = 0;
    for (size_t at = 0; at + 8 <= plain.size();) {
        const uint32_t length = uint32_t{plain[at]} << 24 | uint32_t{plain[at + 1]} << 16 |
                                uint32_t{plain[at + 2]} << 8 | plain[at + 3];
        if (std::string(plain.begin() + static_cast<long>(at) + 4, plain.begin() + static_cast<long>(at) + 8) ==
            "jp2c") {
            codeStream = at;
            break;
        }
        ASSERT_GE(length, 8u);
        at += length;
    }
    ASSERT_GT(codeStream, 0u);
    constexpr uint32_t kBoxLength = 200 * 1024;
    std::vector<uint8_t> box = {static_cast<uint8_t>(kBoxLength >> 24), static_cast<uint8_t>(kBoxLength >> 16),
                                static_cast<uint8_t>(kBoxLength >> 8), static_cast<uint8_t>(kBoxLength), 'x', 'm',
                                'l', ' '};
    box.resize(kBoxLength, ' ');
    MemoryFile file{plain};
    file.bytes.insert(file.bytes.begin() + static_cast<long>(codeStream), box.begin(), box.end());
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> withBox = DecodeAll(file, width, height);
    ASSERT_EQ(withBox.size(), 24u * 16u) << J2kGetLastError();
    MemoryFile reference{plain};
    EXPECT_EQ(withBox, DecodeAll(reference, width, height));
    EXPECT_LT(file.bytesRead, plain.size() + kBoxLength / 2) << "the box was read, not skipped";
}

TEST(J2kCodec, InfoReportsTheHeader)
{
    MemoryFile file{Fixture("rgb12.jp2")};
    J2kImage* image = file.Open();
    ASSERT_NE(image, nullptr) << J2kGetLastError();
    J2kInfo info;
    ASSERT_TRUE(J2kGetInfo(image, info));
    EXPECT_EQ(info.width, 24);
    EXPECT_EQ(info.height, 16);
    EXPECT_EQ(info.components, 3);
    EXPECT_EQ(info.precision, 12);
    int width = 0;
    int height = 0;
    EXPECT_FALSE(J2kGetResolutionDimensions(image, 1, width, height));
    J2kClose(image);
}

TEST(J2kCodec, RefusesWhatItCannotDecodeWithAReason)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool opens;
    };
    std::vector<uint8_t> rgb = Fixture("rgb.j2k");
    std::vector<Case> cases = {
        {"not JPEG 2000", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0}, false},
        {"empty", {}, false},
        {"header cut", std::vector<uint8_t>(rgb.begin(), rgb.begin() + 40), false},
        {"codestream cut", std::vector<uint8_t>(rgb.begin(), rgb.begin() + static_cast<long>(rgb.size() * 3 / 4)), true},
        {"subsampled", Fixture("subsampled.j2k"), true},
        {"YCC colour space", Fixture("sycc.jp2"), true},
    };
    for (Case& c : cases) {
        MemoryFile file{c.bytes};
        J2kImage* image = file.Open();
        EXPECT_EQ(image != nullptr, c.opens) << c.name << ": " << J2kGetLastError();
        if (image != nullptr) {
            std::vector<uint32_t> pixels(24 * 16);
            EXPECT_FALSE(J2kDecode(image, pixels.data(), 24, 16, "bpp=4,rl=0")) << c.name;
            J2kClose(image);
        }
        EXPECT_FALSE(J2kGetLastError().empty()) << c.name;
    }
}

std::vector<uint8_t>::iterator Find(std::vector<uint8_t>& bytes, std::vector<uint8_t> pattern)
{
    return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
}

void PutBigEndian(std::vector<uint8_t>::iterator at, uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * (count - 1 - i)));
}

// The fixture with its codestream's picture and tile sizes set anew.
std::vector<uint8_t> WithGrid(std::vector<uint8_t> bytes, uint32_t width, uint32_t height, uint32_t tileWidth,
                              uint32_t tileHeight)
{
    const auto siz = Find(bytes, {0xFF, 0x4F, 0xFF, 0x51});
    if (bytes.end() - siz < 44)
        return {};
    PutBigEndian(siz + 8, width, 4);
    PutBigEndian(siz + 12, height, 4);
    PutBigEndian(siz + 24, tileWidth, 4);
    PutBigEndian(siz + 28, tileHeight, 4);
    return bytes;
}

std::vector<uint8_t> WithGrid(const std::string& name, uint32_t width, uint32_t height, uint32_t tileWidth,
                              uint32_t tileHeight)
{
    return WithGrid(Fixture(name), width, height, tileWidth, tileHeight);
}

TEST(J2kCodec, TileGridsFinerThanThePictureWarrantsAreRefusedBeforeTheDecoderSeesThem)
{
    enum Outcome { kOpens, kRefusedOnItsSizes, kRefused };
    struct Case {
        const char* what;
        const char* file;
        uint32_t width, height, tileWidth, tileHeight;
        Outcome outcome;
    };
    // The decoder sets up some ten kilobytes of parameters for each tile
    // while it reads the headers: no more than a whole ordinary picture of
    // the declared size costs, or 16 MB.
    const Case cases[] = {
        // The fuzzer's finds: seconds and hundreds of megabytes in the decoder's header alone.
        {"720,920 x 16 in 30,039 tiles of 24 x 16", "rgb.j2k", 720920, 16, 24, 16, kRefusedOnItsSizes},
        {"24 x 262,169 grey in 16,386 tiles of 24 x 16", "grey.j2k", 24, 262169, 24, 16, kRefusedOnItsSizes},
        {"the same in a JP2 file", "grey.jp2", 24, 262169, 24, 16, kRefusedOnItsSizes},
        {"one tile", "rgb.j2k", 24, 16, 24, 16, kOpens},
        {"a small picture in a few tiles", "rgb.j2k", 24, 16, 8, 8, kOpens},
        {"a small picture in many tiles", "rgb.j2k", 24, 16, 4, 4, kOpens},
        {"a small grey picture in as many", "grey.j2k", 24, 16, 4, 4, kOpens},
        {"a small picture in tiles of one pixel", "rgb.j2k", 64, 48, 1, 1, kRefusedOnItsSizes},
        {"one tile per 64 x 64 pixels", "rgb.j2k", 1024, 1024, 64, 64, kOpens},
        {"one tile per 32 x 32 pixels", "rgb.j2k", 512, 512, 32, 32, kOpens},
        {"2048 x 2048 in tiles of 32 x 32", "rgb.j2k", 2048, 2048, 32, 32, kOpens},
        {"2048 x 2048 in tiles of 16 x 16", "rgb.j2k", 2048, 2048, 16, 16, kRefusedOnItsSizes},
        {"a large picture in 288 tiles of 256 x 240", "rgb.j2k", 4096, 4096, 256, 240, kOpens},
        // Few enough for the headers; setting up each one's coder and
        // iterator as it decodes them costs more than decoding an ordinary
        // picture of that size twice.
        {"a large picture in tiles of 32 x 32", "rgb.j2k", 4096, 4096, 32, 32, kRefused},
        {"a large picture in large tiles", "rgb.j2k", 4096, 4096, 256, 256, kOpens},
    };
    for (const Case& c : cases) {
        MemoryFile file{WithGrid(c.file, c.width, c.height, c.tileWidth, c.tileHeight)};
        ASSERT_FALSE(file.bytes.empty()) << c.what;
        J2kImage* image = file.Open();
        EXPECT_EQ(image != nullptr, c.outcome == kOpens) << c.what << ": " << J2kGetLastError();
        if (image != nullptr) {
            J2kInfo info;
            EXPECT_TRUE(J2kGetInfo(image, info));
            EXPECT_EQ(info.width, static_cast<int>(c.width)) << c.what;
            J2kClose(image);
            continue;
        }
        EXPECT_NE(J2kGetLastError().find(" tiles: "), std::string::npos) << c.what << ": " << J2kGetLastError();
        if (c.outcome == kRefusedOnItsSizes) {
            EXPECT_NE(J2kGetLastError().find("more tiles than the decoder takes on"), std::string::npos) << c.what;
            // Refused on the sizes at the codestream's start (behind a JP2
            // file's few boxes): the decoder, which would have read the whole
            // main header, never had the file.
            EXPECT_LE(file.bytesRead, 128u) << c.what;
        }
    }
}

using J2kTest::Segment;

// rgb.j2k's coding style (two decomposition levels: three resolutions of
// three components, nine packets a layer) with another layer count and,
// when given, one precinct size for every resolution.
std::vector<uint8_t> CodingStyle(uint16_t layers, int precincts = -1)
{
    std::vector<uint8_t> body = {precincts < 0 ? uint8_t{0} : uint8_t{1}, 0, static_cast<uint8_t>(layers >> 8),
                                 static_cast<uint8_t>(layers), 1, 2, 4, 4, 0, 1};
    if (precincts >= 0)
        body.insert(body.end(), 3, static_cast<uint8_t>(precincts));
    return Segment(0x52, body);
}

// The codestream with its main coding style replaced and `extra` segments
// put at the end of the main header, or of the first tile-part's header.
std::vector<uint8_t> Restyled(std::vector<uint8_t> bytes, const std::vector<uint8_t>& style,
                              const std::vector<uint8_t>& extra = {}, bool inTilePart = false)
{
    const auto cod = Find(bytes, {0xFF, 0x52});
    const size_t at = static_cast<size_t>(cod - bytes.begin());
    bytes.erase(cod, cod + 2 + (bytes[at + 2] << 8 | bytes[at + 3]));
    bytes.insert(bytes.begin() + static_cast<long>(at), style.begin(), style.end());
    const auto sot = Find(bytes, {0xFF, 0x90, 0x00, 0x0A});
    if (!inTilePart) {
        bytes.insert(sot, extra.begin(), extra.end());
        return bytes;
    }
    const uint32_t length = static_cast<uint32_t>(sot[6] << 24 | sot[7] << 16 | sot[8] << 8 | sot[9]);
    PutBigEndian(sot + 6, length + static_cast<uint32_t>(extra.size()), 4);
    bytes.insert(sot + 12, extra.begin(), extra.end());
    return bytes;
}

TEST(J2kCodec, PacketsBeyondWhatThePictureWarrantsAreRefusedBeforeTheDecoderSeesThem)
{
    const std::vector<uint8_t> rgb = Fixture("rgb.j2k");
    // 1024 x 1024 in 32 x 32 precincts: 3 x (1024 + 256 + 64) packets a
    // layer. Walking some eight million empty packets takes the decoder
    // about as long as decoding an ordinary picture of that size twice.
    const std::vector<uint8_t> large = WithGrid("rgb.j2k", 1024, 1024, 1024, 1024);
    const std::vector<uint8_t> partitioned = Restyled(large, CodingStyle(1, 0x55));
    // The decoder walks each progression change's range once: with two
    // changes over everything, each packet twice.
    const std::vector<uint8_t> change = Segment(0x5F, {0, 0, 0x07, 0xD0, 3, 3, 0});
    const std::vector<uint8_t> twoChanges = Segment(0x5F, {0, 0, 0x07, 0xD0, 3, 3, 0, 0, 0, 0x07, 0xD0, 3, 3, 1});
    // The decoder takes at most 31 changes for a tile.
    const auto changes = [](int count) {
        std::vector<uint8_t> entries;
        for (int i = 0; i < count; ++i)
            entries.insert(entries.end(), {0, 0, 0, 1, 3, 3, 0});
        return Segment(0x5F, entries);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool opens;
    };
    const Case cases[] = {
        // The fuzzer's find, its segments set right: 24 x 16 pixels in
        // 62,720 layers, half a million empty packets, a fraction of a second.
        {"24 x 16 in 62,720 layers", Restyled(rgb, CodingStyle(62720)), true},
        {"2,000 layers", Restyled(large, CodingStyle(2000, 0x55)), true},
        {"4,000 layers", Restyled(large, CodingStyle(4000, 0x55)), false},
        {"2,000 layers in one progression change over everything", Restyled(large, CodingStyle(2000, 0x55), change),
         true},
        {"2,000 layers, each packet walked twice", Restyled(large, CodingStyle(2000, 0x55), twoChanges), false},
        {"31 progression changes", Restyled(rgb, CodingStyle(1), changes(31)), true},
        {"32 progression changes", Restyled(rgb, CodingStyle(1), changes(32)), false},
        // The decoder adds a tile-part's changes to the main header's.
        {"16 changes in the main header and 16 in a tile-part's",
         Restyled(Restyled(rgb, CodingStyle(1), changes(16)), CodingStyle(1), changes(16), true), false},
        {"4,000 layers in a tile-part's header",
         Restyled(partitioned, CodingStyle(1, 0x55), CodingStyle(4000, 0x55), true), false},
        {"2,000 layers in a tile-part's header",
         Restyled(partitioned, CodingStyle(1, 0x55), CodingStyle(2000, 0x55), true), true},
        // Six million packets, each on a page of its own of a 300 MB table
        // the first time: about as long as decoding an ordinary 4096 x 4096
        // picture with all its data, twice as long as its headers alone.
        {"4096 x 4096 RGBA in 1,110 layers of 128 x 128 precincts in 33 resolutions",
         J2kTest::Codestream(4096, 4096, std::vector<J2kTest::Codestream::Subsampling>(4))
             .Layers(1110)
             .Coded({32, 6, 6, std::vector<uint8_t>(33, 0x77)})
             .Bytes(),
         false},
        {"1024 x 1024 in 2 x 2 precincts", Restyled(large, CodingStyle(1, 0x11)), false},
        {"1024 x 1024 in 32 x 32 precincts", partitioned, true},
        // The decoder would look for the end of a segment it does not know by
        // scanning for the next marker; the walk cannot follow it there.
        {"an unknown segment in the main header", Restyled(rgb, CodingStyle(1), Segment(0x30, {0, 0})), false},
    };
    for (const Case& c : cases) {
        MemoryFile file{c.bytes};
        ASSERT_GT(file.bytes.size(), 100u) << c.what;
        J2kImage* image = file.Open();
        EXPECT_EQ(image != nullptr, c.opens) << c.what << ": " << J2kGetLastError();
        if (image != nullptr) {
            J2kClose(image);
            continue;
        }
        const std::string error = J2kGetLastError();
        EXPECT_TRUE(error.find("packets") != std::string::npos || error.find("precincts") != std::string::npos
                    || error.find(" segment ") != std::string::npos)
            << c.what << ": " << error;
    }
}

TEST(J2kCodec, DecodesOnlyTheOfferedForm)
{
    MemoryFile file{Fixture("grey.j2k")};
    J2kImage* image = file.Open();
    ASSERT_NE(image, nullptr);
    std::vector<uint32_t> pixels(24 * 16);
    EXPECT_FALSE(J2kDecode(image, pixels.data(), 24, 16, "bpp=3,rl=0"));
    EXPECT_NE(J2kGetLastError().find("bpp=3"), std::string::npos);
    EXPECT_FALSE(J2kDecode(image, pixels.data(), 23, 16, "bpp=4,rl=0"));
    EXPECT_TRUE(J2kDecode(image, pixels.data(), 24, 16, "bpp=4,rl=0")) << J2kGetLastError();
    J2kClose(image);
}

// What the image loader makes of a lossless picture of J2kTestSample's values.
uint32_t EncodedPixel(int x, int y, int components)
{
    if (components < 3)
        return 0xFF000000u | J2kTest::J2kTestSample(x, y, 0) * 0x010101u;
    return 0xFF000000u | uint32_t{J2kTest::J2kTestSample(x, y, 0)} << 16 | uint32_t{J2kTest::J2kTestSample(x, y, 1)} << 8
           | J2kTest::J2kTestSample(x, y, 2);
}

// The codestream with segments put right after its image and tile sizes.
std::vector<uint8_t> WithSegmentsAfterSiz(std::vector<uint8_t> bytes, const std::vector<uint8_t>& segments)
{
    if (bytes.size() < 6)
        return {};
    const size_t end = 4 + static_cast<size_t>(bytes[4] << 8 | bytes[5]);
    bytes.insert(bytes.begin() + static_cast<long>(end), segments.begin(), segments.end());
    return bytes;
}

// Extended capabilities naming the High-Throughput block coder, with the
// profile's bit that says they follow, as every High-Throughput codestream has.
std::vector<uint8_t> WithHighThroughputCapabilities(std::vector<uint8_t> bytes)
{
    bytes = WithSegmentsAfterSiz(std::move(bytes), Segment(0x50, {0x00, 0x02, 0x00, 0x00, 0x00, 0x00}));
    if (bytes.size() > 6)
        bytes[6] |= 0x40;
    return bytes;
}

// Decodes what the encoder wrote and compares every pixel with the samples it was given.
void ExpectReadPixelForPixel(const char* what, const J2kTest::EncoderSettings& settings,
                             const std::vector<uint8_t>& bytes)
{
    MemoryFile file{bytes};
    ASSERT_GT(file.bytes.size(), 100u) << what << ": the encoder refused";
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> pixels = DecodeAll(file, width, height);
    if (width != settings.width || height != settings.height
        || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        ADD_FAILURE() << what << ": " << J2kGetLastError();
        return;
    }
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                     != EncodedPixel(x, y, settings.components);
    EXPECT_EQ(wrong, 0) << what;
}

TEST(J2kCodec, PicturesTheEncoderWritesReadPixelForPixel)
{
    using J2kTest::EncoderSettings;
    EncoderSettings edgeTiles;
    edgeTiles.width = 800;
    edgeTiles.height = 600;
    edgeTiles.tileWidth = edgeTiles.tileHeight = 64;
    EncoderSettings squareEdgeTiles = edgeTiles;
    squareEdgeTiles.width = squareEdgeTiles.height = 1000;
    EncoderSettings manyTiles;
    manyTiles.width = 2560;
    manyTiles.height = 1600;
    manyTiles.components = 1;
    manyTiles.tileWidth = manyTiles.tileHeight = 128;
    EncoderSettings changes;
    changes.width = 1024;
    changes.height = 768;
    changes.layers = 8;
    changes.precinct = 32;
    changes.changePerResolution = true;
    EncoderSettings jp2 = edgeTiles;
    jp2.jp2 = true;
    jp2.width = 520;
    jp2.height = 260;
    EncoderSettings small;
    small.width = 40;
    small.height = 30;
    small.resolutions = 3;
    const std::vector<uint8_t> plain = J2kTest::EncodeLossless(small);
    const std::vector<uint8_t> profiles = Segment(0x59, {0x00, 0x01});

    struct Case {
        const char* what;
        EncoderSettings settings;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"800 x 600 RGB in 64 x 64 tiles, partial at two edges", edgeTiles, J2kTest::EncodeLossless(edgeTiles)},
        {"1000 x 1000 RGB in 64 x 64 tiles", squareEdgeTiles, J2kTest::EncodeLossless(squareEdgeTiles)},
        {"2560 x 1600 grey in 260 tiles of 128 x 128", manyTiles, J2kTest::EncodeLossless(manyTiles)},
        {"1024 x 768 RGB, 8 layers, 32 x 32 precincts, a progression change per resolution", changes,
         J2kTest::EncodeLossless(changes)},
        {"a JP2 file of 520 x 260 RGB in 64 x 64 tiles", jp2, J2kTest::EncodeLossless(jp2)},
        {"extended capabilities after the sizes", small, WithHighThroughputCapabilities(plain)},
        {"a corresponding profile after the sizes", small, WithSegmentsAfterSiz(plain, profiles)},
        {"both", small, WithSegmentsAfterSiz(WithHighThroughputCapabilities(plain), profiles)},
    };
    for (const Case& c : cases)
        ExpectReadPixelForPixel(c.what, c.settings, c.bytes);
}

// Pictures OpenJPEG's encoder writes with ordinary options of its own: small
// code-blocks, small precincts with layers, small tiles, several components.
// Each decodes within the budget; the encoder writes the two slowest kinds
// (a million code-blocks) in seconds a picture, so they are read at a
// smaller size, and their headers judged at the full one.
TEST(J2kCodec, PicturesInSmallCodeBlocksPrecinctsOrTilesReadPixelForPixel)
{
    using J2kTest::EncoderSettings;
    const auto settings = [](int width, int height, auto&& change) {
        EncoderSettings s;
        s.width = width;
        s.height = height;
        change(s);
        return s;
    };
    const auto codeBlocks = [](int side) {
        return [side](EncoderSettings& s) { s.codeBlockWidth = s.codeBlockHeight = side; };
    };
    const EncoderSettings cases[] = {
        settings(640, 480, codeBlocks(8)),
        settings(640, 480, codeBlocks(4)),
        // Every band of it divides into 8 x 8 blocks but the lowest; of 1024 x 1024 every one does.
        settings(1023, 769, codeBlocks(8)),
        settings(256, 256, [](EncoderSettings& s) {
            s.precinct = 8;
            s.precinctHeight = 4;
        }),
        settings(1024, 1024, [](EncoderSettings& s) {
            s.layers = 20;
            s.precinct = 16;
        }),
        settings(2048, 2048, [](EncoderSettings& s) { s.tileWidth = s.tileHeight = 32; }),
    };
    for (const EncoderSettings& c : cases) {
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) + ", code-blocks "
                                 + std::to_string(c.codeBlockWidth) + ", precincts " + std::to_string(c.precinct)
                                 + " x " + std::to_string(c.precinctHeight) + ", layers " + std::to_string(c.layers)
                                 + ", tiles " + std::to_string(c.tileWidth);
        ExpectReadPixelForPixel(what.c_str(), c, J2kTest::EncodeLossless(c));
    }
    // The encoder's headers of the two slow kinds, the picture grown to the full size.
    for (const auto& [what, coding] : {std::pair{"2048 x 2048 RGB in 4 x 4 code-blocks", codeBlocks(4)},
                                       std::pair{"1024 x 1024 RGB in 8 x 4 precincts", codeBlocks(64)}}) {
        EncoderSettings s = settings(64, 64, coding);
        uint32_t side = 2048;
        if (s.codeBlockWidth == 64) {
            s.precinct = 8;
            s.precinctHeight = 4;
            side = 1024;
        }
        MemoryFile file{WithGrid(J2kTest::EncodeLossless(s), side, side, side, side)};
        J2kImage* image = file.Open();
        EXPECT_NE(image, nullptr) << what << ": " << J2kGetLastError();
        J2kClose(image);
    }
}

// The image loader keeps the first three components of a picture of more.
TEST(J2kCodec, PicturesOfManyFullComponentsReadPixelForPixel)
{
    for (const auto& [side, components] : {std::pair{600, 5}, std::pair{1024, 5}, std::pair{2048, 6}}) {
        J2kTest::EncoderSettings s;
        s.width = s.height = side;
        s.components = components;
        const std::string what = std::to_string(side) + " x " + std::to_string(side) + " of "
                                 + std::to_string(components) + " components";
        ExpectReadPixelForPixel(what.c_str(), s, J2kTest::EncodeLossless(s));
    }
}

// A codestream of one tile whose packets are empty, followed by 64 kB of
// them: the decoder would read them all, the codec's check steps over them.
std::vector<uint8_t> HandBuiltCodestream(uint32_t side, int components, int codeBlockExponent)
{
    const uint8_t block = static_cast<uint8_t>(codeBlockExponent);
    const std::vector<J2kTest::Codestream::Subsampling> full(static_cast<size_t>(components));
    return J2kTest::Codestream(side, side, full)
        .Coded({5, block, block, {}})
        .Bytes(64 * 1024);
}

// Refused on the headers: the decoder, which reads every packet, never had the file.
void ExpectRefusedOnItsHeaders(MemoryFile& file, const char* reason, const char* what)
{
    J2kImage* image = file.Open();
    EXPECT_EQ(image, nullptr) << what;
    J2kClose(image);
    EXPECT_NE(J2kGetLastError().find(reason), std::string::npos) << what << ": " << J2kGetLastError();
    EXPECT_LT(file.bytesRead, 4096u) << what;
}

TEST(J2kCodec, HeadersThatAskMoreThanAnOrdinaryPictureOfTheirSizeAreRefusedBeforeTheDecoderSeesThem)
{
    // An ordinary 4096 x 4096 RGBA picture costs the decoder about 290 MB;
    // it may take three times that, and twice the work.
    struct Case {
        const char* what;
        uint32_t side;
        int components;
        int codeBlockExponent;
        const char* refusal; // null: the header is taken on
    };
    const Case cases[] = {
        {"4096 x 4096 RGB in 4 x 4 code-blocks", 4096, 3, 2, "code-blocks"},
        {"4096 x 4096 RGB in 8 x 8 code-blocks", 4096, 3, 3, nullptr},
        {"4096 x 4096 RGB in 64 x 64 code-blocks", 4096, 3, 6, nullptr},
        {"4096 x 4096 RGB in 16 x 16 code-blocks", 4096, 3, 4, nullptr},
        {"24 x 16 RGB in 4 x 4 code-blocks", 24, 3, 2, nullptr},
        {"4096 x 4096 of 9 components", 4096, 9, 6, " components: "},
        {"4096 x 4096 of 16 components", 4096, 16, 6, " components: "},
        {"4096 x 4096 of 4 components", 4096, 4, 6, nullptr},
        {"4096 x 4096 of 6 components", 4096, 6, 6, nullptr},
        {"2048 x 2048 of 6 components", 2048, 6, 6, nullptr},
        {"24 x 16 of 16 components", 24, 16, 6, nullptr},
    };
    for (const Case& c : cases) {
        MemoryFile file{HandBuiltCodestream(c.side, c.components, c.codeBlockExponent)};
        if (c.refusal != nullptr) {
            ExpectRefusedOnItsHeaders(file, c.refusal, c.what);
            continue;
        }
        J2kImage* image = file.Open();
        EXPECT_NE(image, nullptr) << c.what << ": " << J2kGetLastError();
        J2kClose(image);
    }
}

// The fuzzers' and a reading's finds, written anew: a couple of hundred bytes
// each, which made the decoder ask for gigabytes or take half a minute. Each
// walks few packets; the decoder's table of the packets it has read has an
// entry for every layer, resolution and component at the most precincts of
// any of them, whether it walks them or not.
TEST(J2kCodec, HeadersThatWouldMakeTheDecoderAskForGigabytesAreRefusedOnTheirHeaders)
{
    using J2kTest::Codestream;
    const std::vector<Codestream::Subsampling> two(2);
    const std::vector<Codestream::Subsampling> four(4);
    // Three full components and thirteen of a sample or so.
    std::vector<Codestream::Subsampling> sixteen(16, {255, 255});
    std::fill_n(sixteen.begin(), 3, Codestream::Subsampling{1, 1});
    // 32 x 16 precincts in the full resolution of 4096 x 4096.
    const Codestream::Coding thirtyResolutions{30, 6, 6, std::vector<uint8_t>(31, 0x87)};
    const std::vector<Codestream::Change> onePacket = {{0, 0, 1, 1, 1, 0}};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        // 65,536 x 33 resolutions x 2 components x 992 precincts: 8.6 GB.
        {"32 x 31 in 65,535 layers, one component in 992 precincts of a sample",
         Codestream(32, 31, two)
             .Layers(65535)
             .Coded({32, 6, 6, {}})
             .ComponentCoded(1, {0, 6, 6, {0x00}})
             .Changes(onePacket)
             .Bytes()},
        // 65,536 x 31 x 4 x 512: 8.3 GB.
        {"4096 x 4096 RGBA in 65,535 layers and 31 resolutions",
         Codestream(4096, 4096, four).Layers(65535).Coded(thirtyResolutions).Changes(onePacket).Bytes()},
        {"the same in 20,000 layers",
         Codestream(4096, 4096, four).Layers(20000).Coded(thirtyResolutions).Changes(onePacket).Bytes()},
        // 3,001 x 33 x 16 x 256: 0.8 GB, beside 200 MB of samples, and 2.6
        // million packets walked.
        {"16 components, 13 of them subsampled by 255, in 3,000 layers",
         Codestream(4096, 4096, sixteen)
             .Layers(3000)
             .Coded({32, 6, 6, {}})
             .ComponentCoded(0, {32, 6, 6, std::vector<uint8_t>(33, 0x88)})
             .Bytes()},
    };
    for (const Case& c : cases) {
        MemoryFile file{c.bytes};
        ASSERT_LT(file.bytes.size(), 2048u) << c.what;
        ExpectRefusedOnItsHeaders(file, "table of packets", c.what);
    }
}

// In the position orders the iterator visits every position of the tile at
// the finest precinct step of any component and resolution, and at each one
// turns through every component and resolution, whether a packet starts
// there or not.
TEST(J2kCodec, AHeaderWhosePacketIteratorWouldTurnBillionsOfTimesIsRefused)
{
    using J2kTest::Codestream;
    // A precinct one sample wide in one component, one sample high in
    // another: a position for every pixel, with 200 components (the rest a
    // few samples each) and 33 resolutions to turn through.
    std::vector<Codestream::Subsampling> components(200, {255, 255});
    components[0] = components[1] = {1, 1};
    const auto stream = [&](uint8_t progression, uint32_t side) {
        return Codestream(side, side, components)
            .Layers(1, progression)
            .Coded({32, 6, 6, {}})
            .ComponentCoded(0, {0, 6, 6, {0xF0}})
            .ComponentCoded(1, {0, 6, 6, {0x0F}})
            .Bytes();
    };
    MemoryFile positions{stream(2, 1024)};
    ExpectRefusedOnItsHeaders(positions, "packets", "resolution, position, component, layer");
    // In layer order the same packets take a turn each.
    MemoryFile layers{stream(0, 1024)};
    J2kImage* image = layers.Open();
    EXPECT_NE(image, nullptr) << J2kGetLastError();
    J2kClose(image);
}

// The JP2 fixture with a palette of `channels` channels of 8 bits mapped to
// components, each entry's channel i being `entry(index, i)`, and the picture's
// size in its header set to width x height.
std::vector<uint8_t> WithPalette(std::vector<uint8_t> jp2, int entries, int channels,
                                 uint8_t (*entry)(int index, int channel))
{
    std::vector<uint8_t> pclr = {static_cast<uint8_t>(entries >> 8), static_cast<uint8_t>(entries),
                                 static_cast<uint8_t>(channels)};
    pclr.insert(pclr.end(), static_cast<size_t>(channels), 7);
    for (int k = 0; k < entries; ++k)
        for (int i = 0; i < channels; ++i)
            pclr.push_back(entry(k, i));
    std::vector<uint8_t> cmap;
    for (int i = 0; i < channels; ++i)
        cmap.insert(cmap.end(), {0, 0, 1, static_cast<uint8_t>(i)});
    std::vector<uint8_t> boxes;
    for (const auto& [type, body] : {std::pair{"pclr", &pclr}, std::pair{"cmap", &cmap}}) {
        const uint32_t size = static_cast<uint32_t>(body->size() + 8);
        J2kTest::PutBigEndian(boxes, size, 4);
        boxes.insert(boxes.end(), type, type + 4);
        boxes.insert(boxes.end(), body->begin(), body->end());
    }
    const auto header = Find(jp2, {'j', 'p', '2', 'h'});
    if (jp2.end() - header < 4)
        return {};
    const auto length = header - 4;
    const uint32_t size = static_cast<uint32_t>(length[0] << 24 | length[1] << 16 | length[2] << 8 | length[3]);
    PutBigEndian(length, size + static_cast<uint32_t>(boxes.size()), 4);
    // A palette's colours are sRGB.
    const auto colour = Find(jp2, {'c', 'o', 'l', 'r', 1, 0, 0, 0, 0, 0, 0x11});
    if (jp2.end() - colour < 11)
        return {};
    colour[10] = 0x10;
    jp2.insert(length + size, boxes.begin(), boxes.end());
    return jp2;
}

// The JP2 fixture grown to width x height, in its header and its codestream.
std::vector<uint8_t> Jp2OfSize(const std::string& name, uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = WithGrid(name, width, height, width, height);
    const auto header = Find(bytes, {'i', 'h', 'd', 'r'});
    if (bytes.end() - header < 12)
        return {};
    PutBigEndian(header + 4, height, 4);
    PutBigEndian(header + 8, width, 4);
    return bytes;
}

uint8_t PaletteEntry(int index, int channel)
{
    return static_cast<uint8_t>(channel == 0 ? index : channel == 1 ? 255 - index : index ^ 0x5A);
}

TEST(J2kCodec, APaletteIsAppliedAndEachOfItsChannelsCountsAsAComponentOfThePicturesSize)
{
    MemoryFile small{WithPalette(Fixture("grey.jp2"), 256, 3, &PaletteEntry)};
    int width = 0;
    int height = 0;
    const std::vector<uint32_t> pixels = DecodeAll(small, width, height);
    ASSERT_EQ(pixels.size(), 24u * 16u) << J2kGetLastError();
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = static_cast<int>(FixtureSample(x, y, 0, 8));
            const uint32_t expected = 0xFF000000u | uint32_t{PaletteEntry(index, 0)} << 16
                                      | uint32_t{PaletteEntry(index, 1)} << 8 | PaletteEntry(index, 2);
            wrong += pixels[static_cast<size_t>(y) * 24 + static_cast<size_t>(x)] != expected;
        }
    }
    EXPECT_EQ(wrong, 0);

    // The decoder makes a component of the picture's size for each channel:
    // 255 of them at 4096 x 4096 are 17 GB.
    MemoryFile large{WithPalette(Jp2OfSize("grey.jp2", 4096, 4096), 1, 255, &PaletteEntry)};
    ExpectRefusedOnItsHeaders(large, "its samples", "255 channels at 4096 x 4096");
    MemoryFile colours{WithPalette(Jp2OfSize("grey.jp2", 4096, 4096), 1, 3, &PaletteEntry)};
    J2kImage* image = colours.Open();
    EXPECT_NE(image, nullptr) << "3 channels at 4096 x 4096: " << J2kGetLastError();
    J2kClose(image);
}

TEST(J2kCodec, ComponentTransformsOfTheMainHeaderCountOnceForEveryTile)
{
    // 48 transform segments of 60 kB: the decoder copies their 2.9 MB into
    // each of the 256 tiles.
    std::vector<uint8_t> transforms;
    for (int i = 0; i < 48; ++i) {
        std::vector<uint8_t> body = {0, 0, static_cast<uint8_t>(0x05), static_cast<uint8_t>(i), 0, 0};
        body.resize(60000, 1);
        const std::vector<uint8_t> segment = Segment(0x74, body);
        transforms.insert(transforms.end(), segment.begin(), segment.end());
    }
    const std::vector<uint8_t> tiled = WithGrid("rgb.j2k", 4096, 4096, 256, 256);
    MemoryFile copied{Restyled(tiled, CodingStyle(1), transforms)};
    J2kImage* image = copied.Open();
    EXPECT_EQ(image, nullptr);
    J2kClose(image);
    EXPECT_NE(J2kGetLastError().find("component transforms"), std::string::npos) << J2kGetLastError();
    MemoryFile once{Restyled(WithGrid("rgb.j2k", 4096, 4096, 4096, 4096), CodingStyle(1), transforms)};
    image = once.Open();
    EXPECT_NE(image, nullptr) << "in one tile: " << J2kGetLastError();
    J2kClose(image);
}

TEST(J2kCodec, TheFuzzersEarlierFindsAreStillRefusedOnTheirHeaders)
{
    const std::string corpus = std::string(BuildPaths::TestData()) + "/../fuzz/corpus/J2kFuzz/";
    for (const char* name : {"rgb-720920x16-in-30039-tiles.j2k", "jp2-24x16-in-62720-layers.jp2"}) {
        std::ifstream in(corpus + name, std::ios::binary);
        MemoryFile file{std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())};
        ASSERT_GT(file.bytes.size(), 100u) << name;
        J2kImage* image = file.Open();
        EXPECT_EQ(image, nullptr) << name;
        J2kClose(image);
        const std::string error = J2kGetLastError();
        EXPECT_TRUE(error.find(" tiles: ") != std::string::npos || error.find(" packets: ") != std::string::npos
                    || error.find(" segment ") != std::string::npos)
            << name << ": " << error;
    }
}

} // namespace
