// The specialised span loops against the general per-pixel loop: the same
// triangles, states, textures and target contents through a drawer with and
// without them must leave the very same bytes. Each sweep covers one axis of
// the choice (blend pair, stage roles, texture format and filter, addressing,
// target format) over geometry that reaches every kind of span set-up.
#include "platform/d3d/D3DConstants.h"
#include "platform/d3d/D3DPrimitiveDrawer.h"
#include "platform/ddraw/DDrawPixelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Platform;

struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
const D3DVertexLayout kLayout = D3DVertexLayout::Of(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);

// A small deterministic generator, so that a failure repeats.
struct Noise {
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state ^ (state >> 15);
    }
};

struct Memory {
    std::vector<uint8_t> bytes;
    int32_t pitch = 0;
    DDPIXELFORMAT format{};
};

// Rows padded by 12 bytes, every byte noise.
Memory MakeMemory(uint32_t width, uint32_t height, DDrawFormat format, uint32_t seed)
{
    Memory memory;
    memory.format = MakePixelFormat(format);
    memory.pitch = static_cast<int32_t>(width * BytesPerPixel(memory.format) + 12);
    memory.bytes.resize(size_t(memory.pitch) * height);
    Noise noise{seed};
    for (uint8_t& byte : memory.bytes)
        byte = static_cast<uint8_t>(noise.Next() >> 8);
    return memory;
}

// The strip of a w x h rectangle turned by `angle` about (cx, cy), u and v over [u0, u1] x [v0, v1].
std::vector<Vertex> TurnedQuad(double cx, double cy, double w, double h, double angle, float u0, float v0, float u1,
                               float v1, const uint32_t (&diffuse)[4])
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double corners[4][2] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}};
    const float uv[4][2] = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}};
    std::vector<Vertex> quad;
    for (int k = 0; k < 4; ++k)
        quad.push_back({float(cx + corners[k][0] * c - corners[k][1] * s),
                        float(cy + corners[k][0] * s + corners[k][1] * c), 0, 1, diffuse[k], 0, uv[k][0], uv[k][1]});
    return quad;
}

// Geometry on a 40 x 30 target: 1:1 texel quads (whole and cut by the
// viewport), turned, magnified and minified quads, coordinates past [0, 1],
// flat and Gouraud colours, slivers.
std::vector<std::vector<Vertex>> Scenes(uint32_t textureWidth, uint32_t textureHeight)
{
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const uint32_t flat[4] = {0x80C04020u, 0x80C04020u, 0x80C04020u, 0x80C04020u};
    const uint32_t gouraud[4] = {0xFFFF0000u, 0x8000FF00u, 0x400000FFu, 0xC0808080u};
    const float tw = float(textureWidth);
    const float th = float(textureHeight);
    std::vector<std::vector<Vertex>> scenes;
    // Texel (s + i, t + j) at pixel (x + i, y + j).
    scenes.push_back(TurnedQuad(3 + 8 - 0.5, 2 + 6 - 0.5, 16, 12, 0.0, 1 / tw, 2 / th, 17 / tw, 14 / th, white));
    scenes.push_back(TurnedQuad(21 + 8 - 0.5, 17 + 6 - 0.5, 16, 12, 0.0, 0, 3 / th, 16 / tw, 15 / th, white));
    scenes.push_back(TurnedQuad(5 + 7 - 0.5, 16 + 6 - 0.5, 14, 12, 0.0, 1 / tw, 2 / th, 15 / tw, 14 / th, flat));
    // One texel per pixel, but a quarter texel off in one direction: the linear filter weighs two.
    scenes.push_back(TurnedQuad(21 + 7 - 0.5, 1 + 6 - 0.5, 14, 12, 0.0, 0, 2.25f / th, 14 / tw, 14.25f / th, white));
    scenes.push_back(TurnedQuad(2 + 7 - 0.5, 16 + 6 - 0.5, 14, 12, 0.0, 0.75f / tw, 0, 14.75f / tw, 12 / th, white));
    scenes.push_back(TurnedQuad(20 - 0.5, 15 - 0.5, 48, 40, 0.0, -0.5f, -0.25f, 1.5f, 1.25f, white));
    scenes.push_back(TurnedQuad(20, 14, 26, 18, 0.5236, 0, 0, 1, 1, flat));
    scenes.push_back(TurnedQuad(17.3, 12.7, 30, 22, -1.1, -0.3f, 0.2f, 1.7f, 1.9f, gouraud));
    scenes.push_back(TurnedQuad(20, 15, 36, 26, 0.0, 0, 0, 4, 3, gouraud)); // minified
    scenes.push_back(TurnedQuad(12.25, 9.75, 21, 13, 0.0, 0.1f, 0.1f, 0.3f, 0.25f, flat)); // magnified
    scenes.push_back(TurnedQuad(20, 15, 70, 0.7, 0.05, 0, 0, 1, 1, white));            // sliver
    return scenes;
}

struct Draw {
    DDrawFormat targetFormat = DDrawFormat::X8R8G8B8;
    uint32_t targetWidth = 40;
    uint32_t targetHeight = 30;
    RECT viewport{0, 0, 40, 30};
    bool textured = true;
    DDrawFormat textureFormat = DDrawFormat::A8R8G8B8;
    uint32_t textureWidth = 16;
    uint32_t textureHeight = 16;
    bool linearMagnify = false;
    bool linearMinify = false;
    uint32_t addressU = D3DTADDRESS_WRAP;
    uint32_t addressV = D3DTADDRESS_WRAP;
    D3DStageOps stage{D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE};
    bool blend = true;
    uint32_t sourceBlend = D3DBLEND_SRCALPHA;
    uint32_t destBlend = D3DBLEND_INVSRCALPHA;
    bool extremeTexels = false; // every texture byte 0 or 255 instead of noise

    std::string Name() const
    {
        return "target " + std::to_string(int(targetFormat)) + " texture " +
               (textured ? std::to_string(int(textureFormat)) : std::string("none")) + " filters " +
               std::to_string(linearMagnify) + std::to_string(linearMinify) + " address " +
               std::to_string(addressU) + "/" + std::to_string(addressV) + " ops " + std::to_string(stage.colourOp) +
               "(" + std::to_string(stage.colourArg1) + "," + std::to_string(stage.colourArg2) + ") " +
               std::to_string(stage.alphaOp) + "(" + std::to_string(stage.alphaArg1) + "," +
               std::to_string(stage.alphaArg2) + ") blend " + std::to_string(blend) + " " +
               std::to_string(sourceBlend) + "/" + std::to_string(destBlend);
    }
};

// Draws every scene into a copy of the same noise with the specialised loops
// allowed and with the general loop only, and compares the bytes.
void ExpectSameAsGeneral(const Draw& draw, bool expectSpecialised = true,
                         std::vector<std::vector<Vertex>> scenes = {})
{
    if (scenes.empty())
        scenes = Scenes(draw.textureWidth, draw.textureHeight);
    SCOPED_TRACE(draw.Name());
    Memory texture = MakeMemory(draw.textureWidth, draw.textureHeight, draw.textureFormat, 7);
    if (draw.extremeTexels)
        for (uint8_t& byte : texture.bytes)
            byte = byte & 0x10 ? 0xFF : 0x00;
    std::array<uint32_t, 256> palette;
    Noise noise{11};
    for (uint32_t& entry : palette)
        entry = noise.Next();
    std::array<D3DStageOps, D3DPixelPipeline::kStages> stages{};
    for (D3DStageOps& stage : stages)
        stage.colourOp = stage.alphaOp = D3DTOP_DISABLE;
    stages[0] = draw.stage;
    D3DPixelPipeline pipeline;
    ASSERT_EQ(pipeline.Set(stages, 0, false, draw.blend, draw.sourceBlend, draw.destBlend), DD_OK);

    const auto run = [&](bool specialised, bool wide, Memory& target, const std::vector<Vertex>& vertices) {
        std::vector<std::optional<D3DTextureSampler>> samplers(size_t(pipeline.StageCount()));
        if (!samplers.empty() && draw.textured) {
            if (draw.textureFormat == DDrawFormat::P8Texture)
                samplers[0].emplace(texture.bytes.data(), texture.pitch, draw.textureWidth, draw.textureHeight,
                                    palette);
            else
                samplers[0].emplace(texture.bytes.data(), texture.pitch, draw.textureWidth, draw.textureHeight,
                                    D3DPixelLayout::FromFormat(texture.format));
            samplers[0]->SetAddressing(draw.addressU, draw.addressV, 0x80FF8040u);
            samplers[0]->SetFilters(draw.linearMagnify, draw.linearMinify);
        }
        D3DRenderTarget renderTarget;
        renderTarget.pixels = target.bytes.data();
        renderTarget.pitch = target.pitch;
        renderTarget.layout = D3DPixelLayout::FromFormat(target.format);
        renderTarget.viewport = draw.viewport;
        D3DPrimitiveDrawer drawer(renderTarget, pipeline, std::move(samplers), D3DCULL_NONE, specialised, wide);
        EXPECT_EQ(drawer.Specialised(), specialised && expectSpecialised);
        drawer.Draw(D3DPT_TRIANGLESTRIP, kLayout, reinterpret_cast<const uint8_t*>(vertices.data()),
                    static_cast<uint32_t>(vertices.size()));
        return drawer.Changed();
    };
    int scene = 0;
    for (const std::vector<Vertex>& vertices : scenes) {
        SCOPED_TRACE("scene " + std::to_string(scene++));
        const Memory before = MakeMemory(draw.targetWidth, draw.targetHeight, draw.targetFormat, 3 + uint32_t(scene));
        Memory general = before;
        const RECT changed = run(false, false, general, vertices);
        ASSERT_LT(changed.left, changed.right); // the scene covers pixels
        // The widest vector code this processor has, and the baseline's.
        for (const bool wide : {true, false}) {
            Memory fast = before;
            run(true, wide, fast, vertices);
            for (size_t i = 0; i < fast.bytes.size(); ++i)
                ASSERT_EQ(fast.bytes[i], general.bytes[i])
                    << "byte " << i << " (row " << i / size_t(fast.pitch) << ", wide " << wide << ")";
        }
    }
}

// Flat diffuse colours of turned quads: white leaves the texture as it is, the tint shades it.
constexpr uint32_t kWhite[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
constexpr uint32_t kTint[4] = {0xC080FF40u, 0xC080FF40u, 0xC080FF40u, 0xC080FF40u};

constexpr DDrawFormat kTargets[] = {DDrawFormat::X8R8G8B8, DDrawFormat::A8R8G8B8, DDrawFormat::R5G6B5,
                                    DDrawFormat::X1R5G5B5, DDrawFormat::BGR565,  DDrawFormat::R8G8B8};

TEST(D3DSpanKernelTest, EveryBlendPairOnEveryTargetMatchesTheGeneralLoop)
{
    for (const DDrawFormat target : kTargets) {
        Draw draw;
        draw.targetFormat = target;
        draw.blend = false;
        ExpectSameAsGeneral(draw);
        draw.blend = true;
        for (uint32_t source = D3DBLEND_ZERO; source <= D3DBLEND_INVDESTCOLOR; ++source)
            for (uint32_t dest = D3DBLEND_ZERO; dest <= D3DBLEND_INVDESTCOLOR; ++dest) {
                draw.sourceBlend = source;
                draw.destBlend = dest;
                ExpectSameAsGeneral(draw);
            }
    }
}

TEST(D3DSpanKernelTest, EveryStageRoleWithEveryTextureFormatAndFilterMatchesTheGeneralLoop)
{
    struct Operation {
        uint32_t op, arg1, arg2;
    };
    const Operation colours[] = {{D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT},
                                 {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE},
                                 {D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTA_TEXTURE},
                                 {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT},
                                 {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT},
                                 {D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE}};
    const Operation alphas[] = {{D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT},
                                {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT},
                                {D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE},
                                {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE}};
    const DDrawFormat textures[] = {DDrawFormat::A8R8G8B8, DDrawFormat::X8R8G8B8, DDrawFormat::A4R4G4B4,
                                    DDrawFormat::R5G6B5,   DDrawFormat::A1R5G5B5, DDrawFormat::P8Texture};
    for (const DDrawFormat target : {DDrawFormat::X8R8G8B8, DDrawFormat::R5G6B5, DDrawFormat::X1R5G5B5})
        for (const Operation& colour : colours)
            for (const Operation& alpha : alphas)
                for (int texture = -1; texture < int(std::size(textures)); ++texture)
                    for (const bool linear : {false, true}) {
                        Draw draw;
                        draw.targetFormat = target;
                        draw.stage = {colour.op, colour.arg1, colour.arg2, alpha.op, alpha.arg1, alpha.arg2};
                        draw.textured = texture >= 0;
                        draw.textureFormat = texture >= 0 ? textures[texture] : DDrawFormat::A8R8G8B8;
                        draw.linearMagnify = linear;
                        draw.linearMinify = !linear;
                        ExpectSameAsGeneral(draw);
                    }
}

TEST(D3DSpanKernelTest, EveryAddressingWithOddTextureSizesAndACutViewportMatchesTheGeneralLoop)
{
    const uint32_t modes[] = {D3DTADDRESS_WRAP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER};
    for (const uint32_t u : modes)
        for (const uint32_t v : modes)
            for (const DDrawFormat texture : {DDrawFormat::A8R8G8B8, DDrawFormat::R5G6B5})
                for (const bool linear : {false, true}) {
                    Draw draw;
                    draw.textureFormat = texture;
                    draw.textureWidth = 13;
                    draw.textureHeight = 7;
                    draw.viewport = RECT{5, 3, 33, 26};
                    draw.addressU = u;
                    draw.addressV = v;
                    draw.linearMagnify = draw.linearMinify = linear;
                    ExpectSameAsGeneral(draw);
                }
}

// Turned quads under a flat colour take their coordinates from runs of the
// repeated sums: every angle here makes steps with full mantissas, the ranges
// cross zero and binade edges both ways, and the texture sizes reach both the
// shifted indices (powers of two) and the double products (other sizes).
TEST(D3DSpanKernelTest, TurnedFlatQuadsAtManyAnglesMatchTheGeneralLoop)
{
    struct Range {
        float u0, v0, u1, v1;
    };
    const Range ranges[] = {{0, 0, 1, 1}, {-0.7f, 0.3f, 0.4f, -1.2f}, {0.999f, 0.5f, 1.001f, 0.51f}, {3, -5, -2, 7}};
    std::vector<std::vector<Vertex>> scenes;
    for (const double angle : {0.5236, -0.5236, 0.01, 1.3, 2.9, -2.2})
        for (const Range& range : ranges)
            for (const bool tinted : {false, true})
                scenes.push_back(TurnedQuad(19.7, 14.6, 37, 25, angle, range.u0, range.v0, range.u1, range.v1,
                                            tinted ? kTint : kWhite));
    struct Size {
        uint32_t width, height;
    };
    for (const Size size : {Size{16, 16}, Size{32, 8}, Size{13, 7}, Size{64, 48}, Size{1, 1}})
        for (const DDrawFormat target : {DDrawFormat::X8R8G8B8, DDrawFormat::R5G6B5, DDrawFormat::R8G8B8})
            for (const DDrawFormat texture : {DDrawFormat::A8R8G8B8, DDrawFormat::A4R4G4B4})
                for (const bool linear : {false, true})
                    for (const bool blend : {false, true}) {
                        Draw draw;
                        draw.targetFormat = target;
                        draw.textureFormat = texture;
                        draw.textureWidth = size.width;
                        draw.textureHeight = size.height;
                        draw.linearMagnify = draw.linearMinify = linear;
                        draw.blend = blend;
                        draw.addressU = D3DTADDRESS_MIRROR;
                        ExpectSameAsGeneral(draw, true, scenes);
                    }
}

// Spans of hundreds of pixels: point spans cross the blocks their coordinates
// are written out in, long linear spans plan runs of sums, short ones do not.
TEST(D3DSpanKernelTest, LongAndShortTurnedSpansMatchTheGeneralLoop)
{
    std::vector<std::vector<Vertex>> scenes;
    for (const double angle : {0.03, -0.09, 3.1})
        for (const bool tinted : {false, true}) {
            scenes.push_back(TurnedQuad(160.3, 12.2, 290, 14, angle, -0.6f, 0.1f, 1.3f, 0.9f, tinted ? kTint : kWhite));
            scenes.push_back(TurnedQuad(150.4, 11.7, 240, 20, angle, 0, 0, 1, 1, tinted ? kTint : kWhite));
        }
    // Sprites of a few pixels a row, some partly off the target.
    for (int i = 0; i < 12; ++i)
        scenes.push_back(TurnedQuad(-3 + 27 * i, 3 + 2 * (i % 7), 9 + i % 5, 7 + i % 3, 0.5236 * (i + 1), 0, 0, 1, 1,
                                    i % 2 ? kTint : kWhite));
    // Upright quads whose pixel centres fall on texel edges: whether a chain
    // of rounded sums lands just below or on each edge picks the texel.
    for (const double width : {10.0, 30.0, 100.0, 300.0})
        for (const double left : {0.0, -0.5})
            scenes.push_back(TurnedQuad(left + width / 2, 12, width, 20, 0.0, 0, 0, 1, 1, kWhite));
    for (const DDrawFormat target : {DDrawFormat::X8R8G8B8, DDrawFormat::R5G6B5})
        for (const bool linear : {false, true})
            for (const uint32_t size : {32u, 13u, 20u, 60u}) {
                Draw draw;
                draw.targetFormat = target;
                draw.targetWidth = 320;
                draw.targetHeight = 24;
                draw.viewport = RECT{0, 0, 320, 24};
                draw.textureWidth = size;
                draw.textureHeight = size;
                draw.linearMagnify = draw.linearMinify = linear;
                draw.addressU = D3DTADDRESS_CLAMP;
                ExpectSameAsGeneral(draw, true, scenes);
            }
}

// Bilinear spans from 32-bit and palette textures, which may be filtered
// four pixels at a time: texels at the ends of their range under every
// fraction a turn reaches, runs of every length modulo four, with and without
// the texture's alpha, written straight and shaded; palette textures also as
// small as a pair of rows, whose first texels are read from the texture's
// first bytes.
TEST(D3DSpanKernelTest, BilinearTurnedSpansOf32BitAndPaletteTexturesMatchTheGeneralLoop)
{
    std::vector<std::vector<Vertex>> scenes;
    for (const double angle : {0.5236, -0.2, 1.9})
        for (const bool tinted : {false, true}) {
            scenes.push_back(TurnedQuad(160.3, 12.2, 300, 9, angle, 0.02f, 0.05f, 0.97f, 0.93f, tinted ? kTint : kWhite));
            for (int width = 5; width <= 12; ++width)
                scenes.push_back(TurnedQuad(20.0 * width - 90.0, 12.5, width, 14, angle, 0.1f, 0.2f, 0.9f, 0.7f,
                                            tinted ? kTint : kWhite));
            // Within the middle texels of a 2 x 2 texture throughout.
            scenes.push_back(TurnedQuad(200.5, 12.3, 60, 9, angle, 0.3f, 0.3f, 0.7f, 0.7f, tinted ? kTint : kWhite));
        }
    struct Texture {
        DDrawFormat format;
        uint32_t width, height;
    };
    for (const Texture texture : {Texture{DDrawFormat::A8R8G8B8, 37, 29}, Texture{DDrawFormat::X8R8G8B8, 37, 29},
                                  Texture{DDrawFormat::P8Texture, 37, 29}, Texture{DDrawFormat::P8Texture, 2, 2},
                                  Texture{DDrawFormat::P8Texture, 3, 2}})
        for (const bool extreme : {true, false})
            for (const bool blend : {false, true}) {
                Draw draw;
                draw.targetWidth = 320;
                draw.targetHeight = 24;
                draw.viewport = RECT{0, 0, 320, 24};
                draw.textureFormat = texture.format;
                draw.textureWidth = texture.width;
                draw.textureHeight = texture.height;
                draw.extremeTexels = extreme;
                draw.linearMagnify = draw.linearMinify = true;
                draw.blend = blend;
                ExpectSameAsGeneral(draw, true, scenes);
            }
}

// Small turned sprites, whose short point spans step their coordinates four
// rows side by side: random sizes, angles and sub-pixel places, coordinates
// inside the texture, reaching just past its edges (those rows go alone) and
// inside a part of it; and long spans whose pixel centres fall on texel
// edges, where a coordinate summed directly instead of by the chain would
// pick the other texel, so the direct sums must give way to the chain.
TEST(D3DSpanKernelTest, SmallTurnedSpritesAndLongSpansOnTexelEdgesMatchTheGeneralLoop)
{
    struct Range {
        float u0, v0, u1, v1;
    };
    const Range ranges[] = {{0, 0, 1, 1}, {-0.02f, -0.03f, 1.02f, 1.01f}, {0.25f, 0.5f, 0.75f, 0.625f}, {1, 1, 0, 0}};
    std::vector<std::vector<Vertex>> scenes;
    Noise noise{29};
    const auto uniform = [&](double low, double high) { return low + (high - low) * double(noise.Next() % 65536) / 65536.0; };
    for (int i = 0; i < 40; ++i) {
        const Range& range = ranges[size_t(i) % std::size(ranges)];
        scenes.push_back(TurnedQuad(uniform(-5, 125), uniform(-5, 45), uniform(1, 60), uniform(1, 40), uniform(-3.2, 3.2),
                                    range.u0, range.v0, range.u1, range.v1, i % 5 == 4 ? kTint : kWhite));
    }
    // Centres on texel edges: u W = W (i - left) / 300 is a whole number
    // every few pixels, the first of them some way into the span.
    for (const double left : {-13.0, -0.5})
        for (const double angle : {0.0, 0.002})
            scenes.push_back(TurnedQuad(left + 150, 20, 300, 30, angle, 0, 0, 1, 1, kWhite));
    struct Size {
        uint32_t width, height;
    };
    for (const Size size : {Size{32, 32}, Size{30, 11}, Size{1, 1}, Size{64, 48}})
        for (const DDrawFormat target : {DDrawFormat::X8R8G8B8, DDrawFormat::R5G6B5, DDrawFormat::R8G8B8})
            for (const bool blend : {false, true}) {
                Draw draw;
                draw.targetFormat = target;
                draw.targetWidth = 130;
                draw.targetHeight = 50;
                draw.viewport = RECT{0, 0, 130, 50};
                draw.textureWidth = size.width;
                draw.textureHeight = size.height;
                draw.blend = blend;
                draw.addressU = D3DTADDRESS_CLAMP;
                draw.addressV = D3DTADDRESS_MIRROR;
                ExpectSameAsGeneral(draw, true, scenes);
            }
}

TEST(D3DSpanKernelTest, NoStageDrawsTheDiffuseAsTheGeneralLoopDoes)
{
    Draw draw;
    draw.stage.colourOp = D3DTOP_DISABLE;
    ExpectSameAsGeneral(draw);
}

// Untextured quads of one colour, the fades and shades the game lays over
// whole screens: spans far longer than one block of the flat fill, at every
// alpha class (clear, opaque, between), turned and square, cut by a viewport
// that starts them unaligned.
TEST(D3DSpanKernelTest, UntexturedFlatColoursOverLongSpansMatchTheGeneralLoop)
{
    Noise noise{97};
    std::vector<std::vector<Vertex>> scenes;
    for (const uint32_t alpha : {0x00u, 0xFFu, 0x01u, 0x80u, 0xFEu}) {
        const uint32_t colour = (alpha << 24) | (noise.Next() & 0xFFFFFF);
        const uint32_t flat[4] = {colour, colour, colour, colour};
        scenes.push_back(TurnedQuad(150 - 0.5, 20 - 0.5, 300, 40, 0.0, 0, 0, 1, 1, flat));
        scenes.push_back(TurnedQuad(100.3 + noise.Next() % 97, 17.6, 130 + noise.Next() % 70, 9 + noise.Next() % 30,
                                    0.0, 0, 0, 1, 1, flat));
        scenes.push_back(TurnedQuad(150, 20, 280, 25, 0.02 * double(noise.Next() % 20), 0, 0, 1, 1, flat));
    }
    const auto sweep = [&](Draw draw) {
        draw.targetWidth = 300;
        draw.targetHeight = 40;
        draw.viewport = RECT{3, 1, 297, 39};
        for (const DDrawFormat target : kTargets) {
            draw.targetFormat = target;
            draw.blend = false;
            ExpectSameAsGeneral(draw, true, scenes);
            draw.blend = true;
            // The pairs with loops of their own, and one through the general blend.
            for (const auto& [source, dest] :
                 {std::pair{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, std::pair{D3DBLEND_SRCALPHA, D3DBLEND_ONE},
                  std::pair{D3DBLEND_ONE, D3DBLEND_ONE}, std::pair{D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
                  std::pair{D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR}}) {
                draw.sourceBlend = source;
                draw.destBlend = dest;
                ExpectSameAsGeneral(draw, true, scenes);
            }
        }
    };
    Draw draw;
    draw.textured = false; // the stage reads white where the texture would be
    sweep(draw);
    draw.textured = true;
    draw.stage = {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE};
    sweep(draw);
}

TEST(D3DSpanKernelTest, DrawsTheSpecialisedLoopsCannotShadeGoTheGeneralWay)
{
    Draw draw;
    draw.stage = {D3DTOP_DOTPRODUCT3, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE};
    ExpectSameAsGeneral(draw, false);
    draw.stage = {D3DTOP_MODULATE, D3DTA_TEXTURE | D3DTA_COMPLEMENT, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
                  D3DTA_DIFFUSE};
    ExpectSameAsGeneral(draw, false);
    draw.stage = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE};
    ExpectSameAsGeneral(draw, false);
}

// Every source alpha over every R5G6B5 value, and over every red-green pair
// of X8R8G8B8: a 256 x 256 target holding each once, under a texture whose
// column is its alpha; the viewport leaves out the first column so that rows
// start unaligned and end with a remainder.
TEST(D3DSpanKernelTest, EveryTargetValueUnderEverySourceAlphaMatchesTheGeneralLoop)
{
    constexpr uint32_t kSide = 256;
    std::vector<uint8_t> texels(size_t(kSide) * kSide * 4);
    for (uint32_t y = 0; y < kSide; ++y)
        for (uint32_t x = 0; x < kSide; ++x) {
            const uint32_t texel = (x << 24) | ((y * 77 + x) & 0xFF) << 16 | ((y * 13) & 0xFF) << 8 | (y ^ x);
            std::memcpy(&texels[(size_t(y) * kSide + x) * 4], &texel, 4);
        }
    std::array<D3DStageOps, D3DPixelPipeline::kStages> stages{};
    for (D3DStageOps& stage : stages)
        stage.colourOp = stage.alphaOp = D3DTOP_DISABLE;
    stages[0] = {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT};
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::vector<Vertex> quad = TurnedQuad(kSide / 2.0 - 0.5, kSide / 2.0 - 0.5, kSide, kSide, 0.0, 0, 0, 1, 1, white);
    for (const DDrawFormat format : {DDrawFormat::R5G6B5, DDrawFormat::X8R8G8B8}) {
        const uint32_t bytes = format == DDrawFormat::R5G6B5 ? 2 : 4;
        std::vector<uint8_t> before(size_t(kSide) * kSide * bytes);
        for (uint32_t value = 0; value < kSide * kSide; ++value) {
            // A shuffle, so that each texel meets a different target value.
            const uint32_t shuffled = (value * 40503u) & 0xFFFF;
            const uint32_t stored = bytes == 2 ? shuffled : (shuffled << 8) | ((value * 7) & 0xFF) | 0xA5000000u;
            std::memcpy(&before[size_t(value) * bytes], &stored, bytes);
        }
        for (const auto& [source, dest] :
             {std::pair{D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, std::pair{D3DBLEND_SRCALPHA, D3DBLEND_ONE},
              std::pair{D3DBLEND_ONE, D3DBLEND_ONE}, std::pair{D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
              std::pair{D3DBLEND_DESTCOLOR, D3DBLEND_ZERO}}) {
            SCOPED_TRACE(std::to_string(int(format)) + " " + std::to_string(source) + "/" + std::to_string(dest));
            D3DPixelPipeline pipeline;
            ASSERT_EQ(pipeline.Set(stages, 0, false, true, source, dest), DD_OK);
            std::vector<uint8_t> results[3] = {before, before, before};
            for (const int path : {0, 1, 2}) { // general, specialised, specialised on the baseline's vector code
                std::vector<std::optional<D3DTextureSampler>> samplers(1);
                samplers[0].emplace(texels.data(), int32_t(kSide * 4), kSide, kSide,
                                    D3DPixelLayout::FromFormat(MakePixelFormat(DDrawFormat::A8R8G8B8)));
                D3DRenderTarget target;
                target.pixels = results[path].data();
                target.pitch = int32_t(kSide * bytes);
                target.layout = D3DPixelLayout::FromFormat(MakePixelFormat(format));
                target.viewport = RECT{1, 0, int32_t(kSide), int32_t(kSide)};
                D3DPrimitiveDrawer drawer(target, pipeline, std::move(samplers), D3DCULL_NONE, path != 0, path == 1);
                drawer.Draw(D3DPT_TRIANGLESTRIP, kLayout, reinterpret_cast<const uint8_t*>(quad.data()), 4);
            }
            ASSERT_TRUE(results[0] != before);
            EXPECT_TRUE(results[1] == results[0]);
            EXPECT_TRUE(results[2] == results[0]);
        }
    }
}

// One stage that takes colour and alpha from the texture alone, and the blend; whether the pipeline took it.
bool SelectTheTexture(D3DPixelPipeline& pipeline, bool blend, uint32_t source, uint32_t dest)
{
    std::array<D3DStageOps, D3DPixelPipeline::kStages> stages{};
    for (D3DStageOps& stage : stages)
        stage.colourOp = stage.alphaOp = D3DTOP_DISABLE;
    stages[0] = {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT};
    return pipeline.Set(stages, 0, false, blend, source, dest) == DD_OK;
}

// A side x side texture of `format` drawn one texel per pixel into a 32-bit
// target of the same size, from column `left` on, by the specialised loops
// (AVX2 where `wide`); whether they took the draw.
bool DrawSquareOneToOne(const D3DPixelPipeline& pipeline, const uint8_t* texels, DDrawFormat format, uint32_t side,
                        int32_t left, bool wide, std::vector<uint32_t>& target)
{
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const std::vector<Vertex> quad = TurnedQuad(side / 2.0 - 0.5, side / 2.0 - 0.5, side, side, 0.0, 0, 0, 1, 1, white);
    const DDPIXELFORMAT textureFormat = MakePixelFormat(format);
    std::vector<std::optional<D3DTextureSampler>> samplers(1);
    samplers[0].emplace(texels, int32_t(side * BytesPerPixel(textureFormat)), side, side,
                        D3DPixelLayout::FromFormat(textureFormat));
    D3DRenderTarget renderTarget;
    renderTarget.pixels = reinterpret_cast<uint8_t*>(target.data());
    renderTarget.pitch = int32_t(side * 4);
    renderTarget.layout = D3DPixelLayout::FromFormat(MakePixelFormat(DDrawFormat::X8R8G8B8));
    renderTarget.viewport = RECT{left, 0, int32_t(side), int32_t(side)};
    D3DPrimitiveDrawer drawer(renderTarget, pipeline, std::move(samplers), D3DCULL_NONE, true, wide);
    drawer.Draw(D3DPT_TRIANGLESTRIP, kLayout, reinterpret_cast<const uint8_t*>(quad.data()), 4);
    return drawer.Specialised();
}

// An R5G6B5 texture holding every word once, drawn one texel per pixel into
// a 32-bit target: each pixel is its word with every field widened by
// repeating its top bits. The viewport leaves out the first column, so that
// rows start between groups of eight.
TEST(D3DSpanKernelTest, EveryR5G6B5TexelDrawnOneToOneWidensByRepeatingItsTopBits)
{
    constexpr uint32_t kSide = 256;
    std::vector<uint16_t> words(size_t(kSide) * kSide);
    for (uint32_t value = 0; value < kSide * kSide; ++value)
        words[value] = static_cast<uint16_t>((value * 40503u) & 0xFFFF);
    D3DPixelPipeline pipeline;
    ASSERT_TRUE(SelectTheTexture(pipeline, false, D3DBLEND_ONE, D3DBLEND_ZERO));
    const auto widen = [](uint32_t field, uint32_t bits) {
        return ((field << (8 - bits)) | (field >> (2 * bits - 8))) & 0xFF;
    };
    for (const bool wide : {true, false}) {
        std::vector<uint32_t> target(size_t(kSide) * kSide, 0x5A5A5A5Au);
        ASSERT_TRUE(DrawSquareOneToOne(pipeline, reinterpret_cast<const uint8_t*>(words.data()), DDrawFormat::R5G6B5,
                                       kSide, 1, wide, target));
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x) {
                const uint32_t word = words[size_t(y) * kSide + x];
                const uint32_t expected = x == 0 ? 0x5A5A5A5Au
                                                 : (widen(word >> 11, 5) << 16) | (widen((word >> 5) & 0x3F, 6) << 8) |
                                                       widen(word & 0x1F, 5);
                const uint32_t got = target[size_t(y) * kSide + x];
                if (got != expected)
                    FAIL() << "pixel (" << x << ", " << y << ") word " << std::hex << word << " wide " << wide << ": "
                           << got << " instead of " << expected;
            }
    }
}

// The usual blend pair into a 32-bit target, for every (source, target,
// alpha) byte triple: a 1:1 texel run per alpha, where red and green meet
// every pair of values, against (s a + d (255 - a) + 127) / 255.
TEST(D3DSpanKernelTest, TheUsualBlendGivesTheFormulaForEveryByteTriple)
{
    constexpr uint32_t kSide = 256;
    D3DPixelPipeline pipeline;
    ASSERT_TRUE(SelectTheTexture(pipeline, true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA));
    const auto blend = [](uint32_t s, uint32_t d, uint32_t a) { return (s * a + d * (255 - a) + 127) / 255; };
    std::vector<uint32_t> texels(size_t(kSide) * kSide);
    std::vector<uint32_t> target(texels.size());
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x)
                texels[size_t(y) * kSide + x] = (alpha << 24) | (x << 16) | (y << 8) | (x ^ y);
        for (const bool wide : {true, false}) {
            for (uint32_t y = 0; y < kSide; ++y)
                for (uint32_t x = 0; x < kSide; ++x)
                    target[size_t(y) * kSide + x] = 0xA5000000u | (y << 16) | (x << 8) | ((x + y) & 0xFF);
            DrawSquareOneToOne(pipeline, reinterpret_cast<const uint8_t*>(texels.data()), DDrawFormat::A8R8G8B8, kSide,
                               0, wide, target);
            for (uint32_t y = 0; y < kSide; ++y)
                for (uint32_t x = 0; x < kSide; ++x) {
                    const uint32_t expected =
                        (blend(x, y, alpha) << 16) | (blend(y, x, alpha) << 8) | blend(x ^ y, (x + y) & 0xFF, alpha);
                    const uint32_t got = target[size_t(y) * kSide + x];
                    if (got != expected)
                        FAIL() << "alpha " << alpha << " pixel (" << x << ", " << y << ") wide " << wide << ": " << std::hex
                               << got << " instead of " << expected;
                }
        }
    }
}

// Small triangles with corners on pixel centres and texture coordinates of 0
// and 1 there: spans begin and end on the triangle's edges, where a chain of
// sums lands on, just before or just past a texture edge, or crosses one, so the check that
// a row's texels stay inside must be exact. Wrap and border addressing make a
// texel read from the wrong side show.
TEST(D3DSpanKernelTest, SmallTrianglesWithCornersOnPixelCentresAndTextureEdgesMatchTheGeneralLoop)
{
    Noise noise{41};
    const auto pick = [&](int32_t low, int32_t high) { return low + int32_t(noise.Next() % uint32_t(high - low + 1)); };
    const float coordinates[] = {0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 1.0f / 3.0f, -0.0f, -0.25f, 1.25f};
    std::vector<std::vector<Vertex>> scenes;
    while (scenes.size() < 60) {
        const double half = scenes.size() % 3 == 0 ? 0.5 : 0.0; // corners on pixel edges as well as centres
        const int32_t x = pick(0, 100);
        const int32_t y = pick(0, 30);
        std::vector<Vertex> triangle;
        for (int k = 0; k < 3; ++k) {
            const float u = coordinates[noise.Next() % std::size(coordinates)];
            const float v = coordinates[noise.Next() % std::size(coordinates)];
            triangle.push_back({float(x + pick(0, 30) + half), float(y + pick(0, 20) + half), 0, 1, 0xFFFFFFFFu, 0, u, v});
        }
        // An area of 60 or more leaves room for a circle of radius 1 inside
        // a triangle this small, so some pixel centre is covered.
        const double cross = (triangle[1].x - triangle[0].x) * (triangle[2].y - triangle[0].y) -
                             (triangle[2].x - triangle[0].x) * (triangle[1].y - triangle[0].y);
        if (std::fabs(cross) >= 120.0)
            scenes.push_back(triangle);
    }
    struct Size {
        uint32_t width, height;
    };
    for (const Size size : {Size{32, 32}, Size{13, 7}})
        for (const uint32_t address : {D3DTADDRESS_WRAP, D3DTADDRESS_BORDER, D3DTADDRESS_MIRROR})
            for (const DDrawFormat target : {DDrawFormat::X8R8G8B8, DDrawFormat::R5G6B5})
                for (const bool blend : {false, true})
                    ExpectSameAsGeneral(Draw{.targetFormat = target,
                                             .targetWidth = 140,
                                             .targetHeight = 56,
                                             .viewport = RECT{0, 0, 140, 56},
                                             .textureWidth = size.width,
                                             .textureHeight = size.height,
                                             .addressU = address,
                                             .addressV = address,
                                             .blend = blend},
                                        true, scenes);
}

void BlendedRunsGiveTheFormula(uint32_t destFactor, uint32_t (*formula)(uint32_t s, uint32_t a, uint32_t d))
{
    constexpr uint32_t kTargetWidth = 96;
    constexpr uint32_t kRows = 3;
    // The texture as it is, alpha included, then blended.
    std::array<D3DStageOps, D3DPixelPipeline::kStages> stages;
    stages.fill({D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT});
    stages[0].colourOp = stages[0].alphaOp = D3DTOP_SELECTARG1;
    D3DPixelPipeline pipeline;
    ASSERT_EQ(pipeline.Set(stages, 0, false, true, D3DBLEND_SRCALPHA, destFactor), DD_OK);
    const uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    Noise noise{53};
    for (uint32_t length = 1; length <= 80; ++length)
        for (uint32_t place = 0; place < 8; ++place)
            for (const auto& [wide, clearAlpha] : {std::pair{true, false}, std::pair{false, false},
                                                   std::pair{true, true}, std::pair{false, true}}) {
                // Runs of opaque texels, of transparent ones and of mixed alphas, so
                // that whole groups of either kind and groups of both occur.
                std::vector<uint32_t> texels(length);
                for (uint32_t i = 0; i < length; ++i) {
                    const uint32_t kind = (i / 8 + length + place) % 4;
                    const uint32_t alpha = kind == 0 ? 255 : kind == 1 ? 0 : noise.Next() & 0xFF;
                    texels[i] = (alpha << 24) | (noise.Next() & 0xFFFFFF);
                }
                std::vector<uint32_t> before(size_t(kTargetWidth) * kRows);
                for (uint32_t& word : before)
                    word = noise.Next() & (clearAlpha ? 0xFFFFFFu : ~0u);
                std::vector<uint32_t> target = before;
                std::vector<std::optional<D3DTextureSampler>> samplers(1);
                samplers[0].emplace(reinterpret_cast<const uint8_t*>(texels.data()), int32_t(length * 4), length, 1,
                                    D3DPixelLayout::FromFormat(MakePixelFormat(DDrawFormat::A8R8G8B8)));
                const D3DRenderTarget renderTarget{
                    .pixels = reinterpret_cast<uint8_t*>(target.data()),
                    .pitch = int32_t(kTargetWidth * 4),
                    .layout = D3DPixelLayout::FromFormat(MakePixelFormat(DDrawFormat::X8R8G8B8)),
                    .viewport = RECT{0, 0, int32_t(kTargetWidth), int32_t(kRows)}};
                // One row: pixels place .. place + length - 1 of row 1, texel i at pixel place + i.
                std::vector<Vertex> quad = TurnedQuad(place + length / 2.0 - 0.5, 1.0, length, 1, 0.0, 0, 0, 1, 1, white);
                D3DPrimitiveDrawer drawer(renderTarget, pipeline, std::move(samplers), D3DCULL_NONE, true, wide);
                drawer.Draw(D3DPT_TRIANGLESTRIP, kLayout, reinterpret_cast<const uint8_t*>(quad.data()), 4);
                for (uint32_t at = 0; at < before.size(); ++at) {
                    const uint32_t x = at % kTargetWidth;
                    uint32_t expected = before[at];
                    if (at / kTargetWidth == 1 && x >= place && x < place + length) {
                        const uint32_t s = texels[x - place];
                        const uint32_t a = s >> 24;
                        expected = 0;
                        for (int shift = 0; shift < 24; shift += 8) {
                            const uint32_t channel = formula((s >> shift) & 0xFF, a, (before[at] >> shift) & 0xFF);
                            expected |= channel << shift;
                        }
                    }
                    if (target[at] != expected)
                        FAIL() << "blend " << destFactor << " length " << length << " place " << place << " wide " << wide << " clear alpha "
                               << clearAlpha << " word " << at
                               << ": " << std::hex << target[at] << " instead of " << expected;
                }
            }
}

// The usual blend pair and the additive pair into a 32-bit target over runs
// of every length from 1 to past 64 pixels, starting at every place within
// 32 bytes: short runs are written through masks, longer ones in groups of
// eight that overlap at their ends, and long ones realign. Against each
// pair's formula per channel, with texels fully transparent, opaque and in
// between, over targets whose alpha bytes are noise and over targets whose
// alpha bytes are 0 already (where a transparent group needs no store, but
// one over noise must clear them); no byte beside the run may change.
TEST(D3DSpanKernelTest, BlendedRunsOfEveryLengthAndPlaceGiveTheFormulaAndTouchNothingElse)
{
    struct Pair {
        uint32_t destFactor;
        uint32_t (*channel)(uint32_t s, uint32_t a, uint32_t d);
    };
    const Pair pairs[] = {
        // (s a + d (255 - a) + 127) / 255
        {D3DBLEND_INVSRCALPHA, [](uint32_t s, uint32_t a, uint32_t d) { return (s * a + d * (255 - a) + 127) / 255; }},
        // min(255, (s a + d 255 + 127) / 255)
        {D3DBLEND_ONE,
         [](uint32_t s, uint32_t a, uint32_t d) { return std::min<uint32_t>(255, (s * a + d * 255 + 127) / 255); }},
    };
    for (const Pair& pair : pairs)
        BlendedRunsGiveTheFormula(pair.destFactor, pair.channel);
}

} // namespace
