// The eight-lane steps of the blits against their one-pixel forms, for every
// (source alpha, source channel, destination channel) triple. The lanes run
// through a loop compiled for AVX2 and the baseline, as the blits' loops are,
// so the machine's own choice is what gets checked. Each channel of a word
// takes another permutation of the channel value, so a carry between
// channels or halves cannot hide behind equal neighbours.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/image/PixelBlend.h"
#include "graphics/image/PixelLanes.h"

namespace {

using Tandry::PixelLanes::kLanes;
using Tandry::PixelLanes::U32x8;

enum class Step { RunPixel, White, MixSummed, MixSplitBlue };

// out[i] = step(d[i], s[i]) eight at a time; the mixes take the weight from
// the source's alpha byte (0..255) or, where it is 0xFF and widen is set, 256.
TANDRY_LANE_CLONES void RunLanes(Step step, const uint32_t* d, const uint32_t* s, uint32_t* out, size_t count,
                                 bool widen)
{
    using namespace Tandry;
    for (size_t i = 0; i + kLanes <= count; i += kLanes) {
        const U32x8 dv = PixelLanes::Load(d + i), sv = PixelLanes::Load(s + i);
        U32x8 l = sv >> 24;
        if (widen)
            l += PixelLanes::IsEqual(l, PixelLanes::Splat(255)) & 1;
        U32x8 r{};
        switch (step) {
        case Step::RunPixel: r = PixelBlend::BlitRunPixel(dv, sv); break;
        case Step::White: r = PixelBlend::BlitWhite(dv, sv); break;
        case Step::MixSummed: r = PixelBlend::MixSummed(dv, sv, l); break;
        case Step::MixSplitBlue: r = PixelBlend::MixSplitBlue(dv, sv, l); break;
        }
        PixelLanes::Store(out + i, r);
    }
}

uint32_t RunOne(Step step, uint32_t d, uint32_t s, bool widen)
{
    using namespace Tandry;
    const uint32_t l = (s >> 24) + (widen && s >> 24 == 255 ? 1 : 0);
    switch (step) {
    case Step::RunPixel: return PixelBlend::BlitRunPixel(d, s);
    case Step::White: return PixelBlend::BlitWhite(d, s);
    case Step::MixSummed: return PixelBlend::MixSummed(d, s, l);
    case Step::MixSplitBlue: return PixelBlend::MixSplitBlue(d, s, l);
    }
    return 0;
}

// A channel value c spread over red, green and blue as three permutations.
uint32_t Channels(uint32_t c)
{
    return c << 16 | (255 - c) << 8 | (c ^ 0x5A);
}

struct LaneCase {
    const char* name;
    Step step;
    bool widen;
    // The destination alpha of lane i of a group of eight: opaque groups
    // take the white step's short way, the others its full one.
    uint32_t (*destAlpha)(uint32_t channel, size_t lane);
};

void PrintTo(const LaneCase& c, std::ostream* out)
{
    *out << c.name;
}

class BlitLanes : public ::testing::TestWithParam<LaneCase> {};

TEST_P(BlitLanes, EveryTripleGivesTheOnePixelResult)
{
    const LaneCase& c = GetParam();
    // One alpha at a time: every source channel against every destination channel.
    constexpr size_t kCount = 256 * 256;
    std::vector<uint32_t> d(kCount), s(kCount), out(kCount);
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (uint32_t sc = 0; sc < 256; ++sc) {
            for (uint32_t dc = 0; dc < 256; ++dc) {
                const size_t i = sc * 256 + dc;
                s[i] = alpha << 24 | Channels(sc);
                d[i] = c.destAlpha(dc, i % kLanes) << 24 | Channels(dc);
            }
        }
        RunLanes(c.step, d.data(), s.data(), out.data(), kCount, c.widen);
        for (size_t i = 0; i < kCount; ++i) {
            const uint32_t expected = RunOne(c.step, d[i], s[i], c.widen);
            ASSERT_EQ(out[i], expected) << c.name << ": d " << std::hex << d[i] << " s " << s[i];
        }
    }
}

uint32_t Opaque(uint32_t, size_t)
{
    return 255;
}

// Any alpha, and in every group at least one lane below 255.
uint32_t Varied(uint32_t channel, size_t lane)
{
    return lane == 3 ? 254 : (channel * 37 + static_cast<uint32_t>(lane) * 11) & 255;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, BlitLanes,
    ::testing::Values(LaneCase{"RunPixelOpaqueDestination", Step::RunPixel, false, Opaque},
                      LaneCase{"RunPixelStaleFlags", Step::RunPixel, false, Varied},
                      LaneCase{"WhiteOpaqueGroup", Step::White, false, Opaque},
                      LaneCase{"WhiteMixedGroup", Step::White, false, Varied},
                      LaneCase{"MixSummed", Step::MixSummed, false, Varied},
                      LaneCase{"MixSummedWeight256", Step::MixSummed, true, Varied},
                      LaneCase{"MixSplitBlue", Step::MixSplitBlue, false, Varied},
                      LaneCase{"MixSplitBlueWeight256", Step::MixSplitBlue, true, Varied}),
    [](const ::testing::TestParamInfo<LaneCase>& param) { return std::string(param.param.name); });

// The one-pixel run step itself, from its formulas: transparent keeps the
// destination word, opaque takes the source word, anything else is each
// channel (d * (256 - a) + s * a) / 256 with blue's two products floored
// apart, over alpha 255.
TEST(BlitRunPixel, OnePixelFollowsTheFormulas)
{
    using Tandry::PixelBlend::BlitRunPixel;
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t sc = 0; sc < 256; sc += 5) {
            for (uint32_t dc = 0; dc < 256; dc += 3) {
                const uint32_t s = a << 24 | Channels(sc), d = (dc & 0x7F) << 24 | Channels(dc);
                uint32_t expected;
                if (a == 0) {
                    expected = d;
                } else if (a == 255) {
                    expected = s;
                } else {
                    const auto ch = [](uint32_t w, int shift) { return (w >> shift) & 255; };
                    const uint32_t r = (ch(d, 16) * (256 - a) + ch(s, 16) * a) / 256;
                    const uint32_t g = (ch(d, 8) * (256 - a) + ch(s, 8) * a) / 256;
                    const uint32_t b = ch(d, 0) * (256 - a) / 256 + ch(s, 0) * a / 256;
                    expected = 0xFF000000u | r << 16 | g << 8 | b;
                }
                ASSERT_EQ(BlitRunPixel(d, s), expected) << std::hex << d << " " << s;
            }
        }
    }
}

// The grey colour path of the blits over eight opaque pixels, against the
// path's formulas written out here for one pixel: for every (source alpha,
// source channel, destination channel) triple and a few colours.
TANDRY_LANE_CLONES void RunGreyTintLanes(const uint32_t* d, const uint32_t* s, uint32_t* out, size_t count,
                                         uint32_t alpha, uint32_t grey)
{
    using namespace Tandry;
    for (size_t i = 0; i + kLanes <= count; i += kLanes)
        PixelLanes::Store(out + i, PixelBlend::GreyTintOntoOpaque(PixelLanes::Load(d + i), PixelLanes::Load(s + i),
                                                                  alpha, grey));
}

// The colour path onto an opaque pixel: the source alpha scaled by the
// colour's (x / 255 as (x + (x >> 8) + 1) >> 8), which is the share l over an
// opaque result; red and blue scaled by the grey before the share, green
// after it, and blue's two parts floored apart.
uint32_t GreyTintExpected(uint32_t d, uint32_t s, uint32_t alpha, uint32_t grey)
{
    const uint32_t x = (s >> 24) * alpha;
    const uint32_t l = (x + (x >> 8) + 1) >> 8;
    const uint32_t k = 256 - l;
    const uint32_t sr = (s >> 16) & 255, sg = (s >> 8) & 255, sb = s & 255;
    const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
    const uint32_t r = (((sr * grey) >> 8) * l + dr * k) >> 8;
    const uint32_t g = (((sg * l * grey) >> 8) + dg * k) >> 8;
    const uint32_t b = ((((sb * grey) >> 8) * l) >> 8) + ((db * k) >> 8);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

TEST(GreyTintLanes, EveryTripleFollowsTheFormulasOverOpaquePixels)
{
    struct Colour {
        uint32_t alpha, grey;
    };
    // A dimming back (white at half alpha), a dark grey, the extremes.
    const Colour colours[] = {{128, 255}, {200, 77}, {255, 255}, {1, 1}, {255, 0}};
    constexpr size_t kCount = 256 * 256;
    std::vector<uint32_t> d(kCount), s(kCount), out(kCount);
    for (const Colour& colour : colours) {
        for (uint32_t alpha = 0; alpha < 256; ++alpha) {
            for (uint32_t sc = 0; sc < 256; ++sc) {
                for (uint32_t dc = 0; dc < 256; ++dc) {
                    s[sc * 256 + dc] = alpha << 24 | Channels(sc);
                    d[sc * 256 + dc] = 0xFF000000u | Channels(dc);
                }
            }
            RunGreyTintLanes(d.data(), s.data(), out.data(), kCount, colour.alpha, colour.grey);
            for (size_t i = 0; i < kCount; ++i)
                ASSERT_EQ(out[i], GreyTintExpected(d[i], s[i], colour.alpha, colour.grey))
                    << std::hex << "d " << d[i] << " s " << s[i] << " colour " << colour.alpha << "/" << colour.grey;
        }
    }
}

} // namespace
