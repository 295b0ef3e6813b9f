// The rasteriser's 16-bit blends against its 0x888 ones: a quad or triangle
// list drawn into a 565 or 555 picture gives, pixel for pixel, the model's
// 0x888 picture of what each 16-bit pixel stands for, reduced to 16 bits;
// and faint layers of a light colour never darken what they cover.
#include "graphics/rasterizer/rasterizer.h"

#include "graphics/image/SixteenBitReference.h"
#include "graphics/rasterizer/FrontEndFixtures.h"
#include "graphics/rasterizer/RasterCanvas.h"
#include "graphics/rasterizer/ReferenceFrontEnds.h"
#include "graphics/types/TriVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace Tandry;
using namespace Tandry::Testing;
namespace Ref = SixteenBitReference;

constexpr int kWidth = 40;
constexpr int kHeight = 36;

// A soft round sprite of random colours: opaque inside, a wide faint rim.
std::vector<uint32_t> SoftSprite(std::mt19937& random, int size)
{
    std::vector<uint32_t> texels(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) / (size / 2);
            const auto alpha = static_cast<uint32_t>(std::clamp(1.2 - r, 0.0, 1.0) * 255.0);
            texels[static_cast<size_t>(y * size + x)] = alpha << 24 | (random() & 0xFFFFFF);
        }
    return texels;
}

struct Pictures {
    RasterCanvas sixteen;
    RasterCanvas wide;
};

// A random 16-bit picture and the 0x888 picture of what it stands for.
Pictures RandomPictures(std::mt19937& random, int32_t format, const Ref::Masks& masks)
{
    Pictures p{RasterCanvas(format, kWidth, kHeight), RasterCanvas(0x888, kWidth, kHeight)};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t pixel = random() & (masks.red | masks.green | masks.blue);
            p.sixteen.Set(x, y, pixel);
            p.wide.Set(x, y, 0xFF000000 | Ref::Widened(pixel, masks));
        }
    return p;
}

// The pixels where the 16-bit picture is not the 0x888 one reduced.
int Mismatches(const Pictures& p, const Ref::Masks& masks)
{
    int mismatches = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (p.sixteen.At(x, y) != Ref::Reduced(p.wide.At(x, y), masks) && ++mismatches <= 3)
                ADD_FAILURE() << std::hex << "at " << std::dec << x << "," << y << std::hex << ": "
                              << p.sixteen.At(x, y) << ", reduced 0x888 " << Ref::Reduced(p.wide.At(x, y), masks);
    return mismatches;
}

struct Format16 {
    int32_t code;
    Ref::Masks masks;
};
constexpr Format16 kFormats[] = {{0x565, Ref::k565}, {0x555, Ref::k555}};

// Rounds of a random soft sprite of the size, drawn by
// draw(random, sprite, round, pictures, format code) into random pictures of
// each 16-bit format and the 0x888 pictures they stand for, then compared.
template <class Draw>
void ExpectReducedModel(uint32_t seed, int rounds, int spriteSize, const Draw& draw)
{
    std::mt19937 random(seed);
    for (const Format16& f : kFormats)
        for (int round = 0; round < rounds; ++round) {
            const std::vector<uint32_t> texels = SoftSprite(random, spriteSize);
            MemoryImage image(nullptr);
            image.SetBits(texels.data(), spriteSize, spriteSize, true);
            Pictures p = RandomPictures(random, f.code, f.masks);
            draw(random, image, round, p, f.code);
            ASSERT_EQ(Mismatches(p, f.masks), 0) << std::hex << f.code << std::dec << " round " << round;
        }
}

const Rect kClip{0, 0, kWidth, kHeight};

TEST(SixteenBitBlend, QuadsAreTheModelsOn888Reduced)
{
    ExpectReducedModel(99, 24, 24, [](std::mt19937& random, MemoryImage& image, int round, Pictures& p, int32_t code) {
        const Color colors[] = {Color::White, Color(255, 255, 255, static_cast<int>(random() % 60)),
                                Color(static_cast<int>(random() & 255), static_cast<int>(random() & 255),
                                      static_cast<int>(random() & 255), static_cast<int>(random() & 255))};
        const Color& color = colors[round % 3];
        const Matrix3x3 m =
            round % 2 == 0 ? RotationScale(random() % 360, 0.6 + (random() % 100) / 80.0) : Identity();
        const float x = 20.0f + static_cast<float>(random() % 8) / 4;
        const float y = 18.0f + static_cast<float>(random() % 8) / 4;
        const Rect source{0, 0, 24, 24};
        const bool linear = (round / 2) % 2 == 0;
        RasterizeTransformedQuad(&image, x, y, &m, &kClip, &color, &source, p.sixteen.Origin(), p.sixteen.Pitch(),
                                 code, linear);
        ReferenceTransformedQuad(&image, x, y, &m, &kClip, &color, &source, p.wide.Origin(), p.wide.Pitch(), 0x888,
                                 linear);
    });
}

TEST(SixteenBitBlend, VertexColouredTrianglesAreTheModelsOn888Reduced)
{
    ExpectReducedModel(7, 12, 16, [](std::mt19937& random, MemoryImage& image, int round, Pictures& p, int32_t code) {
        const auto vertexColour = [&] { return static_cast<uint32_t>(random()) | 0x01000000u; };
        const std::vector<TriVertex> triangles = {{2.5f, 3.25f, 0, 0, vertexColour()},
                                                  {37.75f, 6, 1, 0, vertexColour()},
                                                  {5, 33.5f, 0, 1, vertexColour()}};
        const Color color = round % 2 == 0 ? Color::White : Color(230, 200, 250, 180);
        const bool linear = (round / 2) % 2 == 0;
        RasterizeTriangleList(&image, triangles.data(), 1, &kClip, &color, p.sixteen.Origin(), p.sixteen.Pitch(), code,
                              0.25f, 0.5f, linear);
        ReferenceTriangleList(&image, triangles.data(), 1, &kClip, &color, p.wide.Origin(), p.wide.Pitch(), 0x888,
                              0.25f, 0.5f, linear);
    });
}

// Thirty faint layers of a light sprite over a dark blue-grey sky, as smoke
// is drawn: every channel of every pixel stays or grows.
TEST(SixteenBitBlend, FaintLightLayersNeverDarkenWhatTheyCover)
{
    const std::vector<uint32_t> texels(16 * 16, 0xFFE0E0E8);
    MemoryImage image(nullptr);
    image.SetBits(texels.data(), 16, 16, true);
    const Matrix3x3 m = RotationScale(20, 1.5);
    const Rect source{0, 0, 16, 16};
    for (const Format16& f : kFormats)
        for (bool linear : {false, true}) {
            RasterCanvas sky(f.code, kWidth, kHeight);
            const uint32_t start = Ref::Reduced(0x1A2438, f.masks);
            sky.Fill(start);
            for (int layer = 0; layer < 30; ++layer) {
                const Color faint(255, 255, 255, 12 + layer % 5);
                RasterizeTransformedQuad(&image, 20.3f, 18.6f, &m, &kClip, &faint, &source, sky.Origin(), sky.Pitch(),
                                         f.code, linear);
            }
            int darker = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    for (uint32_t mask : {f.masks.red, f.masks.green, f.masks.blue})
                        if ((sky.At(x, y) & mask) < (start & mask))
                            ++darker;
            EXPECT_EQ(darker, 0) << std::hex << f.code << " linear " << linear;
            EXPECT_NE(sky.At(20, 18), start) << "the layers add up to something";
        }
}

} // namespace
