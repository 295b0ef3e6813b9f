#include "platform/music/StreamDecoder.h"

#include "platform/debug/DebugOutput.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/PcmFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> SoundFileBytes(const std::string& name)
{
    std::ifstream in(std::string(BuildPaths::TestData()) + "/sounds/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The Ogg page checksum: CRC-32 with the polynomial 0x04C11DB7, not
// reflected, from 0, over the page with its checksum field zeroed.
uint32_t OggPageCrc(const uint8_t* page, size_t size)
{
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = i >= 22 && i < 26 ? 0 : page[i];
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The Ogg file with the rate of its identification header (on the first
// page, which holds nothing else) replaced, and the page's checksum made again.
std::vector<uint8_t> OggWithRate(std::vector<uint8_t> ogg, uint32_t rate)
{
    const size_t segments = ogg.at(26);
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i)
        body += ogg.at(27 + i);
    const size_t header = 27 + segments;
    const size_t rateAt = header + 12; // type, "vorbis", version, channels
    for (int i = 0; i < 4; ++i)
        ogg.at(rateAt + i) = static_cast<uint8_t>(rate >> (8 * i));
    const uint32_t crc = OggPageCrc(ogg.data(), header + body);
    for (int i = 0; i < 4; ++i)
        ogg[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return ogg;
}

class StreamDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::SetDebugSink([this](const std::string& text) { mDebug.push_back(text); });
    }
    void TearDown() override { Platform::SetDebugSink({}); }

    std::vector<std::string> mDebug;
};

// A rate no sound buffer plays is refused as the file is opened, with a line
// that says why; the rates a buffer takes, 100 to 100000, open as before.
TEST_F(StreamDecoderTest, AStreamWhoseRateNoBufferPlaysIsRefusedWithAReason)
{
    const std::vector<uint8_t> frames(400, 0x20);
    const std::vector<uint8_t> ogg = SoundFileBytes("tone.ogg");
    ASSERT_FALSE(ogg.empty());
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        uint32_t rate;
        bool opens;
    } cases[] = {
        {"a WAV", TestSupport::MakeWav(1, 99, 16, frames), 99, false},
        {"a WAV", TestSupport::MakeWav(1, 100, 16, frames), 100, true},
        {"a WAV", TestSupport::MakeWav(2, 44100, 16, frames), 44100, true},
        {"a WAV", TestSupport::MakeWav(1, 100000, 8, frames), 100000, true},
        {"a WAV", TestSupport::MakeWav(1, 100001, 16, frames), 100001, false},
        {"a WAV", TestSupport::MakeWav(1, 0xFFFFFFFFu, 16, frames), 0xFFFFFFFFu, false},
        {"an Ogg", ogg, 44100, true},
        {"an Ogg", OggWithRate(ogg, 100000), 100000, true},
        {"an Ogg", OggWithRate(ogg, 400000), 400000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.rate));
        mDebug.clear();
        const std::unique_ptr<Platform::StreamDecoder> decoder = Platform::OpenStreamDecoder(c.bytes.data(), c.bytes.size());
        if (c.opens) {
            ASSERT_NE(decoder, nullptr);
            EXPECT_EQ(decoder->Rate(), c.rate);
            EXPECT_TRUE(mDebug.empty());
        } else {
            EXPECT_EQ(decoder, nullptr);
            const std::string line = std::string("Music: refused ") + c.what + " file that declares " +
                                     std::to_string(c.rate) + " samples per second; streams play at 100 to 100000\n";
            EXPECT_EQ(mDebug, std::vector<std::string>{line});
        }
    }
}

} // namespace
