// The eight-lane whole-texel run of the bilinear routines on a 0x8888
// destination against their one-pixel step: every texel alpha in every lane
// of a group whose other lanes are full, empty or blending, over opaque
// destinations and over ones with a single pixel that is not, and rows of
// random texels started anywhere in the texture, up to and past its right
// and bottom edges.
#include "graphics/rasterizer/BilinearKind.h"
#include "graphics/rasterizer/FixedPoint.h"
#include "graphics/rasterizer/PixelFormats.h"

#include "graphics/rasterizer/RasterTestInputs.h"
#include "graphics/rasterizer/TexturedFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace Tandry;
using namespace Tandry::Testing;

using Kind = BilinearKind<Format8888, NoTint>;

// Draws `length` pixels of texels from (column, row) on, one texel a pixel,
// over `before`, by DrawSpan and by the step, and compares them.
::testing::AssertionResult RowMatchesTheStep(const TestTexture& texture, int column, int row,
                                             const std::vector<uint32_t>& before)
{
    const RasterColor white{255, 255, 255, 255};
    const Kind::State state(&texture.Record(), &white);
    const Kind::Values q{column * 65536, row * 65536};
    const Kind::Values step{0x10000, 0};
    std::vector<uint32_t> expected = before;
    Kind::Values walk = q;
    for (uint32_t& pixel : expected) {
        Kind::Step(reinterpret_cast<uint8_t*>(&pixel), walk, state);
        walk[0] = Fixed::Add(walk[0], step[0]);
    }
    std::vector<uint32_t> actual = before;
    Kind::Values lanes = q;
    Kind::DrawSpan(reinterpret_cast<uint8_t*>(actual.data()), lanes, step, static_cast<int64_t>(actual.size()),
                   state);
    for (size_t x = 0; x < actual.size(); ++x)
        if (actual[x] != expected[x])
            return ::testing::AssertionFailure() << "pixel " << x << " of a row from " << column << "," << row
                                                 << std::hex << ": 0x" << actual[x] << " instead of 0x"
                                                 << expected[x] << " over 0x" << before[x];
    return ::testing::AssertionSuccess();
}

TEST(WholeTexelRunAvx2, EveryAlphaInEveryLaneMatchesTheStep)
{
    RasterTestInputs in(4201);
    // The other lanes: full, empty, and blending at alphas around the limits
    // of the skip and of the opaque store.
    const uint32_t others[] = {0xFF, 0x00, 0x80, 0x0A, 0xF0, 0xF1};
    for (const uint32_t other : others) {
        std::vector<uint32_t> texels;
        for (int lane = 0; lane < 8; ++lane)
            for (uint32_t alpha = 0; alpha < 256; ++alpha)
                for (int l = 0; l < 8; ++l)
                    texels.push_back((l == lane ? alpha : other) << 24 | (in.Random()() & 0xFFFFFF));
        TestTexture texture(static_cast<int>(texels.size()), 1);
        std::copy(texels.begin(), texels.end(), texture.Texels());
        std::vector<uint32_t> before(texels.size());
        // Opaque everywhere; then one pixel of each group not opaque, in every lane in turn.
        for (int clear = -1; clear < 8; ++clear) {
            for (size_t x = 0; x < before.size(); ++x) {
                before[x] = in.Random()() | 0xFF000000;
                if (static_cast<int>(x % 8) == clear)
                    before[x] &= 0x7FFFFFFF;
            }
            ASSERT_TRUE(RowMatchesTheStep(texture, 0, 0, before))
                << "other lanes' alpha " << other << ", lane " << clear << " not opaque";
        }
    }
}

TEST(WholeTexelRunAvx2, RowsOverTheEdgesMatchTheStep)
{
    RasterTestInputs in(4202);
    for (int round = 0; round < 300; ++round) {
        const int width = in.Int(1, 70);
        const int height = in.Int(1, 4);
        TestTexture texture(width, height);
        // Runs of one class, as sprites have them, with single texels between.
        uint32_t alpha = 0;
        for (int i = 0; i < width * height; ++i) {
            if (in.Int(0, 5) == 0) {
                const uint32_t classes[] = {0, 0xFF, static_cast<uint32_t>(in.Int(0, 255))};
                alpha = classes[in.Int(0, 2)];
            }
            texture.Texels()[i] = alpha << 24 | (in.Random()() & 0xFFFFFF);
        }
        const int column = in.Int(-3, width + 2);
        const int row = in.Int(-1, height);
        std::vector<uint32_t> before(static_cast<size_t>(in.Int(1, 90)));
        const bool opaque = in.Int(0, 3) != 0;
        for (uint32_t& pixel : before)
            pixel = opaque ? in.Random()() | 0xFF000000 : in.Random()();
        ASSERT_TRUE(RowMatchesTheStep(texture, column, row, before))
            << "round " << round << ", texture " << width << "x" << height;
    }
}

} // namespace
