// The point-sampled routines' spans that blend, drawn whole, against their
// pixel step walked one pixel at a time: random textures (opaque, of any
// alpha, and mostly clear as particle sprites are), spans of 1 to 64 pixels
// starting and turning anywhere (inside the texture, over its edges, far
// outside), constant tints with alpha below 255 and vertex tints with
// strays, every format, with guard pixels on both sides. The same spans go
// through the eight-lane path directly where the processor has it, and
// small turned sprites through the transformed-quad front end against the
// general rasteriser drawing the same corners one pixel at a time.
#include "graphics/rasterizer/PointSampledKind.h"
#include "graphics/rasterizer/PointSampledSpanAvx2.h"

#include "graphics/rasterizer/ExactTexelImage.h"
#include "graphics/rasterizer/FrontEndFixtures.h"
#include "graphics/rasterizer/PixelByPixelTriangles.h"
#include "graphics/rasterizer/RasterCanvas.h"
#include "graphics/rasterizer/RasterTestInputs.h"
#include "graphics/rasterizer/RasterizePolygon.h"
#include "graphics/rasterizer/ReferenceFrontEnds.h"
#include "graphics/rasterizer/rasterizer.h"
#include "graphics/types/Matrix3x3.h"
#include "graphics/types/TriVertex.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace Tandry;
using namespace Tandry::Testing;

// Texels of one of three kinds: opaque, any alpha around the thresholds,
// or a particle's: mostly at alpha 8 or less, with blots of any alpha.
std::vector<uint32_t> SpanTexels(RasterTestInputs& in, int count)
{
    std::vector<uint32_t> texels(static_cast<size_t>(count));
    const int kind = in.Int(0, 2);
    for (uint32_t& t : texels) {
        t = in.Texel();
        if (kind == 0)
            t |= 0xFF000000;
        else if (kind == 2 && in.Int(0, 7) != 0)
            t = (t & 0xFFFFFF) | static_cast<uint32_t>(in.Int(0, 8)) << 24;
    }
    return texels;
}

// A 16.16 start: mostly on or near the texture, now and then anywhere.
int32_t SpanStart(RasterTestInputs& in, int size)
{
    if (in.Int(0, 9) == 0)
        return static_cast<int32_t>(in.Random()());
    return in.Position(-3, size + 3);
}

// A step per pixel as a turned and scaled sprite has it, now and then the
// unturned step the runs take, or none.
int32_t SpanSlope(RasterTestInputs& in)
{
    switch (in.Int(0, 9)) {
    case 0: return 65536;
    case 1: return 0;
    case 2: return in.Int(-300, 300);
    default: return in.Int(-3 * 65536, 3 * 65536);
    }
}

// An interpolated tint channel: a channel with a small slope, or anything
// (its high half then a stray up to 65535).
void TintChannel(RasterTestInputs& in, int32_t& value, int32_t& slope)
{
    if (in.Int(0, 4) == 0) {
        value = static_cast<int32_t>(in.Random()());
        slope = static_cast<int32_t>(in.Random()());
    } else {
        value = in.Channel() << 16;
        slope = in.Int(-4 * 65536, 4 * 65536);
    }
}

template <class F, bool kTexelAlpha, class Tint>
void CompareWholeSpans(uint32_t seed)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed << " format " << std::hex << F::kCode << std::dec
                                    << " texel alpha " << kTexelAlpha << " values " << Tint::kInterpolants.size());
    using Kind = PointSampledKind<F, kTexelAlpha, Tint>;
    using Pixel = typename F::Pixel;
    using Values = typename Kind::Values;
    constexpr size_t kU = Kind::kU;
    constexpr int kGuard = 9;
    RasterTestInputs in(seed);
    for (int round = 0; round < 6000; ++round) {
        const int width = in.Int(1, 40);
        const int height = in.Int(1, 40);
        const std::vector<uint32_t> texels = SpanTexels(in, width * height);
        const RasterTexture texture{texels.data(), 16, 0, 0, width, width * height, height};
        RasterColor color = in.Color();
        if (in.Int(0, 3) == 0)
            color.alpha = 255;
        const typename Kind::State state(&texture, &color);
        const int n = in.Int(1, 64);
        Values q{};
        Values step{};
        for (size_t i = 0; i < kU; ++i)
            TintChannel(in, q[i], step[i]);
        q[kU] = SpanStart(in, width);
        q[kU + 1] = SpanStart(in, height);
        step[kU] = SpanSlope(in);
        step[kU + 1] = SpanSlope(in);
        std::vector<Pixel> before(static_cast<size_t>(n + 2 * kGuard));
        const bool opaqueBelow = in.Int(0, 1) == 0;
        for (Pixel& p : before)
            p = static_cast<Pixel>(opaqueBelow ? in.Random()() | 0xFF000000 : in.Random()());

        std::vector<Pixel> expected = before;
        Values walk = q;
        for (int x = 0; x < n; ++x) {
            Kind::Step(reinterpret_cast<uint8_t*>(&expected[static_cast<size_t>(kGuard + x)]), walk, state);
            for (size_t i = 0; i < walk.size(); ++i)
                walk[i] = Fixed::Add(walk[i], step[i]);
        }
        const auto describe = [&] {
            auto message = testing::Message() << "round " << round << ": " << n << " pixels, texture " << width
                                              << "x" << height << std::hex << ", u 0x" << q[kU] << " v 0x"
                                              << q[kU + 1] << " du 0x" << step[kU] << " dv 0x" << step[kU + 1];
            return message << std::dec << ", colour " << color.red << "," << color.green << "," << color.blue << ","
                           << color.alpha;
        };
        const auto firstDifference = [&](const std::vector<Pixel>& actual) {
            for (size_t x = 0; x < actual.size(); ++x)
                if (actual[x] != expected[x])
                    return testing::Message() << "pixel " << static_cast<int>(x) - kGuard << std::hex << ": 0x"
                                              << actual[x] << " instead of 0x" << expected[x] << " over 0x"
                                              << before[x];
            return testing::Message();
        };

        std::vector<Pixel> drawn = before;
        Values lanes = q;
        Kind::DrawSpan(reinterpret_cast<uint8_t*>(&drawn[kGuard]), lanes, step, n, state);
        ASSERT_TRUE(drawn == expected) << describe() << ", " << firstDifference(drawn);

#ifdef TANDRY_POINT_SAMPLED_SPAN_AVX2
        if constexpr (sizeof(Pixel) == 4) {
            if (PointSpan8::Available() && Span4::Fits(state)) {
                std::vector<Pixel> eight = before;
                uint8_t* at = reinterpret_cast<uint8_t*>(&eight[kGuard]);
                Values moved = q;
                int64_t left = n;
                PointSpan8::PointSampled<F, kTexelAlpha, Tint>(at, moved, step, left, state);
                ASSERT_TRUE(eight == expected) << describe() << ", eight lanes, " << firstDifference(eight);
                ASSERT_EQ(left, 0) << describe();
                ASSERT_EQ(at, reinterpret_cast<uint8_t*>(&eight[static_cast<size_t>(kGuard + n)])) << describe();
                ASSERT_TRUE(moved == walk) << describe() << ": the values are not where the walk leaves them";
            }
        }
#endif
    }
}

template <class F>
void CompareSpanFormat(uint32_t seed)
{
    CompareWholeSpans<F, true, NoTint>(seed);
    CompareWholeSpans<F, true, ConstantTint>(seed + 1);
    CompareWholeSpans<F, true, VertexTint>(seed + 2);
    CompareWholeSpans<F, false, ConstantTint>(seed + 3);
    CompareWholeSpans<F, false, VertexTint>(seed + 4);
}

TEST(PointSampledSpanAvx2, Spans8888MatchThePixelStep) { CompareSpanFormat<Format8888>(8801); }
TEST(PointSampledSpanAvx2, Spans888MatchThePixelStep) { CompareSpanFormat<Format888>(8811); }
TEST(PointSampledSpanAvx2, Spans565MatchThePixelStep) { CompareSpanFormat<Format565>(8821); }
TEST(PointSampledSpanAvx2, Spans555MatchThePixelStep) { CompareSpanFormat<Format555>(8831); }

// A zero-length span draws nothing and leaves the values where they are.
TEST(PointSampledSpanAvx2, AnEmptySpanDrawsNothing)
{
#ifdef TANDRY_POINT_SAMPLED_SPAN_AVX2
    if (!PointSpan8::Available())
        GTEST_SKIP() << "no AVX2 on this processor";
    const uint32_t texel = 0xFF102030;
    const RasterTexture texture{&texel, 16, 0, 0, 1, 1, 1};
    const RasterColor color{200, 255, 255, 255};
    const TexturedState<ConstantTint> state(&texture, &color);
    uint32_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t* at = reinterpret_cast<uint8_t*>(pixels);
    std::array<int32_t, 2> q{0x8000, 0x8000};
    int64_t n = 0;
    PointSpan8::PointSampled<Format888, true, ConstantTint>(at, q, std::array<int32_t, 2>{65536, 0}, n, state);
    EXPECT_EQ(at, reinterpret_cast<uint8_t*>(pixels));
    EXPECT_EQ(q[0], 0x8000);
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(pixels[i], i + 1);
#else
    GTEST_SKIP() << "built without the eight-lane path";
#endif
}

// Small turned and scaled sprites, drawn as the particles draw them (a
// matrix turned, scaled and moved), point-sampled with the particles'
// colours, against the same corners drawn one pixel at a time and against
// the reference model.
TEST(PointSampledSpanAvx2, TurnedSpritesMatchThePixelStepAndTheModel)
{
    RasterTestInputs in(8841);
    constexpr int kCanvasWidth = 80;
    constexpr int kCanvasHeight = 72;
    for (int round = 0; round < 3000; ++round) {
        const int width = in.Int(1, 64);
        const int height = in.Int(1, 64);
        const std::vector<uint32_t> texels = SpanTexels(in, width * height);
        ExactTexelImage image(width, height, texels.data());
        Rect source = in.SourcePart(width, height, 4);
        Matrix3x3 matrix = Identity();
        matrix.Rotate(static_cast<float>(in.Int(0, 62831)) / 10000.0f);
        const float size = static_cast<float>(in.Int(1, 40)) / 10.0f;
        matrix.Scale(size, size);
        matrix.Translate(static_cast<float>(in.Int(-10, kCanvasWidth + 10)) + static_cast<float>(in.Int(0, 3)) / 4,
                         static_cast<float>(in.Int(-10, kCanvasHeight + 10)) + static_cast<float>(in.Int(0, 3)) / 4);
        const int32_t format = std::array<int32_t, 4>{0x8888, 0x888, 0x565, 0x555}[static_cast<size_t>(in.Int(0, 3))];
        const Rect clip = in.Int(0, 1) == 0 ? Rect{0, 0, kCanvasWidth, kCanvasHeight}
                                            : in.Clip(kCanvasWidth, kCanvasHeight);
        Color color = Color::White;
        switch (in.Int(0, 3)) {
        case 0: color = Color(in.Int(0, 255), in.Int(0, 255), in.Int(0, 255), in.Int(0, 255)); break;
        case 1: color = Color(255, 255, 255, in.Int(0, 254)); break;
        case 2: color = Color(in.Channel(), in.Channel(), in.Channel(), in.Channel()); break;
        default: break;
        }

        RasterCanvas actual(format, kCanvasWidth, kCanvasHeight);
        actual.FillRandom(in.Random());
        if (format == 0x8888 && in.Int(0, 1) == 0)
            for (int py = 0; py < kCanvasHeight; ++py)
                for (int px = 0; px < kCanvasWidth; ++px)
                    actual.Set(px, py, actual.At(px, py) | 0xFF000000);
        const RasterCanvas before = actual;
        RasterCanvas byStep = actual;
        RasterCanvas model = actual;

        RasterizeTransformedQuad(&image, 0.0f, 0.0f, &matrix, &clip, &color, &source, actual.Origin(),
                                 actual.Pitch(), format, false);
        TriVertex corners[4];
        TransformedQuadCorners(image, 0.0f, 0.0f, matrix, source, corners);
        RasterizePolygon(corners, 4, &image, &color, &clip, byStep.Origin(), byStep.Pitch(), format, false, false,
                         &DrawPixelByPixel);
        ReferenceTransformedQuad(&image, 0.0f, 0.0f, &matrix, &clip, &color, &source, model.Origin(), model.Pitch(),
                                 format, false);
        const auto describe = [&] {
            return testing::Message() << "round " << round << std::hex << " format " << format << std::dec << " "
                                      << width << "x" << height << " source " << source.x << "," << source.y << " "
                                      << source.width << "x" << source.height << " matrix " << matrix.m[0][0] << ","
                                      << matrix.m[0][1] << "," << matrix.m[0][2] << " / " << matrix.m[1][0] << ","
                                      << matrix.m[1][1] << "," << matrix.m[1][2] << " clip " << clip.x << ","
                                      << clip.y << " " << clip.width << "x" << clip.height << " colour " << color.red
                                      << "," << color.green << "," << color.blue << "," << color.alpha;
        };
        ASSERT_TRUE(actual == byStep) << describe();
        ASSERT_TRUE(actual == model) << describe();
        ASSERT_FALSE(actual.ChangedOutside(before, clip)) << describe();
    }
}

} // namespace
