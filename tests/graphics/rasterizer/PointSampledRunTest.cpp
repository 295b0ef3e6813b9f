// The point-sampled routines' runs of consecutive texels against the pixel
// step: which pixels a run claims, checked against the step's own walk of u
// and v; spans and runs drawn four and eight at a time against the step,
// pixel for pixel, every format, with and without texel alpha and tint.
#include "graphics/rasterizer/PointSampledRun.h"

#include "graphics/rasterizer/PixelFormats.h"
#include "graphics/rasterizer/PointSampledKind.h"
#include "graphics/rasterizer/DrawByStep.h"
#include "graphics/rasterizer/RasterTestInputs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Tandry;
using namespace Tandry::Testing;

// The texel index pixel i of a span reads, walked as the step walks it:
// u and v summed with wrap-around (i sums of a step are i times it, modulo
// 2^32), column and row their high halves read unsigned, the index formed
// in 32 bits; its row, and whether it lies inside.
struct StepRead {
    uint32_t index;
    uint32_t row;
    bool inside;
};

StepRead ReadOfPixel(int32_t u, int32_t v, int32_t du, int32_t dv, int64_t i, int32_t width, int32_t count)
{
    const auto k = static_cast<uint32_t>(i);
    const uint32_t uw = static_cast<uint32_t>(u) + k * static_cast<uint32_t>(du);
    const uint32_t vw = static_cast<uint32_t>(v) + k * static_cast<uint32_t>(dv);
    const uint32_t index = (vw >> 16) * static_cast<uint32_t>(width) + (uw >> 16);
    return {index, vw >> 16, index < static_cast<uint32_t>(count)};
}

// Every pixel the run claims reads the texel the step reads, inside.
void ExpectRunHolds(const TexelRun& run, int32_t u, int32_t v, int32_t du, int32_t dv, int64_t n, int32_t width,
                    int32_t height)
{
    ASSERT_LE(run.length, n);
    for (int64_t i = 0; i < run.length; ++i) {
        const StepRead read = ReadOfPixel(u, v, du, dv, i, width, width * height);
        ASSERT_TRUE(read.inside) << "pixel " << i;
        ASSERT_EQ(int64_t{read.index}, run.first + i) << "pixel " << i;
    }
}

TEST(PointSampledRun, RunsOfHandPickedSpans)
{
    struct Case {
        const char* name;
        int32_t u, v, du, dv;
        int64_t n;
        int32_t width, height;
        int64_t first, length;
    };
    const Case cases[] = {
        // An unscaled image whose pixel centres fall on texel edges: the
        // step's 65535 reads texel 0 twice, then one texel per pixel.
        {"first pixel on an edge", 0, 65535, 65535, 0, 100, 128, 4, 0, 1},
        {"the rest of that row", 65535, 65535, 65535, 0, 99, 128, 4, 0, 99},
        {"texel centres, row 3", 0x8000, 3 * 65536 + 5, 65536, 0, 50, 60, 10, 180, 50},
        {"a whole row and on into the next", 0x8000, 0x8000, 65536, 0, 12, 8, 2, 0, 12},
        // v drifting up by 2 from 6 short of the next row: three pixels.
        {"row crossed going down", 0x8000, 65530, 65536, 2, 40, 64, 4, 0, 3},
        {"row crossed going up", 0x8000, 65536 + 2, 65536, -1, 40, 64, 4, 64, 3},
        // The column gains a texel on pixel 4: 0x8000 + 4 * 0x2000 = 0x10000.
        {"column gains", 0x8000, 0, 65536 + 0x2000, 0, 40, 64, 4, 0, 4},
        {"column lags", 0x3000, 0, 65536 - 0x1000, 0, 40, 64, 4, 0, 4},
        {"past the last texel", 0x8000, 3 * 65536, 65536, 0, 65, 64, 4, 0, 0},
        {"up to the last texel", 0x8000, 3 * 65536, 65536, 0, 64, 64, 4, 192, 64},
        {"row below the texture", 0, 4 * 65536, 65536, 0, 1, 64, 4, 0, 0},
        {"u negative", -1, 0, 65536, 0, 10, 64, 4, 0, 0},
        {"v negative", 0, -1, 65536, 0, 10, 64, 4, 0, 0},
        // The step's u would pass 2^31 within the span.
        {"u wraps", 0x7FFF8000, 0, 65536, 0, 2, 65536, 1, 0, 0},
        {"empty texture", 0, 0, 65536, 0, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RasterTexture texture;
        texture.width = c.width;
        texture.height = c.height;
        texture.count = c.width * c.height;
        const TexelRun run = TexelRunAt(texture, c.u, c.v, c.du, c.dv, c.n);
        EXPECT_EQ(run.length, c.length);
        if (c.length > 0) {
            EXPECT_EQ(run.first, c.first);
        }
        ExpectRunHolds(run, c.u, c.v, c.du, c.dv, c.n, c.width, c.height);
    }
}

// Random spans of the steps the runs take: whatever a run claims is what
// the step reads, and a run is found wherever its first pixel starts one
// that the next pixel carries on.
TEST(PointSampledRun, RunsAgreeWithTheStepsWalk)
{
    RasterTestInputs in(73);
    for (int round = 0; round < 100000; ++round) {
        const int32_t width = in.Int(1, 70);
        const int32_t height = in.Int(1, 6);
        const int32_t du = in.Int(0, 2) == 0 ? in.Int(65536 - 2048, 65536 + 2048) : in.Int(65535, 65537);
        const int32_t dv = in.Int(0, 2) == 0 ? in.Int(-2048, 2048) : in.Int(-2, 2);
        const auto fraction = [&in] {
            switch (in.Int(0, 3)) {
            case 0: return 0;
            case 1: return 65535;
            case 2: return 0x8000;
            default: return in.Int(0, 65535);
            }
        };
        const int32_t u = in.Int(-1, width + 1) * 65536 + fraction();
        const int32_t v = in.Int(-1, height) * 65536 + fraction();
        const int64_t n = in.Int(1, 90);
        ASSERT_TRUE(StepsAlongRuns(du, dv));
        RasterTexture texture;
        texture.width = width;
        texture.height = height;
        texture.count = width * height;
        const TexelRun run = TexelRunAt(texture, u, v, du, dv, n);
        ExpectRunHolds(run, u, v, du, dv, n, width, height);
        if (HasFailure()) {
            ADD_FAILURE() << "round " << round << " u " << u << " v " << v << " du " << du << " dv " << dv << " n "
                          << n << " size " << width << "x" << height;
            return;
        }
        // Where the first two pixels read two texels in a row of one texture
        // row and every pixel of the span reads inside the texture, without
        // u passing 2^31, the run takes at least both.
        if (n >= 2 && u >= 0 && v >= 0 && int64_t{u} + (n - 1) * du < 2147483648) {
            const StepRead a = ReadOfPixel(u, v, du, dv, 0, width, width * height);
            const StepRead b = ReadOfPixel(u, v, du, dv, 1, width, width * height);
            bool inside = true;
            for (int64_t i = 0; i < n; ++i)
                inside = inside && ReadOfPixel(u, v, du, dv, i, width, width * height).inside;
            if (inside && b.index == a.index + 1 && b.row == a.row) {
                ASSERT_GE(run.length, 2) << "round " << round << " u " << u << " v " << v << " du " << du
                                         << " dv " << dv << " n " << n << " size " << width << "x" << height;
            }
        }
    }
}

template <class F>
typename F::Pixel RandomPixel(RasterTestInputs& in)
{
    const auto word = static_cast<uint32_t>(in.Random()());
    // Most 0x8888 destinations are opaque, as a frame is; some are not.
    return static_cast<typename F::Pixel>(in.Int(0, 2) == 0 ? word : word | 0xFF000000);
}

RasterColor SpanColor(RasterTestInputs& in)
{
    switch (in.Int(0, 4)) {
    case 0: return {255, 255, 255, 255};
    case 1: return {in.Channel(), 255, 255, 255};
    // Channels outside 0..255, which the lanes leave to the step.
    case 2: return {in.Int(0, 300), in.Int(0, 300), in.Channel(), in.Channel()};
    default: return in.Color();
    }
}

// Random spans of a kind drawn by its span routine (runs included) and by
// its step over the same destination, each in a buffer of exactly its
// pixels, so AddressSanitizer sees a write past either end.
template <class F, bool kTexelAlpha, class Tint>
void CompareRunSpans(uint32_t seed)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed << " format " << std::hex << F::kCode << std::dec
                                    << " alpha " << kTexelAlpha << " tint " << Tint::kTints);
    using Kind = PointSampledKind<F, kTexelAlpha, Tint>;
    using Pixel = typename F::Pixel;
    RasterTestInputs in(seed);
    for (int round = 0; round < 3000; ++round) {
        const int32_t width = in.Int(1, 48);
        const int32_t height = in.Int(1, 5);
        std::vector<uint32_t> texels(static_cast<size_t>(width * height));
        for (uint32_t& t : texels)
            t = kTexelAlpha ? in.Texel() : static_cast<uint32_t>(in.Random()());
        const RasterTexture texture{texels.data(), 16, 0, 0, width, width * height, height};
        const RasterColor color = Tint::kTints ? SpanColor(in) : RasterColor{255, 255, 255, 255};
        const typename Kind::State state(&texture, &color);
        const int32_t du = in.Int(0, 3) == 0 ? in.Int(65536 - 3000, 65536 + 3000) : in.Int(65535, 65536);
        const int32_t dv = in.Int(0, 3) == 0 ? in.Int(-3000, 3000) : in.Int(0, 1);
        const int32_t u = in.Int(-2, width) * 65536 + (in.Int(0, 1) == 0 ? 0 : in.Int(0, 65535));
        const int32_t v = in.Int(-1, height) * 65536 + (in.Int(0, 1) == 0 ? 65535 : in.Int(0, 65535));
        const int64_t n = in.Int(1, 70);
        std::vector<Pixel> expected(static_cast<size_t>(n));
        for (Pixel& p : expected)
            p = RandomPixel<F>(in);
        std::vector<Pixel> actual = expected;
        typename Kind::Values q{};
        typename Kind::Values step{};
        q[Kind::kU] = u;
        q[Kind::kU + 1] = v;
        step[Kind::kU] = du;
        step[Kind::kU + 1] = dv;
        DrawByStep<Kind>(reinterpret_cast<uint8_t*>(expected.data()), q, step, n, state);
        Kind::DrawSpan(reinterpret_cast<uint8_t*>(actual.data()), q, step, n, state);
        for (size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "round " << round << " pixel " << i << " u " << u << " v " << v
                                              << " du " << du << " dv " << dv << " n " << n << " size " << width
                                              << "x" << height;
    }
}

template <class F>
void CompareRunSpansOfFormat(uint32_t seed)
{
    CompareRunSpans<F, false, NoTint>(seed);
    CompareRunSpans<F, true, NoTint>(seed + 1);
    CompareRunSpans<F, false, ConstantTint>(seed + 2);
    CompareRunSpans<F, true, ConstantTint>(seed + 3);
}

TEST(PointSampledRun, Spans8888MatchTheStep) { CompareRunSpansOfFormat<Format8888>(730); }
TEST(PointSampledRun, Spans888MatchTheStep) { CompareRunSpansOfFormat<Format888>(740); }
TEST(PointSampledRun, Spans565MatchTheStep) { CompareRunSpansOfFormat<Format565>(750); }
TEST(PointSampledRun, Spans555MatchTheStep) { CompareRunSpansOfFormat<Format555>(760); }

// A run drawn four at a time and eight at a time (where the processor has
// AVX2) against the step over each texel: runs of 0 to 40 pixels, so every
// group size and tail comes up, texels of every kind of alpha run (all
// clear, all full, edges, blends), destinations opaque or not.
template <class F, bool kTexelAlpha, class Tint>
void CompareRuns(uint32_t seed)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed << " format " << std::hex << F::kCode << std::dec
                                    << " alpha " << kTexelAlpha << " tint " << Tint::kTints);
    using Kind = PointSampledKind<F, kTexelAlpha, Tint>;
    using Pixel = typename F::Pixel;
    RasterTestInputs in(seed);
    for (int round = 0; round < 4000; ++round) {
        const int64_t n = in.Int(0, 40);
        std::vector<uint32_t> texels(static_cast<size_t>(n));
        // Stretches of one alpha, as sprites have them.
        const int mode = in.Int(0, 3);
        for (uint32_t& t : texels) {
            t = in.Texel();
            if (mode == 1)
                t = (t & 0xFFFFFF) | 0xFF000000;
            else if (mode == 2)
                t &= 0x08FFFFFF;
        }
        const RasterColor color = Tint::kTints ? SpanColor(in) : RasterColor{255, 255, 255, 255};
        const RasterTexture texture{texels.data(), 16, 0, 0, static_cast<int32_t>(n), static_cast<int32_t>(n), 1};
        const typename Kind::State state(&texture, &color);
        std::vector<Pixel> before(static_cast<size_t>(n));
        const bool opaqueUnder = in.Int(0, 1) == 0;
        for (Pixel& p : before)
            p = opaqueUnder ? static_cast<Pixel>(static_cast<uint32_t>(in.Random()()) | 0xFF000000)
                            : RandomPixel<F>(in);
        std::vector<Pixel> expected = before;
        typename Kind::Values q{};
        typename Kind::Values step{};
        q[Kind::kU] = 0x8000;
        step[Kind::kU] = 65536;
        DrawByStep<Kind>(reinterpret_cast<uint8_t*>(expected.data()), q, step, n, state);
        for (bool eight : {false, true}) {
            if (eight && !RunsTakeEight())
                continue;
            std::vector<Pixel> actual = before;
            auto* const at = reinterpret_cast<uint8_t*>(actual.data());
            const int64_t drawn = DrawTexelRun<F, kTexelAlpha, Tint>(at, texels.data(), n, state.constant, eight);
            // The step draws what the run leaves: a tint the lanes cannot
            // hold, or a short tail.
            ASSERT_TRUE(drawn == 0 || drawn > n - 4) << drawn << " of " << n;
            for (int64_t i = drawn; i < n; ++i)
                Kind::Shade(at + i * int64_t{sizeof(Pixel)}, texels[static_cast<size_t>(i)], state.constant);
            for (size_t i = 0; i < actual.size(); ++i)
                ASSERT_EQ(actual[i], expected[i]) << "round " << round << " eight " << eight << " pixel " << i
                                                  << std::hex << " texel " << texels[i] << " under " << before[i];
        }
    }
}

template <class F>
void CompareRunsOfFormat(uint32_t seed)
{
    CompareRuns<F, false, NoTint>(seed);
    CompareRuns<F, true, NoTint>(seed + 1);
    CompareRuns<F, false, ConstantTint>(seed + 2);
    CompareRuns<F, true, ConstantTint>(seed + 3);
}

TEST(PointSampledRun, Runs8888MatchTheStep) { CompareRunsOfFormat<Format8888>(830); }
TEST(PointSampledRun, Runs888MatchTheStep) { CompareRunsOfFormat<Format888>(840); }
TEST(PointSampledRun, Runs565MatchTheStep) { CompareRunsOfFormat<Format565>(850); }
TEST(PointSampledRun, Runs555MatchTheStep) { CompareRunsOfFormat<Format555>(860); }

// An opaque image drawn into its own pixels one pixel to the right: the
// step reads each texel after the pixel before it was written, so the
// first texel runs along the whole row. A run read in loads of several
// texels would copy the row instead.
TEST(PointSampledRun, AnImageDrawnIntoItselfSmearsAsTheStepDoes)
{
    using Kind = PointSampledKind<Format8888, false, NoTint>;
    constexpr int32_t kWidth = 40;
    std::vector<uint32_t> row(kWidth + 1);
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x010203);
    std::vector<uint32_t> expected = row;
    const RasterColor white{255, 255, 255, 255};
    const Kind::Values q{0x8000, 0x8000};
    const Kind::Values step{65536, 0};
    {
        const RasterTexture texture{expected.data(), 16, 0, 0, kWidth, kWidth, 1};
        DrawByStep<Kind>(reinterpret_cast<uint8_t*>(expected.data() + 1), q, step, kWidth, Kind::State(&texture, &white));
    }
    const RasterTexture texture{row.data(), 16, 0, 0, kWidth, kWidth, 1};
    Kind::Values walked = q;
    Kind::DrawSpan(reinterpret_cast<uint8_t*>(row.data() + 1), walked, step, kWidth, Kind::State(&texture, &white));
    EXPECT_EQ(row, expected);
    EXPECT_EQ(row[kWidth], row[0]);
}

} // namespace
