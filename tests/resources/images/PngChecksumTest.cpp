// The image data's own checks stay on however the pictures are read: a
// damaged deflate checksum behind an intact chunk CRC, or a damaged chunk CRC,
// is refused by the decoder, by the file reader and by the loader, and says so.
#include "resources/images/ImageLib.h"
#include "resources/images/ImageTestFiles.h"
#include "resources/pak/PakTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

using namespace Tandry::ImageLib;
using namespace ImageTest;

using PngChecksumTest = TestSupport::PakLayerTest;

// Walks the chunks from just past the 8-byte signature and returns the offset of the named chunk's
// length field. It returns 0 when the chunk is not found, which no real chunk can start at.
size_t ChunkStart(const Bytes& file, const char* type)
{
    size_t at = 8;
    while (at + 8 <= file.size()) {
        const size_t length = size_t{file[at]} << 24 | size_t{file[at + 1]} << 16 | size_t{file[at + 2]} << 8 | file[at + 3];
        if (std::string(file.begin() + static_cast<long>(at) + 4, file.begin() + static_cast<long>(at) + 8) == type)
            return at;
        // Skips the 4-byte length, 4-byte type, the data and the 4-byte CRC.
        at += 12 + length;
    }
    return 0;
}

// Recomputes the CRC of the chunk whose length field is at chunk, over its type and data, and
// stores it big-endian after the data. A change made to the data is then seen only by checks
// inside the data.
void FixCrc(Bytes& file, size_t chunk)
{
    const size_t length =
        size_t{file[chunk]} << 24 | size_t{file[chunk + 1]} << 16 | size_t{file[chunk + 2]} << 8 | file[chunk + 3];
    const uint32_t crc = static_cast<uint32_t>(crc32(0, file.data() + chunk + 4, static_cast<uInt>(length + 4)));
    for (int i = 0; i < 4; ++i)
        file[chunk + 8 + length + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

TEST_F(PngChecksumTest, DamagedChecksumsAreRefusedOnEveryPath)
{
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < 40 * 30; ++i)
        words.push_back(i * 2654435761u);
    const Bytes good = PngOfWords(40, 30, words);
    const size_t idat = ChunkStart(good, "IDAT");
    ASSERT_GT(idat, 0u);
    // Reads only the low two bytes of the length. The next check confirms the result, since IEND
    // must follow at exactly that distance.
    const size_t idatLength = size_t{good[idat + 2]} << 8 | good[idat + 3];
    ASSERT_EQ(ChunkStart(good, "IEND"), idat + 12 + idatLength) << "one IDAT chunk";

    struct Case {
        const char* name;
        Bytes file;
    };
    std::vector<Case> cases;
    {
        // The stream's last four bytes are its Adler-32.
        Bytes adler = good;
        // Flips a bit in the final byte of the zlib stream, then repairs the chunk CRC so only the
        // Adler-32 check can catch it.
        adler[idat + 8 + idatLength - 1] ^= 0x01;
        FixCrc(adler, idat);
        cases.push_back({"Adler-32", adler});
        Bytes data = good;
        // Flips a bit in the middle of the data and leaves the CRC as it is, so the chunk CRC no
        // longer matches.
        data[idat + 8 + idatLength / 2] ^= 0x10;
        cases.push_back({"IDAT CRC", data});
    }
    TestSupport::WriteFile("good.png", std::string(good.begin(), good.end()));
    // The undamaged file must load by its extensionless name and give back the words exactly. This
    // shows each refusal below comes from the damage.
    const std::unique_ptr<Image> read = GetImage("good", false);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PixelsOf(*read), words);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            DebugCapture debug;
            // Decodes from memory in 4096-byte pieces, apart from any file or pack reading.
            MemoryInput input(c.file, 4096);
            EXPECT_EQ(DecodePng(input.Source(), c.file.size(), "memory.png"), nullptr);
            EXPECT_NE(debug.Text().find("memory.png: "), std::string::npos) << debug.Text();
        }
        TestSupport::WriteFile("bad.png", std::string(c.file.begin(), c.file.end()));
        DebugCapture debug;
        EXPECT_EQ(ReadPng("bad.png"), nullptr);
        // The same damaged file goes through ReadPng and then GetImage. Both must refuse it, and
        // the log must name bad.png.
        EXPECT_EQ(GetImage("bad", true), nullptr);
        EXPECT_NE(debug.Text().find("bad.png: "), std::string::npos) << debug.Text();
    }
}

} // namespace
