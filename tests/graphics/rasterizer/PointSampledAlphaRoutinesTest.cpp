/*
 * Checks the point-sampled routines that honour texel alpha, which sit at indexes 24, 26, 28 and
 * 30 of each block of 32 in gTriangleRoutines. A table of one-square cases pins the texel-alpha
 * thresholds and the blends with colour and vertex alpha. Reads outside the texture must leave the
 * destination untouched. On textures that are fully opaque, each of these routines must draw the
 * same pixels as the routine eight entries below it. All three tests draw onto small canvases and
 * compare pixels exactly.
 */
#include "graphics/rasterizer/PointSampledAlphaRoutines.h"

#include "graphics/rasterizer/RasterCanvas.h"
#include "graphics/rasterizer/RasterTestInputs.h"
#include "graphics/rasterizer/RasterizeTriangle.h"
#include "graphics/rasterizer/ReferenceRasterizer.h"
#include "graphics/rasterizer/TexturedFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace Tandry;
using namespace Tandry::Testing;

TEST(PointSampledAlphaRoutines, Pixels)
{
    const RasterColor white;
    // In the expected pixels, a white texel of alpha a over black gives channels of 255 * a >> 8.
    // Alpha 9 gives 2295 >> 8 = 8 (0x08), and alpha 239 gives 60945 >> 8 = 238 (0xEE).
    const SquareCase cases[] = {
        // Texel alpha 8 and less is skipped, up to 239 blended, 240 and up opaque.
        {"alpha 8", &TexTri888Alpha, 0x888, 0x08FFFFFF, 0xFF000000, white, 0, 0xFF000000},
        {"alpha 9", &TexTri888Alpha, 0x888, 0x09FFFFFF, 0xFF000000, white, 0, 0xFF080808},
        {"alpha 239", &TexTri888Alpha, 0x888, 0xEFFFFFFF, 0xFF000000, white, 0, 0xFFEEEEEE},
        {"alpha 240", &TexTri888Alpha, 0x888, 0xF0FFFFFF, 0xFF000000, white, 0, 0xFFFFFFFF},
        {"8888 alpha 240", &TexTri8888Alpha, 0x8888, 0xF0123456, 0, white, 0, 0xFF123456},
        {"8888 alpha 239 over nothing", &TexTri8888Alpha, 0x8888, 0xEFFFFFFF, 0, white, 0, 0xEEFEFEFE},
        {"565 alpha 8", &TexTri565Alpha, 0x565, 0x08FFFFFF, 0x1234, white, 0, 0x1234},
        {"555 alpha 240", &TexTri555Alpha, 0x555, 0xF0FFFFFF, 0x8000, white, 0, 0x7FFF},
        // Colour alpha 255 gives W = sa - 1: 240 blends, 241 is opaque.
        {"colour, texel 240", &TexTri888AlphaMod, 0x888, 0xF0FFFFFF, 0xFF000000, {255, 254, 255, 255}, 0,
         0xFFECEDED},
        {"colour, texel 241", &TexTri888AlphaMod, 0x888, 0xF1FFFFFF, 0xFF000000, {255, 254, 255, 255}, 0,
         0xFFFDFEFE},
        {"vertex, texel 240", &TexTri888AlphaVc, 0x888, 0xF0FFFFFF, 0xFF000000, white, 0xFFFFFFFF, 0xFFEDEDED},
        {"vertex, texel 241", &TexTri888AlphaVc, 0x888, 0xF1FFFFFF, 0xFF000000, white, 0xFFFFFFFF, 0xFFFEFEFE},
        // Colour alpha 0 skips nothing: W = 0 still blends.
        {"888 colour alpha 0", &TexTri888AlphaMod, 0x888, 0xFFFFFFFF, 0xFF808080, {0, 255, 255, 255}, 0,
         0xFF7F7F7F},
        {"565 colour alpha 0", &TexTri565AlphaMod, 0x565, 0xFFFFFFFF, 0xFFFF, {0, 255, 255, 255}, 0, 0xFFFF},
        {"555 colour alpha 0", &TexTri555AlphaMod, 0x555, 0xFFFFFFFF, 0x7FFF, {0, 255, 255, 255}, 0, 0x7FFF},
        {"8888 colour alpha 0", &TexTri8888AlphaMod, 0x8888, 0xFFFFFFFF, 0x80808080, {0, 255, 255, 255}, 0,
         0x7F808080},
        {"8888 colour alpha 0 over nothing", &TexTri8888AlphaMod, 0x8888, 0xFFFFFFFF, 0x00ABCDEF,
         {0, 255, 255, 255}, 0, 0x00ABCDEF},
        // W = 127, s = 254, p = 126.
        {"8888 half colour", &TexTri8888AlphaMod, 0x8888, 0xFFFFFFFF, 0xFFFFFFFF, {128, 255, 255, 255}, 0,
         0xFFFDFDFD},
    };
    ExpectSquarePixels(cases);
}

// Outside the texture the texel reads 0, alpha 0, and the pixel is skipped.
TEST(PointSampledAlphaRoutines, OutsideTheTextureLeavesThePixel)
{
    TestTexture texture(16, 16);
    const RasterColor color{0, 255, 255, 255};
    // Walks 24..126 in steps of 2 and keeps only indexes whose low five bits are 24 or more. That
    // leaves 24, 26, 28, 30, 56, ... 126, the same sixteen routines the sibling test reaches by
    // group and kind.
    for (int index = 24; index < 128; index += 2) {
        if ((index & 31) < 24)
            continue;
        // A 1x1 canvas, so the only pixel drawn is (0, 0).
        RasterCanvas canvas(FormatOfIndex(index), 1, 1);
        // 0x1234 fits in every format's pixel, so the same untouched value can be checked for 16-
        // and 32-bit formats.
        canvas.Fill(0x1234);
        // In 16.16 fixed point, u = -0x4000 is a quarter texel left of column 0 and v = 0x8000 is
        // the centre of row 0.
        DrawTexelRect(gTriangleRoutines[index], canvas, texture.Record(), color, {0, 0, 1, 1}, -0x4000, 0x8000,
                      0x00FFFFFF);
        EXPECT_EQ(canvas.At(0, 0), 0x1234u) << index;
    }
}

// On a texture of alpha 255 everywhere, with coordinates inside it, each
// routine draws exactly what its sibling without texel alpha draws.
TEST(PointSampledAlphaRoutines, OpaqueTextureMatchesSibling)
{
    // The seed is fixed so a failure repeats, and the trace prints it with each failure.
    const uint32_t seed = 105;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    RasterTestInputs in(seed);
    TestTexture texture(16, 16);
    for (int i = 0; i < 256; ++i)
        texture.Texels()[i] = 0xFF000000 | static_cast<uint32_t>(in.Random()());
    for (int group = 0; group < 4; ++group)
        for (int kind = 0; kind < 8; kind += 2) {
            // For example, group 1 and kind 2 give 32 + 24 + 2 = 58, compared against routine 50.
            const int index = group * 32 + 24 + kind;
            const int32_t format = FormatOfIndex(index);
            for (int round = 0; round < 30; ++round) {
                RasterVertex v[3];
                // Corners range from -4 to 36, past the 32x32 canvas, so the edges of the canvas
                // and the clip get exercised too.
                in.Triangle(v, -4, 36, -4, 36);
                // Half a texel inside every edge, so no pixel's walk strays out.
                for (RasterVertex& c : v) {
                    c.u = in.Int(0x8000, 0xF8000);
                    c.v = in.Int(0x8000, 0xF8000);
                }
                const RasterColor color = in.Color();
                const Rect clip = in.Clip(32, 32);
                RasterCanvas alpha(format, 32, 32);
                alpha.FillRandom(in.Random());
                // The copy gives both routines the same random starting pixels.
                RasterCanvas sibling = alpha;
                gTriangleRoutines[index](v, alpha.Origin(), alpha.Pitch(), &texture.Record(), &color, &clip);
                gTriangleRoutines[index - 8](v, sibling.Origin(), sibling.Pitch(), &texture.Record(), &color,
                                             &clip);
                ASSERT_TRUE(alpha == sibling) << "index " << index << " round " << round;
            }
        }
}

} // namespace
