#include "platform/j2k/J2kCodec.h"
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
        {"a large picture in more tiles than may be", "rgb.j2k", 4096, 4096, 256, 240, false},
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
    // One progression change over everything: each packet is visited twice.
    const std::vector<uint8_t> change = Segment(0x5F, {0, 0, 0x01, 0xC7, 3, 3, 0});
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
        {"455 layers, each packet visited twice", Restyled(rgb, CodingStyle(455), change), false},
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

} // namespace
