// BltRotated of a dial's ring: a 110 x 110 picture, clear but for a dashed
// ring of soft edges, turned by a slight wobble onto a 1024 x 768
// destination, as the hint compass draws its circles every frame; beside it
// pixman's bilinear affine OVER of the same picture, clipped to the same
// turned square, in the same run. Goal: a ratio of at least 1.0.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "bench/graphics/image/TurnedRows.h"

namespace {

using namespace DrawBench;

constexpr int kSide = 110;
constexpr double kAngle = 0.07;
constexpr int kBox = 118;
constexpr int kLeft = 880;
constexpr int kTop = 620;

// Twelve dashes on a circle of radius 50, 5 pixels wide, with edges of
// partial alpha a pixel wide.
const Picture& Ring()
{
    static const Picture ring = [] {
        Picture p{kSide, kSide, std::vector<uint32_t>(static_cast<size_t>(kSide) * kSide, 0)};
        const double middle = kSide / 2.0;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const double dx = x + 0.5 - middle, dy = y + 0.5 - middle;
                const double across = 2.5 - std::abs(std::sqrt(dx * dx + dy * dy) - 50.0);
                const double turn = std::atan2(dy, dx) / (2 * std::numbers::pi) * 24.0;
                const double along = (0.5 - std::abs(turn - std::floor(turn) - 0.5)) * 2 * 13.0 - 3.0;
                const double cover = std::clamp(std::min(across, along), 0.0, 1.0);
                if (cover > 0)
                    p.px[static_cast<size_t>(y) * kSide + x] =
                        static_cast<uint32_t>(cover * 255) << 24 | 0xE8B040u;
            }
        }
        return p;
    }();
    return ring;
}

constexpr TurnedPlace kPlace{kSide, kAngle, kBox, kLeft, kTop};

void BM_RotateRing_MemoryImage(benchmark::State& state)
{
    TimeTurnedMemoryImage(state, Ring(), kPlace);
}

void BM_RotateRing_PixmanBilinear(benchmark::State& state)
{
    PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px);
    TimeTurnedPixman(state, Ring(), dest.Get(), kPlace);
}

} // namespace

BENCHMARK(BM_RotateRing_MemoryImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateRing_PixmanBilinear)->Unit(benchmark::kMillisecond);
