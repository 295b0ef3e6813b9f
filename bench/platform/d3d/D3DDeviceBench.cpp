// The Direct3D stand-in's device on 1024 x 768 targets in X8R8G8B8 and
// R5G6B5, in pixels per second: a full-screen textured quad blended over the
// target at 1:1 and turned by 30 degrees, with point and bilinear sampling,
// against pixman's affine OVER into the same format; 2,000 blended 32 x 32
// quads turned by 30 degrees against SDL's software renderer; and a frame
// like the game's in 3D, in milliseconds. After timing, each drawing row
// draws its frame once more through the device's fast span loops and once
// through its general loop and compares the targets, so a fast path that
// returns early or draws wrong cannot pass for fast.
#include "bench/graphics/rasterizer/RasterizerBench.h"
#include "platform/d3d/D3DConstants.h"
#include "platform/d3d/D3DInterfaces.h"
#include "platform/d3d/D3DRasterizer.h"
#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawEntryPoints.h"
#include "platform/ddraw/DDrawPixelFormat.h"
#include "platform/ddraw/DDrawRuntime.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Platform;
using Tandry::RasterBench::LoopTimer;
using Tandry::RasterBench::ReferenceRate;

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
// This angle is used for every turned case in the file.
constexpr double kTurn = 30.0 * 3.14159265358979323846 / 180.0;

// The field order must follow kFormat's order: pre-transformed position with reciprocal w,
// diffuse, specular, then one (u, v). DrawPrimitive reads the vertex array in that layout.
struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
constexpr uint32_t kFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;

// A texture of translucent and opaque texels, the same for every reference.
std::vector<uint32_t> TexturePixels(uint32_t width, uint32_t height)
{
    // In each 8 x 8 block where (x/8 + y/8) % 3 == 0, alpha is 0x80; elsewhere it is opaque. For
    // example, texel (8, 0) is in block sum 1, so it is opaque, with red 40, green 0 and blue 8 ^
    // 0 = 8, which gives 0xFF280008.
    std::vector<uint32_t> pixels(size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[size_t{y} * width + x] =
                (((x / 8 + y / 8) % 3 == 0) ? 0x80000000u : 0xFF000000u) | ((x * 5) & 0xFF) << 16 |
                ((y * 3) & 0xFF) << 8 | ((x ^ y) & 0xFF);
    return pixels;
}

// The corners of a w x h rectangle turned by `angle` about (cx, cy), as a strip.
std::vector<Vertex> TurnedQuad(double cx, double cy, double w, double h, double angle, uint32_t colour = 0xFFFFFFFF)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Each row is a corner's offset from the centre and its (u, v). The order is top-left,
    // bottom-left, top-right, bottom-right, so as a strip the two triangles share the 1-2
    // diagonal.
    const double corners[4][4] = {{-w / 2, -h / 2, 0, 0}, {-w / 2, h / 2, 0, 1}, {w / 2, -h / 2, 1, 0},
                                  {w / 2, h / 2, 1, 1}};
    std::vector<Vertex> quad;
    for (const auto& k : corners)
        quad.push_back({float(cx + k[0] * c - k[1] * s - 0.5), float(cy + k[0] * s + k[1] * c - 0.5), 0, 1, colour, 0,
                        float(k[2]), float(k[3])});
    return quad;
}

// A DirectDraw object, a target, a device and textures, with the states of the display's normal mode.
struct Device {
    IDirectDraw7* dd = nullptr;
    IDirect3D7* d3d = nullptr;
    IDirectDrawSurface7* target = nullptr;
    IDirect3DDevice7* device = nullptr;
    std::vector<IDirectDrawSurface7*> textures;

    // The steps run in this order: runtime settings, the DirectDraw object, the Direct3D
    // interface, a target with the 3D-device cap, the device, then states. The states blend src *
    // a + dst * (1 - a), cull nothing so strip triangles of either winding draw, multiply texel
    // alpha by diffuse alpha, and clamp texture addresses.
    explicit Device(DDrawFormat format)
    {
        DDrawSettings settings;
        settings.fillByte = 0;
        settings.logCalls = false;
        DDrawRuntime::Get().SetSettings(settings);
        DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr);
        dd->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&d3d));
        DDSURFACEDESC2 desc = Desc(kWidth, kHeight, format, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
        dd->CreateSurface(&desc, &target, nullptr);
        d3d->CreateDevice(IID_IDirect3DHALDevice, target, &device);
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
    }
    ~Device()
    {
        // Objects are released in the reverse order of their creation, with the textures that
        // Texture recorded going first.
        for (IDirectDrawSurface7* texture : textures)
            texture->Release();
        device->Release();
        target->Release();
        d3d->Release();
        dd->Release();
        DDrawRuntime::Get().Reset();
    }
    static DDSURFACEDESC2 Desc(uint32_t width, uint32_t height, DDrawFormat format, uint32_t caps)
    {
        DDSURFACEDESC2 desc;
        desc.dwSize = sizeof(desc);
        // dwFlags names which of the description's fields the surface creation should read.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = width;
        desc.dwHeight = height;
        desc.ddpfPixelFormat = MakePixelFormat(format);
        desc.ddsCaps.dwCaps = caps;
        return desc;
    }
    IDirectDrawSurface7* Texture(uint32_t width, uint32_t height)
    {
        // The default texture uses TexturePixels, the same texels the pixman and SDL references
        // draw.
        return Texture(width, height, DDrawFormat::A8R8G8B8, TexturePixels(width, height), 4);
    }
    // A texture of `format` holding `pixels`, `bytes` of each word per texel.
    IDirectDrawSurface7* Texture(uint32_t width, uint32_t height, DDrawFormat format,
                                 const std::vector<uint32_t>& pixels, uint32_t bytes)
    {
        DDSURFACEDESC2 desc = Desc(width, height, format, DDSCAPS_TEXTURE);
        IDirectDrawSurface7* texture = nullptr;
        dd->CreateSurface(&desc, &texture, nullptr);
        DDSURFACEDESC2 locked;
        locked.dwSize = sizeof(locked);
        // The copy goes texel by texel and steps lPitch per row, since locked rows may be padded.
        // It copies the first `bytes` bytes of each word, which on a little-endian machine are its
        // low bytes; for a P8 texture, that is the index.
        texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.lpSurface) + size_t{y} * locked.lPitch + x * bytes,
                            &pixels[size_t{y} * width + x], bytes);
        texture->Unlock(nullptr);
        // The Device keeps each texture so that its destructor releases it.
        textures.push_back(texture);
        return texture;
    }
    void Linear(bool linear)
    {
        // Magnification and minification are switched together, so a turned or scaled quad samples
        // one way throughout.
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, linear ? D3DTFG_LINEAR : D3DTFG_POINT);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, linear ? D3DTFN_LINEAR : D3DTFN_POINT);
    }
    void Draw(uint32_t type, std::vector<Vertex>& vertices)
    {
        device->DrawPrimitive(type, kFormat, vertices.data(), static_cast<uint32_t>(vertices.size()), D3DDP_WAIT);
    }
    // The benchmark's loop: the vertices drawn once per iteration inside one
    // scene, reported as `units` per iteration against a reference rate.
    void TimeScene(benchmark::State& state, uint32_t type, std::vector<Vertex>& vertices, double units,
                   const char* name, double referenceRate)
    {
        // One scene wraps the whole loop, and each iteration draws the same vertices over the
        // result of the one before.
        device->BeginScene();
        LoopTimer timer;
        for (auto _ : state) {
            Draw(type, vertices);
            DDrawRuntime::Get().ClearCallLog();
        }
        device->EndScene();
        timer.ReportRatio(state, units, name, referenceRate);
    }
    // The target's rows, without the padding after them.
    std::vector<uint8_t> TargetBytes()
    {
        DDSURFACEDESC2 locked;
        locked.dwSize = sizeof(locked);
        target->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
        // Row bytes are kWidth times bytes per pixel: 4,096 for X8R8G8B8 and 2,048 for R5G6B5.
        // Copying only these bytes drops any pitch padding, so two targets compare byte for byte.
        const size_t row = size_t{kWidth} * (locked.ddpfPixelFormat.dwRGBBitCount / 8);
        std::vector<uint8_t> bytes(row * kHeight);
        for (uint32_t y = 0; y < kHeight; ++y)
            std::memcpy(&bytes[y * row], static_cast<uint8_t*>(locked.lpSurface) + size_t{y} * locked.lPitch, row);
        target->Unlock(nullptr);
        return bytes;
    }
    // Clears the target to a grey that every blend changes, then runs `draw`
    // through the fast span loops or through the general loop alone.
    std::vector<uint8_t> DrawnBy(bool specialised, const std::function<void()>& draw)
    {
        // `draw` must open its own scene, as every caller's lambda does. The clear is a separate
        // scene run before it.
        DDrawSettings settings = DDrawRuntime::Get().GetSettings();
        settings.specialisedSpans = specialised;
        DDrawRuntime::Get().SetSettings(settings);
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF406080, 1.0f, 0);
        device->EndScene();
        draw();
        // Fast spans are switched back on afterwards, so later timing and drawing use the fast
        // loops again.
        settings.specialisedSpans = true;
        DDrawRuntime::Get().SetSettings(settings);
        DDrawRuntime::Get().ClearCallLog();
        return TargetBytes();
    }
    // The row fails unless `draw` leaves the same target both ways.
    void Check(benchmark::State& state, const std::function<void()>& draw)
    {
        // Each DrawnBy clears the target first, so the fast run's pixels cannot carry into the
        // general run.
        if (DrawnBy(true, draw) != DrawnBy(false, draw))
            state.SkipWithError("the fast span loops drew other pixels than the general loop");
    }
    // Pixels an opaque draw of the strip covers.
    int64_t Covered(std::vector<Vertex> quad)
    {
        device->BeginScene();
        // After clearing to 0, an untextured, unblended white draw makes every covered pixel's
        // first byte 0xFF in both formats, and leaves uncovered pixels at 0.
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        device->SetTexture(0, nullptr);
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
        for (Vertex& v : quad)
            v.diffuse = 0xFFFFFFFF;
        Draw(D3DPT_TRIANGLESTRIP, quad);
        device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        device->EndScene();
        DDSURFACEDESC2 locked;
        locked.dwSize = sizeof(locked);
        target->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr);
        int64_t covered = 0;
        const uint32_t bytes = locked.ddpfPixelFormat.dwRGBBitCount / 8;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x)
                covered += static_cast<uint8_t*>(locked.lpSurface)[size_t{y} * locked.lPitch + x * bytes] != 0;
        target->Unlock(nullptr);
        return covered;
    }
};

// pixman's affine OVER of the same texture, turned about the screen's centre.
std::function<void()> PixmanOver(DDrawFormat format, double angle, bool bilinear, std::vector<uint8_t>& screen)
{
    // 565 maps to r5g6b5 at 2 bytes per pixel; every other format maps to x8r8g8b8 at 4 bytes.
    const pixman_format_code_t code = format == DDrawFormat::R5G6B5 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
    const int bytes = format == DDrawFormat::R5G6B5 ? 2 : 4;
    // The caller's vector is the pixel memory of the destination image, so it must outlive the
    // returned function.
    screen.assign(size_t{kWidth} * kHeight * bytes, 0x40);
    auto texels = std::make_shared<std::vector<uint32_t>>(TexturePixels(kWidth, kHeight));
    std::shared_ptr<pixman_image_t> source(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, texels->data(), kWidth * 4), pixman_image_unref);
    std::shared_ptr<pixman_image_t> dest(pixman_image_create_bits(code, kWidth, kHeight,
                                                                  reinterpret_cast<uint32_t*>(screen.data()),
                                                                  int(kWidth) * bytes),
                                         pixman_image_unref);
    // Destination to source: turn back about the centre.
    pixman_transform_t transform;
    // The matrix maps each destination point p to R(-angle)(p - c) + c. The centre (512, 384) maps
    // to itself.
    pixman_transform_init_identity(&transform);
    pixman_transform_translate(&transform, nullptr, pixman_double_to_fixed(-double(kWidth) / 2),
                               pixman_double_to_fixed(-double(kHeight) / 2));
    pixman_transform_rotate(&transform, nullptr, pixman_double_to_fixed(std::cos(-angle)),
                            pixman_double_to_fixed(std::sin(-angle)));
    pixman_transform_translate(&transform, nullptr, pixman_double_to_fixed(double(kWidth) / 2),
                               pixman_double_to_fixed(double(kHeight) / 2));
    pixman_image_set_transform(source.get(), &transform);
    pixman_image_set_filter(source.get(), bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Capturing texels keeps the buffer that the source image reads from alive for as long as the
    // draw exists.
    return [source, dest, texels] {
        (void)texels; // kept alive for the source image
        pixman_image_composite32(PIXMAN_OP_OVER, source.get(), nullptr, dest.get(), 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    };
}

void BM_D3DFullScreenQuad(benchmark::State& state)
{
    // The arguments are the format (565 or 8888), turned and linear. ArgsProduct makes 8 rows.
    const DDrawFormat format = state.range(0) == 565 ? DDrawFormat::R5G6B5 : DDrawFormat::X8R8G8B8;
    const double angle = state.range(1) != 0 ? kTurn : 0.0;
    const bool linear = state.range(2) != 0;
    Device device(format);
    std::vector<Vertex> quad = TurnedQuad(kWidth / 2.0, kHeight / 2.0, kWidth, kHeight, angle);
    // Covered runs before the texture is bound, because it leaves the device without a texture.
    const double pixels = double(device.Covered(quad));
    std::vector<uint8_t> screen;
    const double pixman =
        ReferenceRate("pixman/over/" + std::to_string(state.range(0)) + "/" + std::to_string(state.range(1)) + "/" +
                          std::to_string(state.range(2)),
                      PixmanOver(format, angle, linear, screen), pixels);
    IDirectDrawSurface7* texture = device.Texture(kWidth, kHeight);
    device.Linear(linear);
    device.device->SetTexture(0, texture);
    device.TimeScene(state, D3DPT_TRIANGLESTRIP, quad, pixels, "vs_pixman", pixman);
    // The counter is pixels x iterations / 1e6, and kIsRate divides it by the elapsed seconds.
    state.counters["Mpixel/s"] =
        benchmark::Counter(pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    // The lambda opens its own scene because DrawnBy does not open one around `draw`.
    device.Check(state, [&] {
        device.device->BeginScene();
        device.Draw(D3DPT_TRIANGLESTRIP, quad);
        device.device->EndScene();
    });
}
BENCHMARK(BM_D3DFullScreenQuad)
    ->ArgNames({"format", "turned", "linear"})
    ->ArgsProduct({{8888, 565}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

constexpr int kSprites = 2000;

// Each turned 32 x 32 quad becomes a list of 6 vertices (0,1,2, 2,1,3), the strip's two triangles.
// This gives 4,000 triangles in all. For example, sprite 30 is centred at (20 + 1110 % 980, 20 +
// 1590 % 720) = (150, 170).
std::vector<Vertex> SpriteTriangles()
{
    std::vector<Vertex> list;
    for (int i = 0; i < kSprites; ++i) {
        const std::vector<Vertex> q =
            TurnedQuad(20 + (i * 37) % 980, 20 + (i * 53) % 720, 32, 32, kTurn, 0xFFFFFFFF);
        for (int k : {0, 1, 2, 2, 1, 3})
            list.push_back(q[size_t(k)]);
    }
    return list;
}

std::function<void()> SdlSprites(std::vector<uint8_t>& screen)
{
    // SDL's software renderer draws into the caller's ARGB8888 buffer, which starts as 0x40 bytes.
    screen.assign(size_t{kWidth} * kHeight * 4, 0x40);
    std::shared_ptr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(screen.data(), kWidth, kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    std::shared_ptr<SDL_Renderer> renderer(SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
    auto texels = std::make_shared<std::vector<uint32_t>>(TexturePixels(32, 32));
    std::shared_ptr<SDL_Surface> image(
        SDL_CreateRGBSurfaceWithFormatFrom(texels->data(), 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    std::shared_ptr<SDL_Texture> texture(SDL_CreateTextureFromSurface(renderer.get(), image.get()),
                                         SDL_DestroyTexture);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    auto vertices = std::make_shared<std::vector<SDL_Vertex>>();
    for (const Vertex& v : SpriteTriangles())
        vertices->push_back({{v.x + 0.5f, v.y + 0.5f}, {255, 255, 255, 255}, {v.u, v.v}});
    return [surface, renderer, texels, image, texture, vertices] {
        (void)surface, (void)texels, (void)image; // kept alive for the renderer and the texture
        SDL_RenderGeometry(renderer.get(), texture.get(), vertices->data(), static_cast<int>(vertices->size()), nullptr,
                           0);
        // Flushing makes the batched geometry draw inside each timed call.
        SDL_RenderFlush(renderer.get());
    };
}

void BM_D3DSprites(benchmark::State& state)
{
    Device device(DDrawFormat::X8R8G8B8);
    std::vector<uint8_t> screen;
    // Both rates count triangles, two per sprite, for 4,000 in all.
    const double triangles = 2.0 * kSprites;
    const double sdl = ReferenceRate("sdl/sprites", SdlSprites(screen), triangles);
    IDirectDrawSurface7* texture = device.Texture(32, 32);
    device.device->SetTexture(0, texture);
    std::vector<Vertex> list = SpriteTriangles();
    device.TimeScene(state, D3DPT_TRIANGLELIST, list, triangles, "vs_sdl", sdl);
    state.counters["Mtriangles/s"] =
        benchmark::Counter(triangles * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    device.Check(state, [&] {
        device.device->BeginScene();
        device.Draw(D3DPT_TRIANGLELIST, list);
        device.device->EndScene();
    });
}
BENCHMARK(BM_D3DSprites)->Unit(benchmark::kMillisecond);

// The sprites of BM_D3DSprites from a 32 x 32 texture of 8-bit indices into a
// palette with alpha, as the menu's particle effects draw, point-sampled and
// bilinear, beside the same texels in an A8R8G8B8 texture timed just before
// (speed_vs_argb, 1 where a palette texture costs what its texels as 32-bit
// words cost). Both must give the same pixels.
void BM_D3DPaletteSprites(benchmark::State& state)
{
    const bool linear = state.range(0) != 0;
    Device device(DDrawFormat::X8R8G8B8);
    device.Linear(linear);
    std::vector<uint32_t> indices(32 * 32);
    std::vector<uint32_t> words(indices.size());
    PALETTEENTRY entries[256];
    for (uint32_t i = 0; i < 256; ++i)
        entries[i] = {uint8_t(i * 5), uint8_t(i * 3), uint8_t(255 - i), uint8_t(i % 3 == 0 ? 0x80 : 0xFF)};
    for (uint32_t y = 0; y < 32; ++y)
        for (uint32_t x = 0; x < 32; ++x) {
            // For example, the texel at (1, 1) takes index 7 + 13 = 20.
            const uint32_t index = (x * 7 + y * 13) & 0xFF;
            const PALETTEENTRY& entry = entries[index];
            indices[y * 32 + x] = index;
            words[y * 32 + x] = uint32_t{entry.peFlags} << 24 | uint32_t{entry.peRed} << 16 |
                                uint32_t{entry.peGreen} << 8 | entry.peBlue;
        }
    IDirectDrawPalette* palette = nullptr;
    device.dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries, &palette, nullptr);
    // With one byte per texel, only the low byte of each index word is copied.
    IDirectDrawSurface7* indexed = device.Texture(32, 32, DDrawFormat::P8, indices, 1);
    indexed->SetPalette(palette);
    palette->Release();
    IDirectDrawSurface7* argb = device.Texture(32, 32, DDrawFormat::A8R8G8B8, words, 4);
    std::vector<Vertex> list = SpriteTriangles();
    const double triangles = 2.0 * kSprites;
    // Each call binds its texture and wraps a full scene, so each reference repetition draws one
    // whole frame of sprites.
    const auto drawFrom = [&](IDirectDrawSurface7* texture) {
        device.device->SetTexture(0, texture);
        device.device->BeginScene();
        device.Draw(D3DPT_TRIANGLELIST, list);
        device.device->EndScene();
        DDrawRuntime::Get().ClearCallLog();
    };
    const double argbRate = ReferenceRate("d3d/argb-sprites", [&] { drawFrom(argb); }, triangles);
    device.device->SetTexture(0, indexed);
    // The indexed texture stays bound for timing. The rate is compared with the A8R8G8B8 rate
    // measured just before on the same device.
    device.TimeScene(state, D3DPT_TRIANGLELIST, list, triangles, "speed_vs_argb", argbRate);
    device.Check(state, [&] { drawFrom(indexed); });
    // Both runs use the fast loops and clear to the same grey, so any difference comes from the
    // texture format alone.
    if (device.DrawnBy(true, [&] { drawFrom(indexed); }) != device.DrawnBy(true, [&] { drawFrom(argb); }))
        state.SkipWithError("the palette texture drew other pixels than its texels as 32-bit words");
}
BENCHMARK(BM_D3DPaletteSprites)->ArgName("linear")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_D3DGameFrame(benchmark::State& state)
{
    // A frame is drawn in this order: an opaque background with blending off, 100 blended 64 x 64
    // sprites, 500 glyph quads from a 128 x 128 texture, and 20 untextured fills. There is no
    // reference here, only the time per frame.
    Device device(state.range(0) == 565 ? DDrawFormat::R5G6B5 : DDrawFormat::X8R8G8B8);
    IDirectDrawSurface7* background = device.Texture(1024, 768);
    IDirectDrawSurface7* sprite = device.Texture(64, 64);
    IDirectDrawSurface7* glyphs = device.Texture(128, 128);
    std::vector<Vertex> full = TurnedQuad(kWidth / 2.0, kHeight / 2.0, kWidth, kHeight, 0.0);
    std::vector<std::vector<Vertex>> sprites;
    for (int i = 0; i < 100; ++i)
        sprites.push_back(TurnedQuad(40 + (i * 97) % 940, 40 + (i * 61) % 690, 64, 64, 0.0, 0xFFFFFFFF));
    std::vector<Vertex> text;
    for (int i = 0; i < 500; ++i) {
        // The glyphs are 8 x 12 pixel cells, 100 per row and 14 pixels apart over 5 rows.
        std::vector<Vertex> q = TurnedQuad(10 + (i % 100) * 10, 100 + (i / 100) * 14, 8, 12, 0.0, 0xFFFFFFFF);
        for (Vertex& v : q) {
            // The UVs select an 8 x 12 cell at column i % 16 and row (i / 16) % 10. For i = 37
            // that is u from 40/128 to 48/128 and v from 24/128 to 36/128.
            v.u = (v.u * 8 + (i % 16) * 8) / 128.0f;
            v.v = (v.v * 12 + (i / 16 % 10) * 12) / 128.0f;
        }
        for (int k : {0, 1, 2, 2, 1, 3})
            text.push_back(q[size_t(k)]);
    }
    std::vector<std::vector<Vertex>> fills;
    for (int i = 0; i < 20; ++i)
        fills.push_back(TurnedQuad(100 + i * 40, 300 + (i % 5) * 60, 120, 80, 0.0, 0x80204060));
    const auto frame = [&] {
        device.device->BeginScene();
        // Each frame sets every blend and texture state it relies on, so the runs Check repeats
        // draw the same scene.
        device.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 0);
        device.device->SetTexture(0, background);
        device.Draw(D3DPT_TRIANGLESTRIP, full);
        device.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
        device.device->SetTexture(0, sprite);
        for (std::vector<Vertex>& q : sprites)
            device.Draw(D3DPT_TRIANGLESTRIP, q);
        device.device->SetTexture(0, glyphs);
        device.Draw(D3DPT_TRIANGLELIST, text);
        device.device->SetTexture(0, nullptr);
        for (std::vector<Vertex>& q : fills)
            device.Draw(D3DPT_TRIANGLESTRIP, q);
        device.device->EndScene();
    };
    for (auto _ : state) {
        frame();
        DDrawRuntime::Get().ClearCallLog();
    }
    device.Check(state, frame);
}
BENCHMARK(BM_D3DGameFrame)->ArgName("format")->Arg(8888)->Arg(565)->Unit(benchmark::kMillisecond);

// The sprites' triangles through the coverage alone (clipping, snapping, the
// attribute plane and the row walk), without shading: the part of
// BM_D3DSprites that does not depend on the pixels.
void BM_D3DSpriteCoverage(benchmark::State& state)
{
    // This runs the rasteriser without a device. Only the attribute set it is built with, diffuse
    // and one texture, is carried.
    const RECT viewport{0, 0, int32_t(kWidth), int32_t(kHeight)};
    // What the sprites' draw carries: a diffuse colour and one texture's coordinates.
    const D3DRasterizer rasterizer(viewport, kD3DDiffuseAttributes | kD3DTextureAttributes);
    std::vector<D3DRasterVertex> vertices;
    for (const Vertex& v : SpriteTriangles()) {
        D3DRasterVertex r;
        r.x = v.x;
        r.y = v.y;
        for (int k = 0; k < 4; ++k)
            r.attributes[size_t(k)] = double((v.diffuse >> (8 * k)) & 0xFF);
        r.attributes[kD3DTexU] = v.u;
        r.attributes[kD3DTexV] = v.v;
        vertices.push_back(r);
    }
    std::vector<D3DSpan> spans;
    D3DAttributePlane plane;
    RECT bounds;
    int64_t rows = 0;
    for (auto _ : state) {
        // The loop steps three vertices at a time. The i + 2 bound keeps a partial triangle at the
        // end from being read.
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
            spans.clear();
            // Spans are cleared before each call. Triangle fills spans, plane and bounds, and the
            // number of spans is added to rows.
            rasterizer.Triangle(vertices[i], vertices[i + 1], vertices[i + 2], spans, plane, bounds);
            benchmark::DoNotOptimize(plane);
            rows += int64_t(spans.size());
        }
    }
    // rows adds up across all iterations, so dividing by iterations and by 4,000 triangles gives
    // the average spans per triangle.
    state.counters["rows/triangle"] = double(rows) / double(state.iterations()) / (2.0 * kSprites);
}
BENCHMARK(BM_D3DSpriteCoverage)->Unit(benchmark::kMillisecond);

// 2,000 blended 2 x 2 quads turned as the sprites are, in one list: each
// triangle covers a pixel or two, so the time is the fixed cost of a
// triangle (vertices, culling, clipping test, set-up, plane, the span
// loop's start) that BM_D3DSprites pays 4,000 times beside its pixels.
void BM_D3DTinyTriangles(benchmark::State& state)
{
    Device device(DDrawFormat::X8R8G8B8);
    device.device->SetTexture(0, device.Texture(32, 32));
    std::vector<Vertex> list;
    for (int i = 0; i < kSprites; ++i) {
        // The centres are the same as the sprites', but each quad is 2 x 2, so pixel work hardly
        // counts.
        const std::vector<Vertex> q = TurnedQuad(20 + (i * 37) % 980, 20 + (i * 53) % 720, 2, 2, kTurn, 0xFFFFFFFF);
        for (int k : {0, 1, 2, 2, 1, 3})
            list.push_back(q[size_t(k)]);
    }
    device.device->BeginScene();
    for (auto _ : state) {
        device.Draw(D3DPT_TRIANGLELIST, list);
        DDrawRuntime::Get().ClearCallLog();
    }
    device.device->EndScene();
    device.Check(state, [&] {
        device.device->BeginScene();
        device.Draw(D3DPT_TRIANGLELIST, list);
        device.device->EndScene();
    });
    // kIsRate divides by the elapsed seconds and kInvert inverts the result, which gives
    // nanoseconds per triangle. For example, 4,000 triangles x 1,000 iterations in 0.008 s gives
    // 0.008 / 0.004 = 2 ns.
    state.counters["ns/triangle"] = benchmark::Counter(2.0 * kSprites * double(state.iterations()) * 1e-9,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_D3DTinyTriangles)->Unit(benchmark::kMicrosecond);

} // namespace
