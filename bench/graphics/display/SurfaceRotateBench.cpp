// The rotated blit of a surface image: a 256 x 256 anti-aliased sprite turned
// by 30 degrees into the locked 1024 x 768 surface of a 32-bit and a 565
// display, normal and additive, beside pixman's bilinear affine OVER into
// x8r8g8b8 / r5g6b5, measured in the same run. Goal: a ratio of at least 1.0.
#include "bench/graphics/display/SurfaceBench.h"
#include "bench/graphics/display/SurfaceCheck.h"
#include "bench/graphics/image/TurnedRows.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"

#include <cmath>
#include <numbers>

namespace {

using namespace SurfaceBench;
using namespace DrawBench;
using SurfaceBench::kHeight;
using SurfaceBench::kWidth;
using Tandry::Rect;

constexpr int kSide = 256;
constexpr double kAngle = std::numbers::pi / 6;
// The turned sprite's box, about 350 pixels square, near the middle.
constexpr int kBox = 350;
constexpr int kLeft = 300;
constexpr int kTop = 200;

const Picture& Sprite()
{
    static const Picture sprite = Discs(kSide, kSide, 100, kSide);
    return sprite;
}

void BM_SurfaceRotate30(benchmark::State& state)
{
    SurfaceTarget target(FormatOf(state));
    if (!target.ok) {
        state.SkipWithError("the display did not come up");
        return;
    }
    auto source = MakeImage(Sprite());
    const int mode = static_cast<int>(state.range(1));
    const float x = kLeft + (kBox - kSide) / 2.0f, y = kTop + (kBox - kSide) / 2.0f;
    const std::vector<uint32_t> start = ReadWords(*target.image);
    const Tandry::Color white(255, 255, 255, 255);
    for (auto _ : state) {
        target.image->BltRotated(source.get(), x, y, Rect(0, 0, kSide, kSide), Rect(0, 0, kWidth, kHeight), white,
                                 mode, kAngle, kSide / 2.0f, kSide / 2.0f);
    }
    CheckAgainstModel(
        state, target, start,
        [&](Tandry::DDImage& dest) {
            dest.BltRotated(source.get(), x, y, Rect(0, 0, kSide, kSide), Rect(0, 0, kWidth, kHeight), white, mode,
                            kAngle, kSide / 2.0f, kSide / 2.0f);
        },
        [&](SurfaceReference::Surface& model) {
            SurfaceReference::Rotated(model, ModelSource(*source, Sprite()), x, y, Rect(0, 0, kSide, kSide),
                                      Rect(0, 0, kWidth, kHeight), white, mode, kAngle, kSide / 2.0f, kSide / 2.0f,
                                      Tandry::gDisplayRGBOrdered);
        });
    state.SetLabel(mode == 0 ? "normal" : "additive");
    CountPixels(state, int64_t{kBox} * kBox);
}

void BM_SurfaceRotate30_PixmanBilinear(benchmark::State& state)
{
    PixmanTarget dest(Is565(state));
    TimeTurnedPixman(state, Sprite(), dest.Get(), {kSide, kAngle, kBox, kLeft, kTop});
}

} // namespace

BENCHMARK(BM_SurfaceRotate30)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"rgb565", "additive"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SurfaceRotate30_PixmanBilinear)->Apply(Formats);
