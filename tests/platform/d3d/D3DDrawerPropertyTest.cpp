// The drawer's triangles through the specialised span loops and through the
// general loop: random lists, strips and fans must leave the very same bytes
// (sub-pixel corners, triangles inside, touching and crossing the viewport's
// edges, texture coordinates inside and past the texture under clamping and
// wrapping, point and bilinear sampling, 32-bit and R5G6B5 targets, spans on
// both sides of the point rows' length), and the rectangle a draw reports as
// changed is exactly the bounding box of the pixels it covered.
#include "platform/d3d/D3DPointRowsAvx2.h"
#include "platform/d3d/D3DPrimitiveDrawer.h"
#include "platform/d3d/D3DTestSupport.h"
#include "platform/ddraw/DDrawPixelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

using namespace D3DTest;
using Vertex = TLVertex;

struct Noise {
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state ^ (state >> 15);
    }
    double Between(double low, double high) { return low + (high - low) * double(Next() % 1000003) / 1000003.0; }
};

struct Target {
    DDrawFormat format;
    uint32_t width, height;
    RECT viewport;
};

std::vector<uint8_t> Noisy(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    Noise noise{seed};
    std::array<uint32_t, 256> palette;
    for (uint32_t& colour : palette)
        colour = noise.Next() * 2654435761u;
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(noise.Next() >> 7);
    return bytes;
}

// Sprites of the usual kind: corners of a turned rectangle, u and v over [u0, u1] x [v0, v1].
void AddSprite(std::vector<Vertex>& vertices, Noise& noise, const RECT& area, uint32_t diffuse, bool list)
{
    const double cx = noise.Between(area.left - 20.0, area.right + 20.0);
    const double cy = noise.Between(area.top - 20.0, area.bottom + 20.0);
    // Wide enough that some rows pass the point rows' length.
    const double w = noise.Between(1.0, 1.6 * D3DDetail::kPointRowPixels);
    const double h = noise.Between(1.0, 50.0);
    const double angle = noise.Between(-3.2, 3.2);
    const float u0 = float(noise.Between(-0.3, 0.3));
    const float v0 = float(noise.Between(-0.3, 0.3));
    const float u1 = float(noise.Between(0.7, 1.3));
    const float v1 = float(noise.Between(0.7, 1.3));
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double corners[4][4] = {{-w / 2, -h / 2, u0, v0}, {-w / 2, h / 2, u0, v1}, {w / 2, -h / 2, u1, v0},
                                  {w / 2, h / 2, u1, v1}};
    Vertex quad[4];
    for (int k = 0; k < 4; ++k)
        quad[k] = Vertex{float(cx + corners[k][0] * c - corners[k][1] * s),
                         float(cy + corners[k][0] * s + corners[k][1] * c), 0, 1, diffuse, 0,
                         float(corners[k][2]), float(corners[k][3])};
    if (list)
        for (const int k : {0, 1, 2, 2, 1, 3})
            vertices.push_back(quad[k]);
    else
        vertices.insert(vertices.end(), quad, quad + 4);
}

// Random scenes with textures of `textureFormat` through both loops, byte for
// byte. With `expandPalette` the specialised side reads a palette texture as
// the device does, its texels looked up into A8R8G8B8 words beforehand.
// With `clampedBilinear` every scene filters bilinearly under clamping.
void ExpectRandomDrawsMatchTheGeneralLoop(DDrawFormat textureKind, uint32_t seed, bool expandPalette = false,
                                          uint32_t destBlend = D3DBLEND_INVSRCALPHA, bool clampedBilinear = false)
{
    const D3DVertexLayout layout = D3DVertexLayout::Of(kTLFormat);
    const Target targets[] = {{DDrawFormat::X8R8G8B8, 150, 90, {0, 0, 150, 90}},
                              {DDrawFormat::R5G6B5, 150, 90, {0, 0, 150, 90}},
                              {DDrawFormat::X8R8G8B8, 150, 90, {17, 9, 131, 70}}};
    std::array<D3DStageOps, D3DPixelPipeline::kStages> stages{};
    for (D3DStageOps& stage : stages)
        stage.colourOp = stage.alphaOp = D3DTOP_DISABLE;
    stages[0] = D3DStageOps{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE,
                            D3DTA_DIFFUSE};
    D3DPixelPipeline pipeline;
    ASSERT_EQ(pipeline.Set(stages, 0, false, true, D3DBLEND_SRCALPHA, destBlend), DD_OK);
    const DDPIXELFORMAT textureFormat = MakePixelFormat(textureKind);
    Noise noise{seed};
    std::array<uint32_t, 256> palette;
    for (uint32_t& colour : palette)
        colour = noise.Next() * 2654435761u;
    for (int scene = 0; scene < 120; ++scene) {
        const Target& target = targets[scene % 3];
        const uint32_t textureWidth = 1 + noise.Next() % 48;
        const uint32_t textureHeight = 1 + noise.Next() % 48;
        const int32_t texturePitch = int32_t(textureWidth * BytesPerPixel(textureFormat) + 8);
        const std::vector<uint8_t> texture = Noisy(size_t(texturePitch) * textureHeight, uint32_t(scene) + 100);
        std::vector<uint32_t> words;
        for (uint32_t y = 0; y < textureHeight; ++y)
            for (uint32_t x = 0; x < textureWidth; ++x)
                words.push_back(palette[texture[size_t(y) * size_t(texturePitch) + x]]);
        const uint32_t address = clampedBilinear || scene % 2 ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
        const bool linear = clampedBilinear || scene % 4 == 3;
        const uint32_t type = scene % 3 == 0 ? D3DPT_TRIANGLELIST
                                             : (scene % 3 == 1 ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLEFAN);
        // White leaves the texture as it is, which the fastest loops need; a tint shades it.
        const uint32_t diffuse = scene % 5 == 4 ? 0xC080FF40u : 0xFFFFFFFFu;
        std::vector<Vertex> vertices;
        if (type == D3DPT_TRIANGLELIST)
            for (int i = 0; i < 12; ++i)
                AddSprite(vertices, noise, target.viewport, diffuse, true);
        else if (type == D3DPT_TRIANGLESTRIP)
            AddSprite(vertices, noise, target.viewport, diffuse, false);
        else // a fan of any corners around the viewport
            for (int i = 0; i < 8; ++i)
                vertices.push_back(Vertex{float(noise.Between(target.viewport.left - 30, target.viewport.right + 30)),
                                          float(noise.Between(target.viewport.top - 30, target.viewport.bottom + 30)),
                                          0, 1, diffuse, 0, float(noise.Between(-0.5, 1.5)),
                                          float(noise.Between(-0.5, 1.5))});
        const DDPIXELFORMAT format = MakePixelFormat(target.format);
        const int32_t pitch = int32_t(target.width * BytesPerPixel(format) + 12);
        const std::vector<uint8_t> before = Noisy(size_t(pitch) * target.height, uint32_t(scene) + 7);
        const auto draw = [&](bool specialised, std::vector<uint8_t>& bytes) {
            std::vector<std::optional<D3DTextureSampler>> samplers(1);
            if (textureKind == DDrawFormat::P8 && expandPalette && specialised)
                samplers[0].emplace(reinterpret_cast<const uint8_t*>(words.data()), int32_t(4 * textureWidth),
                                    textureWidth, textureHeight,
                                    D3DPixelLayout::FromFormat(MakePixelFormat(DDrawFormat::A8R8G8B8)));
            else if (textureKind == DDrawFormat::P8)
                samplers[0].emplace(texture.data(), texturePitch, textureWidth, textureHeight, palette);
            else
                samplers[0].emplace(texture.data(), texturePitch, textureWidth, textureHeight,
                                    D3DPixelLayout::FromFormat(textureFormat));
            samplers[0]->SetAddressing(address, address, 0);
            samplers[0]->SetFilters(linear, linear);
            D3DRenderTarget renderTarget;
            renderTarget.pixels = bytes.data();
            renderTarget.pitch = pitch;
            renderTarget.layout = D3DPixelLayout::FromFormat(format);
            renderTarget.viewport = target.viewport;
            D3DPrimitiveDrawer drawer(renderTarget, pipeline, std::move(samplers), D3DCULL_NONE, specialised);
            EXPECT_EQ(drawer.Specialised(), specialised);
            drawer.Draw(type, layout, reinterpret_cast<const uint8_t*>(vertices.data()),
                        static_cast<uint32_t>(vertices.size()));
            return drawer.Changed();
        };
        SCOPED_TRACE(testing::Message() << "scene " << scene << " type " << type << " texture " << textureWidth
                                        << "x" << textureHeight << " linear " << linear);
        std::vector<uint8_t> general = before;
        std::vector<uint8_t> fast = before;
        const RECT generalChanged = draw(false, general);
        const RECT fastChanged = draw(true, fast);
        EXPECT_EQ(fastChanged.left, generalChanged.left);
        EXPECT_EQ(fastChanged.top, generalChanged.top);
        EXPECT_EQ(fastChanged.right, generalChanged.right);
        EXPECT_EQ(fastChanged.bottom, generalChanged.bottom);
        for (size_t i = 0; i < fast.size(); ++i)
            ASSERT_EQ(fast[i], general[i]) << "byte " << i << " (row " << i / size_t(pitch) << ")";
    }
}

TEST(D3DDrawerPropertyTest, RandomDrawsMatchTheGeneralLoop)
{
    ExpectRandomDrawsMatchTheGeneralLoop(DDrawFormat::A8R8G8B8, 41);
}

// 16-bit and palette textures are read straight from memory by the
// specialised loops and decoded texel by texel by the general one.
TEST(D3DDrawerPropertyTest, RandomDrawsWith16BitAndPaletteTexturesMatchTheGeneralLoop)
{
    for (const DDrawFormat kind : {DDrawFormat::P8, DDrawFormat::A4R4G4B4, DDrawFormat::R5G6B5, DDrawFormat::A1R5G5B5,
                                   DDrawFormat::X1R5G5B5, DDrawFormat::BGR565}) {
        SCOPED_TRACE(testing::Message() << "texture format " << int(kind));
        ExpectRandomDrawsMatchTheGeneralLoop(kind, 43 + uint32_t(kind));
    }
}

// The device draws a palette texture from its texels looked up once into
// 32-bit words, through the 32-bit loops: the same bytes as the palette read
// texel by texel in the general loop, under the usual and the additive blend.
TEST(D3DDrawerPropertyTest, PaletteTexturesReadAsLookedUpWordsMatchThePaletteInTheGeneralLoop)
{
    for (const uint32_t destBlend : {uint32_t{D3DBLEND_INVSRCALPHA}, uint32_t{D3DBLEND_ONE}}) {
        SCOPED_TRACE(testing::Message() << "destination blend " << destBlend);
        ExpectRandomDrawsMatchTheGeneralLoop(DDrawFormat::P8, 59 + destBlend, true, destBlend);
    }
}

// Rows of small turned sprites filtered under clamping reach over the
// texture's edges at both ends; the fast loops filter them whole with every
// texel index clamped.
TEST(D3DDrawerPropertyTest, ClampedBilinearDrawsMatchTheGeneralLoop)
{
    for (const uint32_t destBlend : {uint32_t{D3DBLEND_INVSRCALPHA}, uint32_t{D3DBLEND_ONE}}) {
        SCOPED_TRACE(testing::Message() << "destination blend " << destBlend);
        ExpectRandomDrawsMatchTheGeneralLoop(DDrawFormat::A8R8G8B8, 71 + destBlend, false, destBlend, true);
        ExpectRandomDrawsMatchTheGeneralLoop(DDrawFormat::X8R8G8B8, 73 + destBlend, false, destBlend, true);
    }
}

TEST(D3DDrawerPropertyTest, TheChangedRectangleBoundsExactlyTheCoveredPixels)
{
    constexpr uint32_t kWidth = 48;
    constexpr uint32_t kHeight = 40;
    const D3DVertexLayout layout = D3DVertexLayout::Of(kTLFormat);
    std::array<D3DStageOps, D3DPixelPipeline::kStages> stages{};
    for (D3DStageOps& stage : stages)
        stage.colourOp = stage.alphaOp = D3DTOP_DISABLE;
    stages[0] = D3DStageOps{D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT,
                            D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT};
    D3DPixelPipeline pipeline;
    ASSERT_EQ(pipeline.Set(stages, 0, false, true, D3DBLEND_ONE, D3DBLEND_ONE), DD_OK);
    const RECT viewports[] = {{0, 0, int32_t(kWidth), int32_t(kHeight)}, {5, 7, 31, 26}};
    Noise noise{5};
    for (int scene = 0; scene < 600; ++scene) {
        const RECT& viewport = viewports[scene % 2];
        // Spread over the viewport and up to 10 pixels past each side of it.
        std::vector<Vertex> vertices(3 + noise.Next() % 6);
        const double reach = scene % 3 == 0 ? 6.0 : 30.0;
        const double cx = noise.Between(viewport.left - 10.0, viewport.right + 10.0);
        const double cy = noise.Between(viewport.top - 10.0, viewport.bottom + 10.0);
        for (Vertex& v : vertices)
            v = Vertex{float(cx + noise.Between(-reach, reach)), float(cy + noise.Between(-reach, reach)), 0, 1,
                       0xFF000001u};
        const uint32_t type = scene % 2 ? D3DPT_TRIANGLEFAN : D3DPT_TRIANGLESTRIP;
        for (const bool specialised : {true, false}) {
            SCOPED_TRACE(testing::Message() << "scene " << scene << (specialised ? " specialised" : " general"));
            std::vector<uint32_t> pixels(size_t{kWidth} * kHeight, 0u);
            D3DRenderTarget target;
            target.pixels = reinterpret_cast<uint8_t*>(pixels.data());
            target.pitch = int32_t(kWidth * 4);
            target.layout = D3DPixelLayout::FromFormat(MakePixelFormat(DDrawFormat::X8R8G8B8));
            target.viewport = viewport;
            D3DPrimitiveDrawer drawer(target, pipeline, std::vector<std::optional<D3DTextureSampler>>(1),
                                      D3DCULL_NONE, specialised);
            ASSERT_EQ(drawer.Specialised(), specialised);
            drawer.Draw(type, layout, reinterpret_cast<const uint8_t*>(vertices.data()),
                        static_cast<uint32_t>(vertices.size()));
            RECT covered{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            for (int32_t y = 0; y < int32_t(kHeight); ++y)
                for (int32_t x = 0; x < int32_t(kWidth); ++x)
                    if (pixels[size_t(y) * kWidth + size_t(x)] != 0) {
                        covered.left = std::min(covered.left, x);
                        covered.top = std::min(covered.top, y);
                        covered.right = std::max(covered.right, x + 1);
                        covered.bottom = std::max(covered.bottom, y + 1);
                    }
            const RECT changed = drawer.Changed();
            if (covered.left == INT_MAX) {
                EXPECT_TRUE(changed.right <= changed.left || changed.bottom <= changed.top);
                continue;
            }
            EXPECT_EQ(changed.left, covered.left);
            EXPECT_EQ(changed.top, covered.top);
            EXPECT_EQ(changed.right, covered.right);
            EXPECT_EQ(changed.bottom, covered.bottom);
        }
    }
}

} // namespace
