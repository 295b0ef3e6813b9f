// The block shade of the span loops against the modulation's formula worked
// one channel at a time: every pair of texture and diffuse channel values in
// each channel's place, in blocks whose length leaves a tail of every size.
#include "platform/d3d/D3DSampleRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// (t d + 127) / 255 per channel.
uint32_t Modulated(uint32_t texture, uint32_t diffuse)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t t = (texture >> shift) & 0xFF;
        const uint32_t d = (diffuse >> shift) & 0xFF;
        result |= ((t * d + 127) / 255) << shift;
    }
    return result;
}

// The value v in channel `channel`, the others filled with its neighbours so that every lane differs.
uint32_t InChannel(uint32_t v, int channel)
{
    uint32_t word = 0;
    for (int c = 0; c < 4; ++c)
        word |= (c == channel ? v : (v * 37 + 11 * uint32_t(c)) & 0xFF) << (8 * c);
    return word;
}

TEST(D3DShadeBlockTest, EveryTextureAndDiffuseChannelPairGivesTheFormula)
{
    for (int channel = 0; channel < 4; ++channel)
        for (uint32_t d = 0; d < 256; ++d) {
            const uint32_t diffuse = InChannel(d, channel) ^ 0x5A000000u;
            for (const int64_t count : {int64_t{256}, int64_t{255}, int64_t{254}, int64_t{253}}) {
                std::vector<uint32_t> colours(256);
                for (uint32_t t = 0; t < 256; ++t)
                    colours[t] = InChannel(t, channel);
                Platform::D3DDetail::ShadeBlock(colours.data(), count, diffuse);
                for (uint32_t t = 0; t < 256; ++t) {
                    const uint32_t expected = int64_t(t) < count ? Modulated(InChannel(t, channel), diffuse)
                                                                 : InChannel(t, channel);
                    ASSERT_EQ(colours[t], expected) << "channel " << channel << " t " << t << " d " << d
                                                    << " count " << count;
                }
            }
        }
}

} // namespace
