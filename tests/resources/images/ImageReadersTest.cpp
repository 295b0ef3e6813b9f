/*
 * Tests the per-format image readers and the GetImage loader against the pack layer provided by
 * PakLayerTest. OneFileOfEachFormat builds one small picture per format, with TGA, JPEG, PNG and
 * GIF made in memory and JPEG 2000 read from test data, paired with the reader that should open
 * it. The tests write these bytes as loose files, as members of a pack added through mPak, or
 * both, and compare what comes back. They check that loose and packed reads agree, that failures
 * are logged under the file name, and that JPEG 2000 depends on the codec module. They also check
 * that reads crossing ImageFileInput's read-ahead size match decoding the same bytes from memory.
 */
#include "resources/images/ImageLib.h"
#include "resources/images/ImageTestFiles.h"
#include "resources/pak/PakTestSupport.h"

#include "platform/j2k/J2kCodec.h"
#include "resources/images/ImageFileInput.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

using Tandry::ImageLib::Image;
using namespace Tandry::ImageLib;
using namespace ImageTest;

using Reader = std::unique_ptr<Image> (*)(const std::string&);

// Reads a test-data file under BuildPaths::TestData()/images as a string of raw bytes.
std::string Fixture(const std::string& name)
{
    return TestSupport::ReadFile(std::string(BuildPaths::TestData()) + "/images/" + name);
}

// One sample file: the extension it is saved under, the reader to open it with, and its whole
// content.
struct Format {
    const char* extension;
    Reader read;
    std::string bytes;
};

std::vector<Format> OneFileOfEachFormat()
{
    // Readers take file names, so every picture's bytes are turned into a std::string before being
    // written out.
    auto text = [](const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
    // 16 x 16 RGB samples, 768 bytes, for the JPEG; i * 13 wraps modulo 256 and gives varied
    // values.
    std::vector<uint8_t> samples;
    for (int i = 0; i < 16 * 16 * 3; ++i)
        samples.push_back(static_cast<uint8_t>(i * 13));
    GifLayout gif;
    gif.width = 3;
    gif.height = 2;
    gif.globalTable = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    // Six palette indices fill the 3 x 2 picture; the 2 passed alongside them goes to GifLzwData
    // as given.
    gif.data = GifLzwData({0, 1, 2, 3, 2, 1}, 2);
    return {
        {".tga", &ReadTga, text(MakeTga(2, 2, 32, 0x28, {1, 2, 3, 0x80FFFFFF}))},
        {".jpg", &ReadJpeg, text(MakeJpeg(16, 16, JpegKind::Rgb, samples, false))},
        {".png", &ReadPng, text(PngOfWords(2, 1, {0x80FF0000, 0x0000FF00}))},
        {".gif", &ReadGif, text(MakeGif(gif))},
        {".j2k", &ReadJ2k, Fixture("rgb.j2k")},
        {".jp2", &ReadJ2k, Fixture("rgb12.jp2")},
    };
}

using ImageReadersTest = TestSupport::PakLayerTest;

TEST_F(ImageReadersTest, PackMemberAndLooseFileGiveTheSameImage)
{
    const std::vector<Format> formats = OneFileOfEachFormat();
    TestSupport::PakFiles members;
    for (const Format& f : formats) {
        TestSupport::WriteFile(std::string("loose/pic") + f.extension, f.bytes);
        // Member names use backslashes and upper case, while the read at the next loop uses
        // slashes and mixed case. The test therefore requires pack lookup to ignore both case and
        // separator style.
        members.push_back({std::string("DATA\\PACKED\\PIC") + f.extension, f.bytes});
    }
    // The pack must be added before any packed read, or the packed names would not resolve.
    ASSERT_TRUE(mPak->AddPakMemory("test.pak", TestSupport::MakePack(members)));
    for (const Format& f : formats) {
        auto loose = f.read(std::string("loose/pic") + f.extension);
        auto packed = f.read(std::string("Data/Packed/pic") + f.extension);
        ASSERT_NE(loose, nullptr) << f.extension;
        ASSERT_NE(packed, nullptr) << f.extension;
        EXPECT_EQ(packed->width, loose->width) << f.extension;
        EXPECT_EQ(packed->height, loose->height) << f.extension;
        EXPECT_EQ(PixelsOf(*packed), PixelsOf(*loose)) << f.extension;
    }
}

TEST_F(ImageReadersTest, MissingFileIsSilentAndUnreadableFileSaysSo)
{
    for (const Format& f : OneFileOfEachFormat()) {
        DebugCapture debug;
        // A missing file must return null and log nothing at all, checked against an empty
        // capture.
        EXPECT_EQ(f.read(std::string("absent") + f.extension), nullptr) << f.extension;
        EXPECT_EQ(debug.Text(), "") << f.extension;

        const std::string name = std::string("cut") + f.extension;
        // Seven bytes is too few for any of the six formats, so each reader has to fail on the
        // file. The log must then carry the file name followed by ": ".
        TestSupport::WriteFile(name, f.bytes.substr(0, 7));
        EXPECT_EQ(f.read(name), nullptr) << f.extension;
        EXPECT_NE(debug.Text().find(name + ": "), std::string::npos) << f.extension << ": " << debug.Text();
    }
}

TEST_F(ImageReadersTest, JpegTwoThousandIsRecognisedByContentAndOpaque)
{
    // Both files get the .j2k extension. The boxed one is a JP2 container, so ReadJ2k has to look
    // at the content and not the name.
    TestSupport::WriteFile("plain.j2k", Fixture("grey.j2k"));
    TestSupport::WriteFile("boxed.j2k", Fixture("jp2inside.j2k"));
    auto plain = ReadJ2k("plain.j2k");
    auto boxed = ReadJ2k("boxed.j2k");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(boxed, nullptr) << "a JP2 file named .j2k still loads";
    // Every pixel of the grey codestream must have alpha 0xFF, and its blue byte must equal its
    // green byte.
    for (uint32_t word : PixelsOf(*plain)) {
        ASSERT_EQ(word >> 24, 0xFFu);
        ASSERT_EQ(word & 0xFF, (word >> 8) & 0xFF) << "grey";
    }
    EXPECT_EQ(boxed->width, 24);
    EXPECT_EQ(boxed->height, 16);
}

TEST_F(ImageReadersTest, JpegTwoThousandNeedsTheCodec)
{
    TestSupport::WriteFile("pic.j2k", Fixture("rgb.j2k"));
    TestSupport::WriteFile("pic.jp2", Fixture("rgb.jp2"));
    // With the codec module pointer stored as null, every JPEG 2000 load fails, including the name
    // given without an extension. ResetJ2kCodecModule then restores the module, and loads work
    // again.
    Platform::gJ2kCodecModule.store(nullptr);
    EXPECT_EQ(GetImage("pic.j2k", false), nullptr);
    EXPECT_EQ(GetImage("pic.jp2", false), nullptr);
    EXPECT_EQ(GetImage("pic", false), nullptr);
    Platform::ResetJ2kCodecModule();
    EXPECT_NE(GetImage("pic.j2k", false), nullptr);
    EXPECT_NE(GetImage("pic.jp2", false), nullptr);
}

TEST_F(ImageReadersTest, TruncatedCodestreamGivesNothing)
{
    const std::string whole = Fixture("rgb.j2k");
    // Keeps the first three quarters of the codestream so the decoder runs out of data part way
    // through the picture.
    TestSupport::WriteFile("cut.j2k", whole.substr(0, whole.size() * 3 / 4));
    DebugCapture debug;
    EXPECT_EQ(ReadJ2k("cut.j2k"), nullptr);
    // The failure message must name the file, then "JPEG 2000: ".
    EXPECT_NE(debug.Text().find("cut.j2k: JPEG 2000: "), std::string::npos) << debug.Text();
}

TEST_F(ImageReadersTest, JpegTwoThousandInTensOfThousandsOfTilesIsRefusedInOneLineAndSaneTilesRead)
{
    // The by-name fuzzer's find: 24 x 262,169 grey pixels in 16,386 tiles of
    // 24 x 16, which took the decoder seconds and hundreds of megabytes.
    std::string tall = Fixture("grey.j2k");
    ASSERT_GT(tall.size(), 16u);
    // Overwrites the four big-endian bytes at offset 12 with 262169, which the expected message
    // reports as the height. Shifts of 24, 16, 8 and 0 give the bytes from high to low.
    for (int i = 0; i < 4; ++i)
        tall[12 + static_cast<size_t>(i)] = static_cast<char>(262169 >> (24 - 8 * i));
    TestSupport::WriteFile("tall.j2k", tall);
    TestSupport::WriteFile("tiled.j2k", Fixture("tiled.j2k"));
    TestSupport::WriteFile("tiled.jp2", Fixture("tiled.jp2"));
    DebugCapture debug;
    // The name has no extension, and the message shows it resolving to tall.j2k. With 16-row
    // tiles, ceil(262169 / 16) = 16386 tiles, which must be refused in exactly one log line.
    EXPECT_EQ(GetImage("tall", true), nullptr);
    EXPECT_EQ(debug.Text(), "tall.j2k: JPEG 2000: 24 x 262169 pixels of 1 component in 16386 tiles: more tiles than "
                            "the decoder takes on for a picture of that size\n");
    for (const char* name : {"tiled.j2k", "tiled.jp2"}) {
        const std::unique_ptr<Image> image = GetImage(name, true);
        // Ordinary tiled files of the same 24 x 16 size must still load, so the refusal depends on
        // the tile count and not on tiling itself.
        ASSERT_NE(image, nullptr) << name << ": " << debug.Text();
        EXPECT_EQ(image->width, 24);
        EXPECT_EQ(image->height, 16);
    }
}

// The file padded to exactly `size` bytes with a private ancillary chunk
// right after the header, which readers skip.
Bytes PngOfSize(Bytes png, size_t size)
{
    // 8 signature bytes, plus the IHDR chunk's 12 bytes of length, type and CRC, plus its 13 data
    // bytes: 33.
    const size_t afterHeader = 8 + 12 + 13;
    // The new chunk adds 12 framing bytes plus data, so the result is exactly size bytes long.
    // size must be at least the file plus 12.
    const size_t data = size - png.size() - 12;
    Bytes chunk = {static_cast<uint8_t>(data >> 24), static_cast<uint8_t>(data >> 16), static_cast<uint8_t>(data >> 8),
                   static_cast<uint8_t>(data), 'p', 'r', 'V', 't'};
    for (size_t i = 0; i < data; ++i)
        chunk.push_back(static_cast<uint8_t>(i * 7));
    // Following PNG's rule, the CRC covers the type and the data but not the length field.
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int shift : {24, 16, 8, 0})
        chunk.push_back(static_cast<uint8_t>(crc >> shift));
    png.insert(png.begin() + static_cast<long>(afterHeader), chunk.begin(), chunk.end());
    return png;
}

// Bytes after the end of the picture, which no reader looks at.
Bytes Padded(Bytes bytes, size_t size)
{
    // Fills any new bytes with 0x5A; a size no larger than the file leaves the content unpadded.
    bytes.resize(size, 0x5A);
    return bytes;
}

TEST_F(ImageReadersTest, FilesAroundTheFirstReadGiveWhatTheirDecodersGiveFromMemory)
{
    // The file sizes used below sit just under, on, and just over the read-ahead, and past twice
    // its size. This exercises each way a file can end relative to the first read.
    constexpr size_t kAhead = ImageFileInput::kReadAhead;
    std::vector<uint32_t> noise(160 * 130);
    // A fixed-seed xorshift generator gives the same incompressible ARGB noise on every run.
    uint32_t state = 2463534242u;
    for (uint32_t& word : noise) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        word = state;
    }
    std::vector<uint8_t> samples(32 * 32 * 3);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint8_t>(i * 31 + i / 96);
    // Flat: its image data is small, so a length told wrongly would leave
    // too little file for its rows and the picture would be refused.
    const Bytes flat = PngOfWords(300, 300, std::vector<uint32_t>(300 * 300, 0xFF336699));
    const Bytes jpeg = MakeJpeg(32, 32, JpegKind::Rgb, samples, false);

    struct Case {
        std::string name;
        Bytes bytes;
        Reader read;
        std::unique_ptr<Image> (*fromMemory)(const Bytes&);
    };
    auto png = [](const Bytes& b) {
        // The decoder is fed from memory in small pieces, and the full length is passed alongside.
        MemoryInput input(b, 8);
        return DecodePng(input.Source(), b.size(), "memory");
    };
    auto tga = [](const Bytes& b) {
        MemoryInput input(b, 8);
        return DecodeTga(input.Source(), b.size(), "memory");
    };
    // The JPEG decoder takes the whole buffer at once rather than a piece source.
    auto jpg = [](const Bytes& b) { return DecodeJpeg(b.data(), b.size(), "memory"); };
    std::vector<Case> cases;
    for (size_t size : {kAhead - 1, kAhead, kAhead + 1, 2 * kAhead + 3}) {
        const std::string tail = std::to_string(size);
        cases.push_back({"flat" + tail + ".png", PngOfSize(flat, size), &ReadPng, png});
        cases.push_back({"tail" + tail + ".tga", Padded(MakeTga(2, 2, 32, 0x28, {1, 2, 3, 4}), size), &ReadTga, tga});
        cases.push_back({"tail" + tail + ".jpg", Padded(jpeg, size), &ReadJpeg, jpg});
    }
    // Pixels that run across the end of the first read.
    cases.push_back({"noise.png", PngOfWords(160, 130, noise), &ReadPng, png});
    cases.push_back({"noise.tga", MakeTga(160, 130, 32, 0x28, noise), &ReadTga,
                     tga});
    // Both noise files must be larger than the read-ahead, or their pixels would not cross the end
    // of the first read.
    ASSERT_GT(cases[cases.size() - 2].bytes.size(), kAhead);
    ASSERT_GT(cases[cases.size() - 1].bytes.size(), kAhead);

    TestSupport::PakFiles members;
    for (const Case& c : cases) {
        TestSupport::WriteFile("loose/" + c.name, std::string(c.bytes.begin(), c.bytes.end()));
        members.push_back({"PACKED\\" + c.name, std::string(c.bytes.begin(), c.bytes.end())});
    }
    ASSERT_TRUE(mPak->AddPakMemory("test.pak", TestSupport::MakePack(members)));
    for (const Case& c : cases) {
        const std::unique_ptr<Image> expected = c.fromMemory(c.bytes);
        ASSERT_NE(expected, nullptr) << c.name;
        // "packed/" in lower case with a slash must find the "PACKED\" members, as in the first
        // test.
        for (const std::string& name : {"loose/" + c.name, "packed/" + c.name}) {
            // Each name is read twice, through the format's reader and through GetImage. Both must
            // equal the in-memory decode in width and pixels.
            for (const std::unique_ptr<Image>& got : {c.read(name), GetImage(name, true)}) {
                ASSERT_NE(got, nullptr) << name;
                EXPECT_EQ(got->width, expected->width) << name;
                EXPECT_EQ(PixelsOf(*got), PixelsOf(*expected)) << name;
            }
        }
    }
}

} // namespace
