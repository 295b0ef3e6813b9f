#include "platform/j2k/J2kCodec.h"
#include "platform/j2k/J2kTestEncoder.h"
#include "platform/j2k/J2kTileWork.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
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

// A file in memory behind the codec's stream record, counting the calls of
// the entry the codec must never use.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t at = 0;
    size_t bytesRead = 0;
    int unusedCalls = 0;

    static size_t Read(void* buffer, size_t size, void* self)
    {
        auto* file = static_cast<MemoryFile*>(self);
        size_t n = std::min(size, file->bytes.size() - file->at);
        std::copy_n(file->bytes.begin() + static_cast<long>(file->at), n, static_cast<uint8_t*>(buffer));
        file->at += n;
        file->bytesRead += n;
        return n;
    }
    static int Seek(void* self, uint64_t offset)
    {
        auto* file = static_cast<MemoryFile*>(self);
        if (offset > file->bytes.size())
            return -1;
        file->at = static_cast<size_t>(offset);
        return 0;
    }
    static void Unused(void* self) { ++static_cast<MemoryFile*>(self)->unusedCalls; }

    J2kImage* Open() { return J2kOpenCustom({&Read, &Seek, &Unused}, this, bytes.size()); }
};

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
std::vector<uint8_t> WithGrid(const std::string& name, uint32_t width, uint32_t height, uint32_t tileWidth,
                              uint32_t tileHeight)
{
    std::vector<uint8_t> bytes = Fixture(name);
    const auto siz = Find(bytes, {0xFF, 0x4F, 0xFF, 0x51});
    if (bytes.end() - siz < 44)
        return {};
    PutBigEndian(siz + 8, width, 4);
    PutBigEndian(siz + 12, height, 4);
    PutBigEndian(siz + 24, tileWidth, 4);
    PutBigEndian(siz + 28, tileHeight, 4);
    return bytes;
}

TEST(J2kCodec, TileGridsFinerThanThePictureWarrantsAreRefusedBeforeTheDecoderSeesThem)
{
    struct Case {
        const char* what;
        const char* file;
        uint32_t width, height, tileWidth, tileHeight;
        bool opens;
    };
    const Case cases[] = {
        // The fuzzer's finds: seconds and hundreds of megabytes in the decoder's header alone.
        {"720,920 x 16 in 30,039 tiles of 24 x 16", "rgb.j2k", 720920, 16, 24, 16, false},
        {"24 x 262,169 grey in 16,386 tiles of 24 x 16", "grey.j2k", 24, 262169, 24, 16, false},
        {"the same in a JP2 file", "grey.jp2", 24, 262169, 24, 16, false},
        {"one tile", "rgb.j2k", 24, 16, 24, 16, true},
        {"a small picture in a few tiles", "rgb.j2k", 24, 16, 8, 8, true},
        {"a small picture in many tiles", "rgb.j2k", 24, 16, 4, 4, false},
        {"a small grey picture in as many", "grey.j2k", 24, 16, 4, 4, true},
        {"one tile per 64 x 64 pixels, as many as may be", "rgb.j2k", 1024, 1024, 64, 64, true},
        {"one tile per 32 x 32 pixels", "rgb.j2k", 512, 512, 32, 32, false},
        {"a large picture in 288 tiles of 256 x 240", "rgb.j2k", 4096, 4096, 256, 240, true},
        {"a large picture in tiles of 32 x 32", "rgb.j2k", 4096, 4096, 32, 32, false},
        {"a large picture in large tiles", "rgb.j2k", 4096, 4096, 256, 256, true},
    };
    for (const Case& c : cases) {
        MemoryFile file{WithGrid(c.file, c.width, c.height, c.tileWidth, c.tileHeight)};
        ASSERT_FALSE(file.bytes.empty()) << c.what;
        J2kImage* image = file.Open();
        EXPECT_EQ(image != nullptr, c.opens) << c.what << ": " << J2kGetLastError();
        if (image != nullptr) {
            J2kInfo info;
            EXPECT_TRUE(J2kGetInfo(image, info));
            EXPECT_EQ(info.width, static_cast<int>(c.width)) << c.what;
            J2kClose(image);
            continue;
        }
        EXPECT_NE(J2kGetLastError().find(" tiles: "), std::string::npos) << c.what << ": " << J2kGetLastError();
        // Refused on the sizes at the codestream's start: the decoder, which
        // would have read the whole main header, never had the file.
        EXPECT_LE(file.bytesRead, 100u) << c.what;
    }
}

// A marker segment: the marker, its length and its body.
std::vector<uint8_t> Segment(uint8_t marker, std::vector<uint8_t> body)
{
    const size_t length = body.size() + 2;
    body.insert(body.begin(), {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    return body;
}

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
    const std::vector<uint8_t> large = WithGrid("rgb.j2k", 1024, 1024, 1024, 1024);
    // The decoder walks each progression change's range once: with two
    // changes over everything, each packet twice.
    const std::vector<uint8_t> change = Segment(0x5F, {0, 0, 0x01, 0xC7, 3, 3, 0});
    const std::vector<uint8_t> twoChanges = Segment(0x5F, {0, 0, 0x01, 0xC7, 3, 3, 0, 0, 0, 0x01, 0xC7, 3, 3, 1});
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
        // The fuzzer's find: 24 x 16 pixels in 62,720 layers, seconds for the decoder's walk of packets.
        {"62,720 layers", Restyled(rgb, CodingStyle(62720)), false},
        {"455 layers, 4,095 packets", Restyled(rgb, CodingStyle(455)), true},
        {"456 layers, 4,104 packets", Restyled(rgb, CodingStyle(456)), false},
        {"455 layers in one progression change over everything", Restyled(rgb, CodingStyle(455), change), true},
        {"455 layers, each packet walked twice", Restyled(rgb, CodingStyle(455), twoChanges), false},
        {"31 progression changes", Restyled(rgb, CodingStyle(1), changes(31)), true},
        {"32 progression changes", Restyled(rgb, CodingStyle(1), changes(32)), false},
        // The decoder adds a tile-part's changes to the main header's.
        {"16 changes in the main header and 16 in a tile-part's",
         Restyled(Restyled(rgb, CodingStyle(1), changes(16)), CodingStyle(1), changes(16), true), false},
        {"62,720 layers in a tile-part's header", Restyled(rgb, CodingStyle(1), CodingStyle(62720), true), false},
        {"455 layers in a tile-part's header", Restyled(rgb, CodingStyle(1), CodingStyle(455), true), true},
        {"1024 x 1024 in 2 x 2 precincts", Restyled(large, CodingStyle(1, 0x11)), false},
        {"1024 x 1024 in 32 x 32 precincts", Restyled(large, CodingStyle(1, 0x55)), true},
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
        EXPECT_TRUE(error.find(" packets: ") != std::string::npos || error.find(" segment ") != std::string::npos)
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
    for (const Case& c : cases) {
        MemoryFile file{c.bytes};
        ASSERT_GT(file.bytes.size(), 100u) << c.what << ": the encoder refused";
        int width = 0;
        int height = 0;
        const std::vector<uint32_t> pixels = DecodeAll(file, width, height);
        if (width != c.settings.width || height != c.settings.height
            || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
            ADD_FAILURE() << c.what << ": " << J2kGetLastError();
            continue;
        }
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                wrong += pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]
                         != EncodedPixel(x, y, c.settings.components);
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

// A codestream of one tile whose packets are empty, followed by 64 kB of
// them: the decoder would read them all, the codec's check steps over them.
std::vector<uint8_t> HandBuiltCodestream(uint32_t side, int components, int codeBlockExponent)
{
    std::vector<uint8_t> bytes = {0xFF, 0x4F};
    std::vector<uint8_t> siz(2, 0);
    const uint32_t sizes[] = {side, side, 0, 0, side, side, 0, 0};
    for (uint32_t size : sizes)
        for (int shift = 24; shift >= 0; shift -= 8)
            siz.push_back(static_cast<uint8_t>(size >> shift));
    siz.push_back(static_cast<uint8_t>(components >> 8));
    siz.push_back(static_cast<uint8_t>(components));
    for (int c = 0; c < components; ++c)
        siz.insert(siz.end(), {7, 1, 1});
    const auto append = [&bytes](const std::vector<uint8_t>& segment) {
        bytes.insert(bytes.end(), segment.begin(), segment.end());
    };
    append(Segment(0x51, siz));
    // Five decomposition levels, one layer, the reversible transforms.
    const uint8_t block = static_cast<uint8_t>(codeBlockExponent - 2);
    append(Segment(0x52, {0, 0, 0, 1, components >= 3 ? uint8_t{1} : uint8_t{0}, 5, block, block, 0, 1}));
    append(Segment(0x5C, std::vector<uint8_t>{0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40,
                                              0x40, 0x40, 0x40, 0x40, 0x40, 0x40}));
    constexpr uint32_t kPacketBytes = 64 * 1024;
    const uint32_t tilePart = 12 + 2 + kPacketBytes;
    append(Segment(0x90, {0, 0, static_cast<uint8_t>(tilePart >> 24), static_cast<uint8_t>(tilePart >> 16),
                          static_cast<uint8_t>(tilePart >> 8), static_cast<uint8_t>(tilePart), 0, 1}));
    bytes.insert(bytes.end(), {0xFF, 0x93});
    bytes.resize(bytes.size() + kPacketBytes, 0);
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

TEST(J2kCodec, HeadersThatAskMoreThanAnOrdinaryPictureOfTheirSizeAreRefusedBeforeTheDecoderSeesThem)
{
    // An ordinary 4096 x 4096 RGB picture costs the decoder about 340 MB;
    // these headers cost it gigabytes.
    struct Case {
        const char* what;
        uint32_t side;
        int components;
        int codeBlockExponent;
        const char* refusal; // null: the header is taken on
    };
    const Case cases[] = {
        {"4096 x 4096 RGB in 4 x 4 code-blocks", 4096, 3, 2, " code-blocks: "},
        {"4096 x 4096 RGB in 64 x 64 code-blocks", 4096, 3, 6, nullptr},
        {"4096 x 4096 RGB in 16 x 16 code-blocks", 4096, 3, 4, nullptr},
        {"24 x 16 RGB in 4 x 4 code-blocks", 24, 3, 2, nullptr},
        {"4096 x 4096 of 8 components", 4096, 8, 6, " components: "},
        {"4096 x 4096 of 16 components", 4096, 16, 6, " components: "},
        {"4096 x 4096 of 4 components", 4096, 4, 6, nullptr},
        {"24 x 16 of 16 components", 24, 16, 6, nullptr},
    };
    for (const Case& c : cases) {
        MemoryFile file{HandBuiltCodestream(c.side, c.components, c.codeBlockExponent)};
        J2kImage* image = file.Open();
        if (c.refusal == nullptr) {
            EXPECT_NE(image, nullptr) << c.what << ": " << J2kGetLastError();
            J2kClose(image);
            continue;
        }
        EXPECT_EQ(image, nullptr) << c.what;
        J2kClose(image);
        EXPECT_NE(J2kGetLastError().find(c.refusal), std::string::npos) << c.what << ": " << J2kGetLastError();
        // Refused on the headers: the decoder, which reads every packet, never had the file.
        EXPECT_LT(file.bytesRead, 1024u) << c.what;
    }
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

// Worked by hand from the sizes of resolutions, bands and code-blocks in
// terms of the tile's edges: each resolution a level down halves the edges
// (rounding up), a high-pass band's edges are first moved back half a cell.
TEST(J2kTileWork, CountsThePacketsTheDecoderWalksAndTheCodeBlocksItSetsUp)
{
    const auto style = [](unsigned levels, unsigned codeBlock, unsigned char precincts, uint64_t layers) {
        J2kComponentStyle component;
        component.resolutions = levels + 1;
        component.codeBlockWidth = component.codeBlockHeight = codeBlock;
        std::fill_n(component.precincts, kJ2kMaxResolutions, precincts);
        J2kTileStyle tile;
        tile.layers = layers;
        tile.components = {component};
        return tile;
    };
    J2kTileStyle changes = style(5, 6, 0x55, 2);
    // Resolutions 0 to 2 in one layer, then 2 and up in both (5 layers asked, 2 declared).
    changes.changes = {{0, 0, 1, 3, 1}, {2, 0, 5, 33, 1}};
    struct Case {
        const char* what;
        J2kArea tile;
        J2kSubsampling subsampling;
        J2kTileStyle style;
        uint64_t packets;
        uint64_t codeBlocks;
    };
    const Case cases[] = {
        // A packet a resolution; code-blocks 4 + 3 x (4 + 16 + 64 + 256 + 1024).
        {"4096 x 4096, 5 levels, 64 x 64 code-blocks", {0, 0, 4096, 4096}, {1, 1}, style(5, 6, 0xFF, 1), 6, 4096},
        // Precincts 16 + 64 + 256 + 1024 + 4096 + 16384 = 21840 a layer; code-blocks
        // 32 x 32 in the lowest resolution (16), 16 x 16 in each band above.
        {"the same in 32 x 32 precincts and 2 layers", {0, 0, 4096, 4096}, {1, 1}, style(5, 6, 0x55, 2), 43680,
         16 + 3 * (64 + 256 + 1024 + 4096 + 16384)},
        // 1 x (16 + 64 + 256) + 2 x (256 + 1024 + 4096 + 16384)
        {"the same walked through two progression changes", {0, 0, 4096, 4096}, {1, 1}, changes, 43856,
         16 + 3 * (64 + 256 + 1024 + 4096 + 16384)},
        {"a component subsampled by 2", {0, 0, 4096, 4096}, {2, 2}, style(5, 6, 0xFF, 1), 6, 1024},
        // One row at x 100 to 165, one level, 4 x 4 code-blocks: low x 50 to 83
        // (9 code-blocks), high x 50 to 82 (9); one row has no high rows.
        {"a row of a tile starting at an even edge", {100, 0, 165, 1}, {1, 1}, style(1, 2, 0xFF, 1), 2, 18},
        // At y 3 to 4 the one row is high: the lowest resolution is empty and
        // has no packet; high rows 1 to 2 under low x 51 to 83 (9 code-blocks)
        // and high x 50 to 82 (9).
        {"a row of a tile starting at odd edges", {101, 3, 165, 4}, {1, 1}, style(1, 2, 0xFF, 1), 1, 18},
    };
    constexpr uint64_t kNoLimit = std::numeric_limits<uint64_t>::max() / 2;
    for (const Case& c : cases) {
        J2kWork work;
        AddJ2kTileWork(c.tile, {c.subsampling}, c.style, {kNoLimit, kNoLimit}, work);
        EXPECT_EQ(work.packets, c.packets) << c.what;
        EXPECT_EQ(work.codeBlocks, c.codeBlocks) << c.what;
    }
}

} // namespace
