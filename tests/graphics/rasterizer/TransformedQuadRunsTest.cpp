// Images drawn where they stand through the transformed-quad front end, the
// way sprites are drawn (a matrix that only moves, built as a sprite builds
// it, or none at all), point-sampled: every pixel against the general
// rasteriser drawing the same corners one pixel at a time, and against the
// reference model. Random sizes, source rectangles, whole and fractional
// places, clip rectangles, colours with and without alpha below 255,
// opaque and alpha textures, every format.
#include "graphics/rasterizer/rasterizer.h"

#include "graphics/rasterizer/ExactTexelImage.h"
#include "graphics/rasterizer/FrontEndFixtures.h"
#include "graphics/rasterizer/PixelByPixelTriangles.h"
#include "graphics/rasterizer/RasterCanvas.h"
#include "graphics/rasterizer/RasterTestInputs.h"
#include "graphics/rasterizer/RasterizePolygon.h"
#include "graphics/rasterizer/ReferenceFrontEnds.h"
#include "graphics/types/Transform.h"
#include "graphics/types/TriVertex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Tandry;
using namespace Tandry::Testing;

// The matrix a sprite draws with: moved so its pivot lands on its place,
// scaled by one and turned by nothing, which leaves it in matrix form.
Matrix3x3 SpriteMatrix(float width, float height, float pivotX, float pivotY, float x, float y)
{
    Transform transform;
    transform.Translate(width / 2.0f - pivotX, height / 2.0f - pivotY);
    transform.Scale(1.0f, 1.0f);
    transform.Rotate(0.0f);
    transform.Translate(x, y);
    transform.MakeMatrixMode();
    transform.RebuildMatrix();
    return transform.matrix;
}

float QuadPlace(RasterTestInputs& in, int low, int high)
{
    const auto whole = static_cast<float>(in.Int(low, high));
    switch (in.Int(0, 4)) {
    case 0: return whole + 0.5f;
    case 1: return whole + static_cast<float>(in.Int(1, 3)) * 0.25f;
    case 2: return whole + static_cast<float>(in.Int(1, 65535)) / 65536.0f;
    default: return whole;
    }
}

Color QuadColor(RasterTestInputs& in)
{
    switch (in.Int(0, 5)) {
    case 0: return Color(255, 255, 255, in.Int(0, 254));
    case 1: return Color(in.Int(0, 255), in.Int(0, 255), in.Int(0, 255), in.Int(0, 255));
    case 2: return Color(200, 180, 160, 255);
    default: return Color::White;
    }
}

std::vector<uint32_t> QuadTexels(RasterTestInputs& in, int width, int height)
{
    std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
    const int kind = in.Int(0, 2);
    for (uint32_t& t : texels) {
        t = in.Texel();
        if (kind == 0)
            t |= 0xFF000000;
    }
    // A sprite's clear margin, now and then.
    if (kind == 2 && width > 2)
        for (int y = 0; y < height; ++y)
            texels[static_cast<size_t>(y * width)] &= 0x00FFFFFF;
    return texels;
}

TEST(TransformedQuadRuns, UnmovedImagesMatchThePixelStepAndTheModel)
{
    RasterTestInputs in(7373);
    constexpr int kCanvasWidth = 96;
    constexpr int kCanvasHeight = 64;
    for (int round = 0; round < 2500; ++round) {
        const int width = in.Int(1, 80);
        const int height = in.Int(1, 40);
        const std::vector<uint32_t> texels = QuadTexels(in, width, height);
        ExactTexelImage image(width, height, texels.data());
        Rect source = in.SourcePart(width, height, 3);
        Matrix3x3 matrix = Identity();
        float x = QuadPlace(in, -20, kCanvasWidth + 10);
        float y = QuadPlace(in, -20, kCanvasHeight + 10);
        if (in.Int(0, 1) == 0) {
            matrix = SpriteMatrix(static_cast<float>(source.width), static_cast<float>(source.height),
                                  static_cast<float>(in.Int(0, source.width)),
                                  static_cast<float>(in.Int(0, source.height)), x, y);
            x = 0.0f;
            y = 0.0f;
        }
        const int32_t format = std::vector<int32_t>{0x8888, 0x888, 0x565, 0x555}[static_cast<size_t>(in.Int(0, 3))];
        const Rect clip = in.Int(0, 1) == 0 ? Rect{0, 0, kCanvasWidth, kCanvasHeight}
                                            : in.Clip(kCanvasWidth, kCanvasHeight);
        const Color color = QuadColor(in);

        RasterCanvas actual(format, kCanvasWidth, kCanvasHeight);
        actual.FillRandom(in.Random());
        if (format == 0x8888 && in.Int(0, 1) == 0)
            for (int py = 0; py < kCanvasHeight; ++py)
                for (int px = 0; px < kCanvasWidth; ++px)
                    actual.Set(px, py, actual.At(px, py) | 0xFF000000);
        RasterCanvas byStep = actual;
        RasterCanvas model = actual;

        RasterizeTransformedQuad(&image, x, y, &matrix, &clip, &color, &source, actual.Origin(), actual.Pitch(),
                                 format, false);
        TriVertex corners[4];
        TransformedQuadCorners(image, x, y, matrix, source, corners);
        RasterizePolygon(corners, 4, &image, &color, &clip, byStep.Origin(), byStep.Pitch(), format, false, false,
                         &DrawPixelByPixel);
        ReferenceTransformedQuad(&image, x, y, &matrix, &clip, &color, &source, model.Origin(), model.Pitch(),
                                 format, false);
        const auto describe = [&] {
            return testing::Message() << "round " << round << std::hex << " format " << format << std::dec << " "
                                      << width << "x" << height << " source " << source.x << "," << source.y << " "
                                      << source.width << "x" << source.height << " at " << x << "," << y
                                      << " matrix move " << matrix.m[0][2] << "," << matrix.m[1][2] << " clip "
                                      << clip.x << "," << clip.y << " " << clip.width << "x" << clip.height
                                      << " colour " << color.red << "," << color.green << "," << color.blue << ","
                                      << color.alpha;
        };
        ASSERT_TRUE(actual == byStep) << describe();
        ASSERT_TRUE(actual == model) << describe();
    }
}

// A board's frame: a 1024 x 600 opaque backdrop and sprites of alpha over
// it, placed by sprite matrices at whole and half pixels, into a
// 1024 x 768 frame of either 32-bit format, the clip the frame.
TEST(TransformedQuadRuns, ABoardFrameMatchesThePixelStep)
{
    RasterTestInputs in(1024);
    const std::vector<uint32_t> backdrop = QuadTexels(in, 1024, 600);
    std::vector<uint32_t> opaque = backdrop;
    for (uint32_t& t : opaque)
        t |= 0xFF000000;
    ExactTexelImage back(1024, 600, opaque.data());
    for (int32_t format : {0x8888, 0x888}) {
        SCOPED_TRACE(testing::Message() << std::hex << format);
        RasterCanvas actual(format, 1024, 768, 0);
        actual.Fill(0xFF000000);
        RasterCanvas byStep = actual;
        const Rect clip{0, 0, 1024, 768};
        const auto draw = [&](ExactTexelImage& image, const Matrix3x3& matrix, const Color& color) {
            const Rect source{0, 0, image.mWidth, image.mHeight};
            RasterizeTransformedQuad(&image, 0.0f, 0.0f, &matrix, &clip, &color, &source, actual.Origin(),
                                     actual.Pitch(), format, false);
            TriVertex corners[4];
            TransformedQuadCorners(image, 0.0f, 0.0f, matrix, source, corners);
            RasterizePolygon(corners, 4, &image, &color, &clip, byStep.Origin(), byStep.Pitch(), format, false,
                             false, &DrawPixelByPixel);
        };
        draw(back, SpriteMatrix(1024, 600, 0, 0, 0, 84), Color::White);
        for (int k = 0; k < 30; ++k) {
            const int width = in.Int(8, 300);
            const int height = in.Int(8, 200);
            std::vector<uint32_t> texels = QuadTexels(in, width, height);
            ExactTexelImage sprite(width, height, texels.data());
            const float x = static_cast<float>(in.Int(-50, 1000)) + (k % 3 == 0 ? 0.5f : 0.0f);
            const float y = static_cast<float>(in.Int(-50, 700)) + (k % 4 == 0 ? 0.5f : 0.0f);
            draw(sprite, SpriteMatrix(static_cast<float>(width), static_cast<float>(height), 0, 0, x, y),
                 k % 5 == 0 ? Color(255, 255, 255, 128) : Color::White);
        }
        EXPECT_TRUE(actual == byStep);
        // The clip's last column is never written.
        EXPECT_EQ(actual.At(1023, 300), 0xFF000000u);
    }
}

} // namespace
