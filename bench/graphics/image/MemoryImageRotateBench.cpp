// BltRotated of memory images: a 256 x 256 anti-aliased sprite turned by 30
// degrees onto a 1024 x 768 destination, beside pixman's bilinear affine OVER
// of the same sprite, measured in the same run. Goal: a ratio of at least 1.0.
// Pixman is clipped to the pixels the turned sprite covers, as the blit draws
// only those.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "bench/graphics/image/TurnedRows.h"

namespace {

using namespace DrawBench;

constexpr int kSide = 256;
constexpr double kAngle = std::numbers::pi / 6;

const Picture& Sprite()
{
    static const Picture sprite = Discs(kSide, kSide, 100, kSide);
    return sprite;
}

// The turned sprite's box, about 350 pixels square, placed near the middle.
constexpr int kBox = 350;
constexpr int kLeft = 300;
constexpr int kTop = 200;

constexpr TurnedPlace kPlace{kSide, kAngle, kBox, kLeft, kTop};

void BM_Rotate30_MemoryImage(benchmark::State& state)
{
    TimeTurnedMemoryImage(state, Sprite(), kPlace);
}

void BM_Rotate30_PixmanBilinear(benchmark::State& state)
{
    PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px);
    TimeTurnedPixman(state, Sprite(), dest.Get(), kPlace);
}

} // namespace

BENCHMARK(BM_Rotate30_MemoryImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate30_PixmanBilinear)->Unit(benchmark::kMillisecond);
