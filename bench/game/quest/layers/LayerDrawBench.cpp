// Close-up field layers drawing one software frame at 1024 x 768, each beside
// the drawing call it comes down to, made directly (goal: within 1.05 times):
// an opaque full-screen image layer and 40 translucent 200 x 200 ones beside
// the same DrawImageF calls, with pixman's OVER through a constant mask, the
// plain blit and a memcpy of the frame beside; a full-screen distorted layer
// beside one DrawTrianglesTex of the same 50 triangles, with SDL2's software
// SDL_RenderGeometry beside; a full-width sea layer beside DrawImageTransformed
// with the same placement, with pixman's affine composite beside. Each layer
// row first checks once that it draws the pixels of its direct row.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/quest/layers/QstDistortion.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstLayerClock.h"
#include "game/quest/layers/QstSeaLayer.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"
#include "graphics/types/Transform.h"

namespace {

using namespace DrawBench;

// Pixels in one frame: 1024 x 768 = 786432.
constexpr int64_t kFrame = int64_t{kWidth} * kHeight;
constexpr int kSpriteSide = 200;
constexpr int kSprites = 40;
constexpr int kSeaHeight = 300;
constexpr float kSeaCentreY = 500.0f;
// A time at which the sea is turned and lowered.
constexpr float kSeaTime = 5.0f / 3.0f;
constexpr float kDistortionTime = 0.5f;

// A layer of the given kind over a picture it owns, through its data.
template <typename Kind>
std::unique_ptr<Kind> MakeLayer(const Picture& p)
{
    // Hands the picture's pixels to a new DDImage, records the size as floats in the data, and
    // passes the data to the layer's constructor.
    auto* data = new Tandry::QstImageLayerData();
    data->image = new Tandry::DDImage();
    data->image->SetBits(p.px.data(), p.width, p.height, true);
    data->width = static_cast<float>(p.width);
    data->height = static_cast<float>(p.height);
    return std::make_unique<Kind>(data);
}

// A translation-only placement. Layers here are placed by their centre, so a sprite with corner
// (100, 50) gets At(200, 150).
Tandry::Transform At(float x, float y)
{
    Tandry::Transform placement;
    placement.Translate(x, y);
    return placement;
}

// Compares two whole frames byte for byte, at 4 bytes per pixel.
bool SameFrame(Tandry::MemoryImage& a, Tandry::MemoryImage& b)
{
    return std::memcmp(a.GetBits(), b.GetBits(), static_cast<size_t>(kFrame) * 4) == 0;
}

// (a) The backdrop layer and the sprites' top-left corners.
struct SpriteScene {
    SpriteScene() : backdrop(Backdrop()), sprite(Discs(kSpriteSide, kSpriteSide, 80, 200))
    {
        background = MakeLayer<Tandry::QstImageLayer>(backdrop);
        for (uint32_t i = 0; i < kSprites; ++i) {
            // Taking the hash modulo (side minus 200) keeps x in 0..823 and y in 0..567, so every
            // sprite lies wholly in the frame. Odd and even hash inputs give each axis its own
            // deterministic value.
            corners.push_back({static_cast<int>(Hash(i * 2 + 1) % (kWidth - kSpriteSide)),
                               static_cast<int>(Hash(i * 2 + 2) % (kHeight - kSpriteSide))});
            sprites.push_back(MakeLayer<Tandry::QstImageLayer>(sprite));
        }
    }
    void DrawLayers(Tandry::Graphics& g)
    {
        // Centred on the frame, so the full-screen picture's top-left lands at (0, 0).
        background->DrawLayer(&g, At(kWidth / 2.0f, kHeight / 2.0f), nullptr);
        for (size_t i = 0; i < sprites.size(); ++i)
            sprites[i]->DrawLayer(&g, At(corners[i].x + kSpriteSide / 2.0f, corners[i].y + kSpriteSide / 2.0f),
                                  nullptr);
    }
    // What the layers come down to: each picture tinted by white.
    void DrawDirect(Tandry::Graphics& g)
    {
        // White with colorizing on: the direct form that the layer row must match pixel for pixel.
        g.SetColor(Tandry::Color::White);
        g.SetColorizeImages(true);
        g.DrawImageF(background->imageData->image, 0.0f, 0.0f);
        for (size_t i = 0; i < sprites.size(); ++i)
            g.DrawImageF(sprites[i]->imageData->image, static_cast<float>(corners[i].x),
                         static_cast<float>(corners[i].y));
    }
    Picture backdrop;
    Picture sprite;
    std::unique_ptr<Tandry::QstImageLayer> background;
    std::vector<std::unique_ptr<Tandry::QstImageLayer>> sprites;
    std::vector<SDL_Point> corners;
};

void BM_LayerDraw_Sprites(benchmark::State& state)
{
    SpriteScene scene;
    auto screen = MakeImage(Backdrop());
    auto direct = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    Tandry::Graphics d(direct.get());
    // As the field sets it before each layer.
    g.SetColor(Tandry::Color::White);
    // A single draw on each image before timing, compared below.
    scene.DrawLayers(g);
    scene.DrawDirect(d);
    if (!SameFrame(*screen, *direct))
        std::abort(); // the layers would not be drawing what the direct row draws
    for (auto _ : state) {
        scene.DrawLayers(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, kFrame);
}

void BM_LayerDraw_SpritesDirectDrawImageF(benchmark::State& state)
{
    SpriteScene scene;
    auto screen = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    for (auto _ : state) {
        scene.DrawDirect(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, kFrame);
}

// DrawImage without colour or colorizing, for comparison with the colorized path.
void BM_LayerDraw_SpritesPlainDrawImage(benchmark::State& state)
{
    SpriteScene scene;
    auto screen = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    for (auto _ : state) {
        g.DrawImage(scene.background->imageData->image, 0, 0);
        for (size_t i = 0; i < scene.sprites.size(); ++i)
            g.DrawImage(scene.sprites[i]->imageData->image, scene.corners[i].x, scene.corners[i].y);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, kFrame);
}

void BM_LayerDraw_SpritesPixmanOverMask(benchmark::State& state)
{
    SpriteScene scene;
    PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px);
    PixmanPicture backdrop(PIXMAN_a8r8g8b8, kWidth, kHeight, Premultiplied(scene.backdrop));
    PixmanPicture sprite(PIXMAN_a8r8g8b8, kSpriteSide, kSpriteSide, Premultiplied(scene.sprite));
    // The layer's alpha as a constant mask (full here, as the layers draw).
    const pixman_color_t opaque{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    pixman_image_t* mask = pixman_image_create_solid_fill(&opaque);
    for (auto _ : state) {
        // The backdrop is composited over the whole frame first, then the sprites over it at their
        // corners.
        pixman_image_composite32(PIXMAN_OP_OVER, backdrop.Get(), mask, dest.Get(), 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        for (const SDL_Point& c : scene.corners)
            pixman_image_composite32(PIXMAN_OP_OVER, sprite.Get(), mask, dest.Get(), 0, 0, 0, 0, c.x, c.y,
                                     kSpriteSide, kSpriteSide);
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    pixman_image_unref(mask);
    CountPixels(state, kFrame);
}

// Copying the frame once gives a floor for any full-frame draw. ClobberMemory keeps the copy from
// being dropped.
void BM_LayerDraw_FrameMemcpy(benchmark::State& state)
{
    const Picture backdrop = Backdrop();
    std::vector<uint32_t> frame(static_cast<size_t>(kFrame));
    for (auto _ : state) {
        std::memcpy(frame.data(), backdrop.px.data(), static_cast<size_t>(kFrame) * 4);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    CountPixels(state, kFrame);
}

// (b) A full-screen picture under the distortion at half a second.
struct DistortedScene {
    // The distortion covers the whole frame, with its time set after construction.
    DistortedScene() : picture(Backdrop()), distortion(kWidth, kHeight)
    {
        layer = MakeLayer<Tandry::QstImageLayer>(picture);
        distortion.time = kDistortionTime;
    }
    // The mesh depends on the Graphics' translation, so each row builds it from its own Graphics.
    Tandry::DistortedMesh Mesh(const Tandry::Graphics& g) const
    {
        return Tandry::BuildDistortedMesh(Tandry::Rect(0, 0, kWidth, kHeight), distortion, g.mTransX, g.mTransY,
                                          Tandry::Color::White.Packed());
    }
    Picture picture;
    Tandry::QstDistortion distortion;
    std::unique_ptr<Tandry::QstImageLayer> layer;
};

void DrawDistortedDirect(Tandry::Graphics& g, const DistortedScene& scene, const Tandry::DistortedMesh& mesh)
{
    g.SetColor(Tandry::Color::White);
    g.SetColorizeImages(true);
    // Draws the whole mesh as one textured triangle call.
    g.DrawTrianglesTex(scene.layer->imageData->image, mesh.data(), Tandry::kDistortedMeshTriangles);
}

void BM_LayerDraw_Distorted(benchmark::State& state)
{
    DistortedScene scene;
    const Tandry::Transform centre = At(kWidth / 2.0f, kHeight / 2.0f);
    auto screen = MakeImage(Backdrop());
    auto direct = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    Tandry::Graphics d(direct.get());
    // As the field sets it before each layer.
    g.SetColor(Tandry::Color::White);
    // The layer gets the distortion and builds its mesh itself. The check below compares that with
    // the mesh built directly.
    scene.layer->DrawLayer(&g, centre, &scene.distortion);
    DrawDistortedDirect(d, scene, scene.Mesh(d));
    if (!SameFrame(*screen, *direct))
        std::abort();
    for (auto _ : state) {
        scene.layer->DrawLayer(&g, centre, &scene.distortion);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, kFrame);
}

void BM_LayerDraw_DistortedDirectTriangles(benchmark::State& state)
{
    DistortedScene scene;
    auto screen = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    const Tandry::DistortedMesh mesh = scene.Mesh(g);
    for (auto _ : state) {
        DrawDistortedDirect(g, scene, mesh);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, kFrame);
}

void BM_LayerDraw_DistortedSdlRenderGeometry(benchmark::State& state)
{
    DistortedScene scene;
    // This Graphics has no image and is used only for its translation in Mesh.
    Tandry::Graphics g(nullptr);
    const Tandry::DistortedMesh mesh = scene.Mesh(g);
    std::vector<SDL_Vertex> vertices;
    // Flattens the triangles into SDL vertices with white colour and the texture coordinates
    // copied unchanged.
    for (const auto& triangle : mesh)
        for (const Tandry::TriVertex& v : triangle)
            vertices.push_back({{v.x, v.y}, {255, 255, 255, 255}, {v.u, v.v}});
    SdlPicture screen(SDL_PIXELFORMAT_ARGB8888, kWidth, kHeight, Backdrop().px);
    SdlPicture texels(SDL_PIXELFORMAT_ARGB8888, kWidth, kHeight, scene.picture.px);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen.Get());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, texels.Get());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
        // Flushes so the batched geometry is actually rasterised inside the timed loop.
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(screen.Get()->pixels);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    CountPixels(state, kFrame);
}

// (c) A translucent full-width band, rocked at a time when it is turned and
// lowered. The benchmark has no application, so the layer rocks it about the
// origin of an empty screen.
Picture SeaPicture()
{
    // Alpha is 0x60 + (x + y) % 0x60, which ranges over 0x60..0xBF. Each colour channel is 0xA0
    // with up to 0x3F of hashed bits set, which ranges over 0xA0..0xFF. At (0, 0) the alpha is
    // 0x60.
    Picture p{kWidth, kSeaHeight, std::vector<uint32_t>(static_cast<size_t>(kWidth) * kSeaHeight)};
    for (int y = 0; y < kSeaHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            p.px[static_cast<size_t>(y) * kWidth + x] = static_cast<uint32_t>(0x60 + (x + y) % 0x60) << 24
                | (Hash(static_cast<uint32_t>(y * kWidth + x)) & 0x3F3F3F) | 0xA0A0A0u;
    return p;
}

struct SeaScene {
    SeaScene() : picture(SeaPicture()), placement(At(kWidth / 2.0f, kSeaCentreY))
    {
        layer = MakeLayer<Tandry::QstSeaLayer>(picture);
        // The layer reads the global clock. The destructor resets it so that later rows do not
        // inherit this time.
        Tandry::gQstLayerClock = kSeaTime;
        // The rocked placement is computed once here for the direct and pixman rows.
        rocked = Tandry::RockedPlacement(placement, kSeaTime, 0.0f, 0.0f);
    }
    ~SeaScene() { Tandry::ResetQstLayerClock(); }
    Picture picture;
    Tandry::Transform placement;
    Tandry::Transform rocked;
    std::unique_ptr<Tandry::QstSeaLayer> layer;
};

void DrawSeaDirect(Tandry::Graphics& g, const SeaScene& scene)
{
    g.SetColor(Tandry::Color::White);
    g.SetColorizeImages(true);
    g.DrawImageTransformed(scene.layer->imageData->image, scene.rocked);
}

void BM_LayerDraw_Sea(benchmark::State& state)
{
    SeaScene scene;
    auto screen = MakeImage(Backdrop());
    auto direct = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    Tandry::Graphics d(direct.get());
    // As the field sets it before each layer.
    g.SetColor(Tandry::Color::White);
    // The layer gets the unrocked placement and rocks it from the clock. The check confirms that
    // this equals the precomputed rocked placement.
    scene.layer->DrawLayer(&g, scene.placement, nullptr);
    DrawSeaDirect(d, scene);
    if (!SameFrame(*screen, *direct))
        std::abort();
    for (auto _ : state) {
        scene.layer->DrawLayer(&g, scene.placement, nullptr);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kWidth} * kSeaHeight);
}

void BM_LayerDraw_SeaDirectTransformed(benchmark::State& state)
{
    SeaScene scene;
    auto screen = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    for (auto _ : state) {
        DrawSeaDirect(g, scene);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kWidth} * kSeaHeight);
}

// The same placement for pixman: picture centred on the placement's origin,
// sampled bilinearly through the inverse, over the rows the band can reach.
void BM_LayerDraw_SeaPixmanAffine(benchmark::State& state)
{
    SeaScene scene;
    // Rebuilds the matrix so it reflects the rocked transform before it is copied.
    scene.rocked.RebuildMatrix();
    const Tandry::Matrix3x3& m = scene.rocked.matrix;
    pixman_f_transform_t centre;
    // Moves the picture's centre to the origin, at (-512, -150), so that the placement maps it as
    // the layer does.
    pixman_f_transform_init_translate(&centre, -kWidth / 2.0, -kSeaHeight / 2.0);
    pixman_f_transform_t place;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            place.m[r][c] = m.m[r][c];
    pixman_f_transform_t forward;
    // The forward map is placement times centring. Pixman samples from destination to source, so
    // the inverse is set. A singular map aborts.
    pixman_f_transform_multiply(&forward, &place, &centre);
    pixman_f_transform_t inverse;
    if (!pixman_f_transform_invert(&inverse, &forward))
        std::abort();
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &inverse);
    PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px);
    PixmanPicture sea(PIXMAN_a8r8g8b8, kWidth, kSeaHeight, Premultiplied(scene.picture));
    pixman_image_set_transform(sea.Get(), &t);
    pixman_image_set_filter(sea.Get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // top = 500 - 150 - 16 = 334 and rows = 332, a 16-row margin above and below for the turned
    // band.
    const int top = static_cast<int>(kSeaCentreY) - kSeaHeight / 2 - 16;
    const int rows = kSeaHeight + 32;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, sea.Get(), nullptr, dest.Get(), 0, top, 0, 0, 0, top, kWidth,
                                 rows);
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    // Counts only the band's pixels, 1024 x 300.
    CountPixels(state, int64_t{kWidth} * kSeaHeight);
}

} // namespace

BENCHMARK(BM_LayerDraw_Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerDraw_SpritesDirectDrawImageF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerDraw_SpritesPixmanOverMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerDraw_SpritesPlainDrawImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerDraw_FrameMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerDraw_Distorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerDraw_DistortedDirectTriangles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerDraw_DistortedSdlRenderGeometry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerDraw_Sea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerDraw_SeaDirectTransformed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerDraw_SeaPixmanAffine)->Unit(benchmark::kMillisecond);
