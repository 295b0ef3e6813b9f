// Point-sampled quads drawn whole, both triangles' rows together: two spans
// of a row that meet drawn in one call against the step over each, and
// whole quads against their two triangles drawn one after the other, pixel
// for pixel, every format, with and without texel alpha and tint.
#include "graphics/rasterizer/PointSampledKind.h"

#include "graphics/rasterizer/ExactTexelImage.h"
#include "graphics/rasterizer/FrontEndFixtures.h"
#include "graphics/rasterizer/PixelByPixelTriangles.h"
#include "graphics/rasterizer/PixelFormats.h"
#include "graphics/rasterizer/RasterCanvas.h"
#include "graphics/rasterizer/DrawByStep.h"
#include "graphics/rasterizer/RasterTestInputs.h"
#include "graphics/rasterizer/RasterizePolygon.h"
#include "graphics/rasterizer/RasterizeTriangle.h"
#include "graphics/rasterizer/ReferenceFrontEnds.h"
#include "graphics/types/Color.h"
#include "graphics/types/Matrix3x3.h"
#include "graphics/types/Rect.h"
#include "graphics/types/TriVertex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Tandry;
using namespace Tandry::Testing;

int32_t Near(RasterTestInputs& in, int32_t value, int32_t spread)
{
    return Fixed::Add(value, in.Int(-spread, spread));
}

// Random pairs of spans that meet: the second's values often carrying on
// the first's walk to within a few units (the two triangles of an unmoved
// quad), its steps the first's or a little off, sometimes steps the runs
// do not take at all; each pair drawn in one call and by the step over
// each span, in a buffer of exactly their pixels.
template <class F, bool kTexelAlpha, class Tint>
void ComparePairs(uint32_t seed)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed << " format " << std::hex << F::kCode << std::dec
                                    << " alpha " << kTexelAlpha << " tint " << Tint::kTints);
    using Kind = PointSampledKind<F, kTexelAlpha, Tint>;
    using Pixel = typename F::Pixel;
    using Values = typename Kind::Values;
    constexpr size_t kU = Kind::kU;
    RasterTestInputs in(seed);
    for (int round = 0; round < 4000; ++round) {
        const int32_t width = in.Int(1, 64);
        const int32_t height = in.Int(1, 5);
        std::vector<uint32_t> texels(static_cast<size_t>(width * height));
        for (uint32_t& t : texels)
            t = kTexelAlpha ? in.Texel() : static_cast<uint32_t>(in.Random()());
        const RasterTexture texture{texels.data(), 16, 0, 0, width, width * height, height};
        RasterColor color{255, 255, 255, 255};
        if constexpr (Tint::kTints)
            color = in.Int(0, 3) == 0 ? RasterColor{in.Int(0, 300), in.Int(0, 300), in.Channel(), in.Channel()}
                                      : in.Color();
        const typename Kind::State state(&texture, &color);

        Values qa{};
        Values stepA{};
        stepA[kU] = in.Int(0, 2) == 0 ? in.Int(65536 - 2100, 65536 + 2100) : in.Int(65535, 65536);
        stepA[kU + 1] = in.Int(0, 2) == 0 ? in.Int(-2100, 2100) : in.Int(0, 2);
        if (in.Int(0, 15) == 0)
            stepA[kU] = in.Int(0, 3 * 65536);
        qa[kU] = in.Int(-2, width) * 65536 + (in.Int(0, 1) == 0 ? in.Int(0, 1) * 65535 : in.Int(0, 65535));
        qa[kU + 1] = in.Int(-1, height) * 65536 + (in.Int(0, 1) == 0 ? 65535 : in.Int(0, 65535));
        const auto na = static_cast<int64_t>(in.Int(1, 50));
        const auto nb = static_cast<int64_t>(in.Int(1, 50));

        Values stepB = stepA;
        if (in.Int(0, 1) == 0) {
            stepB[kU] = Near(in, stepA[kU], in.Int(0, 1) == 0 ? 1 : 2100);
            stepB[kU + 1] = Near(in, stepA[kU + 1], in.Int(0, 1) == 0 ? 2 : 2100);
        }
        if (in.Int(0, 15) == 0)
            stepB[kU + 1] = in.Int(-3 * 65536, 3 * 65536);
        Values qb{};
        const auto carried = static_cast<int32_t>(na);
        qb[kU] = Fixed::Add(qa[kU], Fixed::Mul(stepA[kU], carried));
        qb[kU + 1] = Fixed::Add(qa[kU + 1], Fixed::Mul(stepA[kU + 1], carried));
        switch (in.Int(0, 3)) {
        case 0: break;
        case 1:
            qb[kU] = Near(in, qb[kU], 3);
            qb[kU + 1] = Near(in, qb[kU + 1], 3);
            break;
        case 2:
            qb[kU] = Near(in, qb[kU], 65536);
            qb[kU + 1] = Near(in, qb[kU + 1], 65536);
            break;
        default:
            qb[kU] = in.Int(-1, width) * 65536 + in.Int(0, 65535);
            qb[kU + 1] = in.Int(-1, height) * 65536 + in.Int(0, 65535);
            break;
        }

        std::vector<Pixel> expected(static_cast<size_t>(na + nb));
        for (Pixel& p : expected) {
            const auto word = static_cast<uint32_t>(in.Random()());
            p = static_cast<Pixel>(in.Int(0, 2) == 0 ? word : word | 0xFF000000);
        }
        std::vector<Pixel> actual = expected;
        auto* const expectedAt = reinterpret_cast<uint8_t*>(expected.data());
        DrawByStep<Kind>(expectedAt, qa, stepA, na, state);
        DrawByStep<Kind>(expectedAt + na * int64_t{sizeof(Pixel)}, qb, stepB, nb, state);
        Kind::DrawSpanPair(reinterpret_cast<uint8_t*>(actual.data()), qa, stepA, na, qb, stepB, nb, state);
        for (size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ(actual[i], expected[i])
                << "round " << round << " pixel " << i << " a " << qa[kU] << "," << qa[kU + 1] << " step "
                << stepA[kU] << "," << stepA[kU + 1] << " n " << na << " b " << qb[kU] << "," << qb[kU + 1]
                << " step " << stepB[kU] << "," << stepB[kU + 1] << " n " << nb << " size " << width << "x"
                << height;
    }
}

template <class F>
void ComparePairsOfFormat(uint32_t seed)
{
    ComparePairs<F, false, NoTint>(seed);
    ComparePairs<F, true, NoTint>(seed + 1);
    ComparePairs<F, false, ConstantTint>(seed + 2);
    ComparePairs<F, true, ConstantTint>(seed + 3);
}

TEST(PointSampledQuad, SpanPairs8888MatchTheStep) { ComparePairsOfFormat<Format8888>(9100); }
TEST(PointSampledQuad, SpanPairs888MatchTheStep) { ComparePairsOfFormat<Format888>(9110); }
TEST(PointSampledQuad, SpanPairs565MatchTheStep) { ComparePairsOfFormat<Format565>(9120); }
TEST(PointSampledQuad, SpanPairs555MatchTheStep) { ComparePairsOfFormat<Format555>(9130); }

float Place(RasterTestInputs& in, int low, int high)
{
    const auto whole = static_cast<float>(in.Int(low, high));
    switch (in.Int(0, 3)) {
    case 0: return whole + 0.5f;
    case 1: return whole + static_cast<float>(in.Int(1, 65535)) / 65536.0f;
    default: return whole;
    }
}

// Mostly unmoved and unscaled, as sprites are drawn; else a little scaled,
// turned or sheared, or anything.
Matrix3x3 QuadMatrix(RasterTestInputs& in)
{
    switch (in.Int(0, 5)) {
    case 0: return RotationScale(in.Int(-30, 30), 0.5 + in.Int(0, 100) / 50.0);
    case 1: return RotationScale(in.Int(-3, 3) * 0.01, 1.0);
    case 2: {
        Matrix3x3 m = Identity();
        m.m[0][0] = 1.0f + static_cast<float>(in.Int(-40, 40)) / 1000.0f;
        m.m[1][1] = 1.0f + static_cast<float>(in.Int(-40, 40)) / 1000.0f;
        m.m[0][1] = static_cast<float>(in.Int(-20, 20)) / 1000.0f;
        return m;
    }
    default: return Identity();
    }
}

// One quad of the front end, drawn whole by the polygon set-up, against its
// two triangles drawn one after the other through the triangle routines and
// through the pixel step alone, on canvases of the same random pixels.
struct QuadCase {
    int32_t format = 0x8888;
    int canvasWidth = 0;
    int canvasHeight = 0;
    float x = 0.0f;
    float y = 0.0f;
    Matrix3x3 matrix;
    Rect source;
    Rect clip;
    Color color = Color::White;
};

testing::AssertionResult QuadMatchesItsTriangles(RasterTestInputs& in, ExactTexelImage& image, const QuadCase& c)
{
    RasterCanvas actual(c.format, c.canvasWidth, c.canvasHeight);
    actual.FillRandom(in.Random());
    RasterCanvas byTriangle = actual;
    RasterCanvas byStep = actual;
    TriVertex corners[4];
    TransformedQuadCorners(image, c.x, c.y, c.matrix, c.source, corners);
    RasterizePolygon(corners, 4, &image, &c.color, &c.clip, actual.Origin(), actual.Pitch(), c.format, false, false);
    RasterizePolygon(corners, 4, &image, &c.color, &c.clip, byTriangle.Origin(), byTriangle.Pitch(), c.format, false,
                     false, &RasterizeTriangle);
    RasterizePolygon(corners, 4, &image, &c.color, &c.clip, byStep.Origin(), byStep.Pitch(), c.format, false, false,
                     &DrawPixelByPixel);
    if (actual == byTriangle && actual == byStep)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << (actual == byTriangle ? "the pixel step" : "the triangles") << " differ: format " << std::hex
           << c.format << std::dec << " " << image.mWidth << "x" << image.mHeight << " source " << c.source.x << ","
           << c.source.y << " " << c.source.width << "x" << c.source.height << " at " << c.x << "," << c.y
           << " matrix " << c.matrix.m[0][0] << "," << c.matrix.m[0][1] << "," << c.matrix.m[0][2] << ","
           << c.matrix.m[1][0] << "," << c.matrix.m[1][1] << "," << c.matrix.m[1][2] << " clip " << c.clip.x << ","
           << c.clip.y << " " << c.clip.width << "x" << c.clip.height << " colour " << c.color.red << ","
           << c.color.green << "," << c.color.blue << "," << c.color.alpha;
}

int32_t AnyFormat(RasterTestInputs& in)
{
    return std::vector<int32_t>{0x8888, 0x888, 0x565, 0x555}[static_cast<size_t>(in.Int(0, 3))];
}

Color AnyColour(RasterTestInputs& in)
{
    switch (in.Int(0, 4)) {
    case 0: return Color(255, 255, 255, in.Int(0, 254));
    case 1: return Color(in.Int(0, 255), in.Int(0, 255), in.Int(0, 255), in.Int(0, 255));
    case 2: return Color(in.Int(200, 400), in.Int(0, 300), 255, in.Int(200, 300));
    default: return Color::White;
    }
}

// Random quads inside the clip, which the polygon set-up draws whole, each
// against its two triangles. Sizes, source rectangles, places, colours
// (alpha below 255, channels past 255), opaque and alpha textures,
// destinations of every format, guard bands included.
TEST(PointSampledQuad, QuadsMatchTheirTwoTriangles)
{
    RasterTestInputs in(4242);
    for (int round = 0; round < 3000; ++round) {
        const int width = in.Int(1, 90);
        const int height = in.Int(1, 50);
        std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
        const bool opaque = in.Int(0, 1) == 0;
        for (uint32_t& t : texels)
            t = opaque ? static_cast<uint32_t>(in.Random()()) | 0xFF000000 : in.Texel();
        ExactTexelImage image(width, height, texels.data());
        QuadCase c;
        c.canvasWidth = 112;
        c.canvasHeight = 72;
        c.source = in.SourcePart(width, height, 3);
        c.matrix = QuadMatrix(in);
        c.x = Place(in, 0, c.canvasWidth);
        c.y = Place(in, 0, c.canvasHeight);
        c.format = AnyFormat(in);
        c.clip = in.Int(0, 1) == 0 ? Rect{0, 0, c.canvasWidth, c.canvasHeight} : in.Clip(c.canvasWidth, c.canvasHeight);
        c.color = AnyColour(in);
        ASSERT_TRUE(QuadMatchesItsTriangles(in, image, c)) << "round " << round;
    }
}

// Images drawn unscaled and unturned at whole places, as the hidden-object
// pictures place their elements (the place plus half a pixel, which the
// front end takes back), whose rows share the texel runs of their first
// triangle: wide, tall and square ones, parts of images, every kind of
// texture alpha and tint, clips that hold them or cut them.
TEST(PointSampledQuad, UnmovedImagesAtWholePlacesMatchTheirTwoTriangles)
{
    RasterTestInputs in(5151);
    for (int round = 0; round < 1500; ++round) {
        const bool tall = in.Int(0, 2) == 0;
        const int width = tall ? in.Int(1, 40) : in.Int(1, 260);
        const int height = tall ? in.Int(width, 150) : in.Int(1, 60);
        std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
        const int alphaKind = in.Int(0, 2);
        for (uint32_t& t : texels) {
            const auto word = static_cast<uint32_t>(in.Random()());
            t = alphaKind == 0 ? word | 0xFF000000 : alphaKind == 1 ? (in.Int(0, 3) == 0 ? 0 : word | 0xFF000000)
                                                                    : in.Texel();
        }
        ExactTexelImage image(width, height, texels.data());
        QuadCase c;
        c.canvasWidth = 300;
        c.canvasHeight = 170;
        c.source = in.SourcePart(width, height, 5);
        const float left = static_cast<float>(in.Int(-8, c.canvasWidth - c.source.width + 4));
        const float top = static_cast<float>(in.Int(-8, c.canvasHeight - c.source.height + 4));
        c.matrix = Matrix3x3::Translation(static_cast<float>(c.source.width) / 2.0f,
                                          static_cast<float>(c.source.height) / 2.0f);
        c.matrix.Translate(left + 0.5f, top + 0.5f);
        c.format = AnyFormat(in);
        c.clip = in.Int(0, 2) == 0 ? in.Clip(c.canvasWidth, c.canvasHeight)
                                   : Rect{0, 0, c.canvasWidth, c.canvasHeight};
        c.color = in.Int(0, 2) == 0 ? AnyColour(in) : Color::White;
        ASSERT_TRUE(QuadMatchesItsTriangles(in, image, c)) << "round " << round;
    }
}

// An opaque image drawn into its own pixels, a part of it moved three
// columns right and one row up: the second triangle's pixels read texels of
// the row below that the first triangle writes. Drawn one triangle after
// the other, the first has written them all by then; rows of both drawn in
// turns would read some of them before.
TEST(PointSampledQuad, AnImageDrawnIntoItselfMatchesItsTwoTriangles)
{
    constexpr int kSize = 40;
    std::vector<uint32_t> texels(kSize * kSize);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000 | static_cast<uint32_t>(i * 0x010307);
    ExactTexelImage quad(kSize, kSize, texels.data());
    ExactTexelImage triangles(kSize, kSize, texels.data());
    const Rect source{5, 5, 24, 20};
    const Rect clip{0, 0, kSize, kSize};
    const Matrix3x3 matrix = Identity();
    TriVertex corners[4];
    TransformedQuadCorners(quad, 8.0f + 12.0f, 4.0f + 10.0f, matrix, source, corners);
    for (const TriVertex& corner : corners)
        ASSERT_TRUE(corner.x >= 0.0f && corner.x <= kSize - 1 && corner.y >= 0.0f && corner.y <= kSize - 1);
    RasterizePolygon(corners, 4, &quad, &Color::White, &clip, quad.GetBits(), kSize * 4, 0x8888, false, false);
    RasterizePolygon(corners, 4, &triangles, &Color::White, &clip, triangles.GetBits(), kSize * 4, 0x8888, false,
                     false, &RasterizeTriangle);
    const std::vector<uint32_t> drawnWhole(quad.GetBits(), quad.GetBits() + texels.size());
    const std::vector<uint32_t> drawnByTriangle(triangles.GetBits(), triangles.GetBits() + texels.size());
    EXPECT_EQ(drawnWhole, drawnByTriangle);
    EXPECT_NE(drawnWhole, texels);
}

} // namespace
