// The hint compass's dial: the 3π/2 sector of its 110 x 110 back picture
// drawn over a screen image with DrawImageSector (one triangle call per
// octant piece), beside one DrawTrianglesTex of the same triangles in the same
// run. Goal: DrawImageSector within 1.1 times the single call.
#include <cstdint>
#include <numbers>

#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/controls/DrawImageSector.h"
#include "game/controls/ImageSectorFan.h"
#include "graphics/context/Graphics.h"

namespace {

using namespace DrawBench;

constexpr int kDial = 110;
constexpr float kDialAngle = 1.5f * std::numbers::pi_v<float>;

const Tandry::Rect kDialRect(0, 0, kDial, kDial);

void BM_HintDial_DrawImageSector(benchmark::State& state)
{
    auto screen = MakeImage(Backdrop());
    auto back = MakeImage(Discs(kDial, kDial, 52, 120));
    Tandry::Graphics g(screen.get());
    g.Translate(896, 540);
    for (auto _ : state) {
        Tandry::DrawImageSector(&g, back.get(), 0.0f, kDialAngle, 0.0f, kDialRect, kDialRect);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kDial} * kDial * 3 / 4);
}

void BM_HintDial_DrawTrianglesTexOnce(benchmark::State& state)
{
    auto screen = MakeImage(Backdrop());
    auto back = MakeImage(Discs(kDial, kDial, 52, 120));
    Tandry::Graphics g(screen.get());
    g.Translate(896, 540);
    const Tandry::ImageSectorFan fan(kDial, kDial, 0.0, kDialAngle, 0.0, kDialRect, kDialRect);
    for (auto _ : state) {
        g.DrawTrianglesTex(back.get(), fan.triangles, fan.count);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kDial} * kDial * 3 / 4);
}

BENCHMARK(BM_HintDial_DrawImageSector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HintDial_DrawTrianglesTexOnce)->Unit(benchmark::kMicrosecond);

} // namespace
