// A scene's frame on the 2D path: a full-screen picture and 40 anti-aliased
// sprites of 200 x 200, each drawn with DrawImageF (the float-placed draw that
// scenes use for every layer), into a 1024 x 768 surface image on a 32-bit or
// 565 display and into a memory image. Beside it, in the same row, pixman
// composites the same pictures at the same places with OVER onto a frame of
// the same format. Goal: at most 1.5 x pixman, the ratio carried by the row.
// The rows with general:1 draw through the general (turned) loop that the
// unturned blit replaces, for the figure before; every row first checks once
// that both loops give the same frame. The fractional rows place the sprites
// a fraction off the pixel grid; their pixman references do too, sampling
// each sprite bilinearly through that translation over the pixels it covers.
// A second pixman reference composites the same pictures with every alpha
// held at 254 at most: the filtered draw's weights at a whole place sum to
// 65534 / 65536, so no pixel of it is ever opaque and each one blends with
// the target, while pixman copies an opaque pixel; that reference blends
// every pixel too (the ratio ratio_vs_pixman_alpha254).
#include "bench/graphics/display/SurfaceBench.h"
#include "graphics/context/Graphics.h"
#include "platform/ddraw/DDrawConstants.h"
#include "graphics/image/FixedWeightSample.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

using namespace SurfaceBench;
using DrawBench::Backdrop;
using DrawBench::CountPixels;
using DrawBench::Discs;
using DrawBench::MakeImage;
using DrawBench::Picture;
using DrawBench::PixmanPicture;
using DrawBench::Premultiplied;

constexpr int kSprites = 40;
constexpr int kSide = 200;

const Picture& SceneSprite()
{
    static const Picture sprite = Discs(kSide, kSide, 90, kSide);
    return sprite;
}

struct Place {
    int x;
    int y;
};

std::vector<Place> ScenePlaces()
{
    std::vector<Place> out;
    for (uint32_t i = 0; i < kSprites; ++i)
        out.push_back({static_cast<int>(Bench::Hash(i * 2 + 101) % (kWidth - kSide)),
                       static_cast<int>(Bench::Hash(i * 2 + 102) % (kHeight - kSide))});
    return out;
}

// How far off the pixel grid the fractional rows place the sprites.
float Fraction(bool fractional)
{
    return fractional ? 0.375f : 0.0f;
}

// The frame through the drawing context onto any image.
class Scene {
public:
    explicit Scene(bool fractional) : mFraction(Fraction(fractional)), mPlaces(ScenePlaces())
    {
        background = MakeImage(Backdrop());
        sprite = MakeImage(SceneSprite());
    }

    void Draw(Tandry::Image* target) const
    {
        Tandry::Graphics g(target);
        g.DrawImageF(background.get(), 0.0f, 0.0f);
        for (const Place& p : mPlaces)
            g.DrawImageF(sprite.get(), static_cast<float>(p.x) + mFraction, static_cast<float>(p.y) + mFraction);
    }

    std::unique_ptr<Tandry::MemoryImage> background;
    std::unique_ptr<Tandry::MemoryImage> sprite;

private:
    float mFraction;
    std::vector<Place> mPlaces;
};

// The picture with its alpha held at 254 at most.
Picture NeverOpaque(Picture picture)
{
    for (uint32_t& p : picture.px)
        p = std::min(p >> 24, 254u) << 24 | (p & 0xFFFFFFu);
    return picture;
}

class PixmanScene {
public:
    PixmanScene(bool is565, bool neverOpaque, float fraction)
        : mTarget(is565),
          mBackground(PIXMAN_a8r8g8b8, kWidth, kHeight,
                      Premultiplied(neverOpaque ? NeverOpaque(Backdrop()) : Backdrop())),
          mSprite(PIXMAN_a8r8g8b8, kSide, kSide,
                  Premultiplied(neverOpaque ? NeverOpaque(SceneSprite()) : SceneSprite())),
          mPlaces(ScenePlaces()),
          mSide(fraction != 0.0f ? kSide + 1 : kSide)
    {
        if (fraction == 0.0f)
            return;
        pixman_transform_t shift;
        pixman_transform_init_translate(&shift, pixman_double_to_fixed(-fraction), pixman_double_to_fixed(-fraction));
        pixman_image_set_transform(mSprite.Get(), &shift);
        pixman_image_set_filter(mSprite.Get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }

    void Draw() const
    {
        pixman_image_composite32(PIXMAN_OP_OVER, mBackground.Get(), nullptr, mTarget.Get(), 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        for (const Place& p : mPlaces)
            pixman_image_composite32(PIXMAN_OP_OVER, mSprite.Get(), nullptr, mTarget.Get(), 0, 0, 0, 0, p.x, p.y,
                                     mSide, mSide);
        benchmark::DoNotOptimize(pixman_image_get_data(mTarget.Get()));
    }

private:
    PixmanTarget mTarget;
    PixmanPicture mBackground;
    PixmanPicture mSprite;
    std::vector<Place> mPlaces;
    int mSide;
};

// Restores the unturned blit when a row ends.
struct GeneralLoop {
    explicit GeneralLoop(bool on) { Tandry::UnturnedBlitFastPath() = !on; }
    ~GeneralLoop() { Tandry::UnturnedBlitFastPath() = true; }
    GeneralLoop(const GeneralLoop&) = delete;
    GeneralLoop& operator=(const GeneralLoop&) = delete;
};

// The row's own frames in the timed loop, then as many of pixman's; their ratio.
template <class DrawOurs>
void TimeAgainstPixman(benchmark::State& state, bool is565, bool fractional, const DrawOurs& drawOurs)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        drawOurs();
    const double oursMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const auto timePixman = [&](bool neverOpaque) {
        const PixmanScene reference(is565, neverOpaque, Fraction(fractional));
        const auto pixmanStart = std::chrono::steady_clock::now();
        for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
            reference.Draw();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pixmanStart).count();
    };
    const double pixmanMs = timePixman(false);
    const double blendingMs = timePixman(true);
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["pixman_ms"] = pixmanMs / frames;
    state.counters["ratio_vs_pixman"] = pixmanMs > 0 ? oursMs / pixmanMs : 0;
    state.counters["ratio_vs_pixman_alpha254"] = blendingMs > 0 ? oursMs / blendingMs : 0;
    CountPixels(state, kFramePixels + int64_t{kSprites} * kSide * kSide);
}

std::vector<uint8_t> SurfaceBytes(Tandry::DDImage& image, int bytesPerPixel)
{
    std::vector<uint8_t> out;
    Platform::DDSURFACEDESC desc;
    desc.dwSize = sizeof(desc);
    if (image.mSurface == nullptr || image.mSurface->Lock(nullptr, &desc, Platform::DDLOCK_WAIT, nullptr) != Platform::DD_OK)
        return out;
    const auto* bytes = static_cast<const uint8_t*>(desc.lpSurface);
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t* row = bytes + static_cast<ptrdiff_t>(y) * desc.lPitch;
        out.insert(out.end(), row, row + kWidth * bytesPerPixel);
    }
    image.mSurface->Unlock(nullptr);
    return out;
}

void BM_SceneFrame_SurfaceDrawImageF(benchmark::State& state)
{
    const bool is565 = Is565(state);
    const Scene scene(state.range(1) != 0);
    // Each loop's frame on a target of its own, compared once.
    std::vector<uint8_t> frames[2];
    for (int general = 0; general < 2; ++general) {
        const GeneralLoop loop(general != 0);
        SurfaceTarget once(FormatOf(state));
        if (!once.ok) {
            state.SkipWithError("the display did not come up");
            return;
        }
        once.Prepare(*scene.background);
        once.Prepare(*scene.sprite);
        scene.Draw(once.image.get());
        frames[general] = SurfaceBytes(*once.image, is565 ? 2 : 4);
    }
    if (frames[0].empty() || frames[0] != frames[1]) {
        state.SkipWithError("the unturned blit's frame differs from the general loop's");
        return;
    }
    SurfaceTarget target(FormatOf(state));
    target.Prepare(*scene.background);
    target.Prepare(*scene.sprite);
    const GeneralLoop loop(state.range(2) != 0);
    TimeAgainstPixman(state, is565, state.range(1) != 0, [&] { scene.Draw(target.image.get()); });
}

void BM_SceneFrame_MemoryDrawImageF(benchmark::State& state)
{
    const Scene scene(state.range(0) != 0);
    std::vector<uint32_t> frames[2];
    for (int general = 0; general < 2; ++general) {
        const GeneralLoop loop(general != 0);
        auto once = MakeImage(Backdrop());
        scene.Draw(once.get());
        frames[general].assign(once->GetBits(), once->GetBits() + kFramePixels);
    }
    if (frames[0] != frames[1]) {
        state.SkipWithError("the unturned blit's frame differs from the general loop's");
        return;
    }
    auto target = MakeImage(Backdrop());
    const GeneralLoop loop(state.range(1) != 0);
    TimeAgainstPixman(state, false, state.range(0) != 0, [&] {
        scene.Draw(target.get());
        benchmark::DoNotOptimize(target->GetBits());
    });
}

} // namespace

BENCHMARK(BM_SceneFrame_SurfaceDrawImageF)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->ArgNames({"rgb565", "fractional", "general"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrame_MemoryDrawImageF)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"fractional", "general"})
    ->Unit(benchmark::kMillisecond);
