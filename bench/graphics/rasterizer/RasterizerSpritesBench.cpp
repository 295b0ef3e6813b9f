// Sprites as a hidden-object board draws them: 60 unturned, unscaled images
// of about 100 x 80 texels with clear margins and soft edges, point-sampled
// through the transformed-quad front end into a 1024 x 768 0x8888 frame at
// whole pixels (/0) or half a pixel on (/1: each corner on a pixel centre,
// where the step reads a row's first texel twice, and often one texel
// twice again where the quad's two triangles meet), beside pixman
// compositing the same premultiplied texels at the same places with OVER,
// timed in the same repetition (vs_pixman = ours / pixman, in pixels per
// second). No goal of its own: it shows the sprites' part of the board
// frame's goal without the rest of the frame.
#include "bench/graphics/rasterizer/RasterizerBench.h"

#include "graphics/image/MemoryImage.h"
#include "graphics/rasterizer/rasterizer.h"
#include "graphics/types/Matrix3x3.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Tandry::RasterBench {

namespace {

constexpr int kSprites = 60;

struct Sprite {
    std::unique_ptr<MemoryImage> image;
    std::vector<uint32_t> premultiplied;
    int x = 0;
    int y = 0;
};

// An ellipse of opaque texels with a soft rim and a clear outside.
std::vector<uint32_t> SpriteTexels(int width, int height, uint32_t seed)
{
    std::vector<uint32_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double dx = (x + 0.5) / width * 2 - 1;
            const double dy = (y + 0.5) / height * 2 - 1;
            const double r = dx * dx + dy * dy;
            const uint32_t alpha = r < 0.8 ? 255 : r < 1.0 ? static_cast<uint32_t>((1.0 - r) / 0.2 * 255) : 0;
            const uint32_t colour = (seed * 2654435761u + static_cast<uint32_t>(x * 7 + y * 13)) & 0xFFFFFF;
            texels[static_cast<size_t>(y * width + x)] = alpha << 24 | colour;
        }
    return texels;
}

std::vector<Sprite>& Sprites()
{
    static std::vector<Sprite> sprites = [] {
        std::vector<Sprite> made(kSprites);
        uint32_t state = 20261213;
        const auto next = [&state](int range) {
            state = state * 1103515245u + 12345u;
            return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
        };
        for (int k = 0; k < kSprites; ++k) {
            Sprite& s = made[static_cast<size_t>(k)];
            const int width = 60 + next(90);
            const int height = 50 + next(60);
            const std::vector<uint32_t> texels = SpriteTexels(width, height, static_cast<uint32_t>(k));
            s.image = std::make_unique<MemoryImage>(nullptr);
            s.image->SetBits(texels.data(), width, height, true);
            s.premultiplied = texels;
            for (uint32_t& t : s.premultiplied) {
                const uint32_t a = t >> 24;
                t = a << 24 | ((t >> 16 & 255) * a / 255) << 16 | ((t >> 8 & 255) * a / 255) << 8 |
                    (t & 255) * a / 255;
            }
            s.x = next(kScreenWidth - width - 2) + 1;
            s.y = 84 + next(600 - height);
        }
        return made;
    }();
    return sprites;
}

double SpritePixels()
{
    double pixels = 0;
    for (const Sprite& s : Sprites())
        pixels += static_cast<double>(s.image->mWidth) * s.image->mHeight;
    return pixels;
}

void DrawOurs(Screen& screen, float offset)
{
    Matrix3x3 identity;
    identity.LoadIdentity();
    const Rect clip{0, 0, kScreenWidth, kScreenHeight};
    for (Sprite& s : Sprites()) {
        const Rect source{0, 0, s.image->mWidth, s.image->mHeight};
        const float x = static_cast<float>(s.x) + static_cast<float>(s.image->mWidth) / 2 + offset;
        const float y = static_cast<float>(s.y) + static_cast<float>(s.image->mHeight) / 2 + offset;
        RasterizeTransformedQuad(s.image.get(), x, y, &identity, &clip, &Color::White, &source, screen.Origin(),
                                 screen.pitch, 0x8888, false);
    }
}

void BM_RasterizerSprites(benchmark::State& state)
{
    const float offset = state.range(0) == 0 ? 0.0f : 0.5f;
    Screen screen(0x8888);
    Screen reference(0x8888);
    std::shared_ptr<pixman_image_t> destination(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kScreenWidth, kScreenHeight,
                                 static_cast<uint32_t*>(reference.Origin()), reference.pitch),
        pixman_image_unref);
    std::vector<std::shared_ptr<pixman_image_t>> sources;
    for (Sprite& s : Sprites())
        sources.emplace_back(pixman_image_create_bits(PIXMAN_a8r8g8b8, s.image->mWidth, s.image->mHeight,
                                                      s.premultiplied.data(), s.image->mWidth * 4),
                             pixman_image_unref);
    const auto pixman = [&] {
        for (size_t k = 0; k < sources.size(); ++k) {
            const Sprite& s = Sprites()[k];
            pixman_image_composite32(PIXMAN_OP_OVER, sources[k].get(), nullptr, destination.get(), 0, 0, 0, 0, s.x,
                                     s.y, s.image->mWidth, s.image->mHeight);
        }
    };
    const double pixels = SpritePixels();
    const double referenceRate = ReferenceRate("pixman sprites", pixman, pixels);
    const LoopTimer timer;
    for (auto _ : state) {
        DrawOurs(screen, offset);
        benchmark::DoNotOptimize(screen.bytes.data());
        benchmark::ClobberMemory();
    }
    ReportRate(state, pixels);
    timer.ReportRatio(state, pixels, "vs_pixman", referenceRate);
}

BENCHMARK(BM_RasterizerSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace Tandry::RasterBench
