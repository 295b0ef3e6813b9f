#include "game/animation/MoveAngleTowards.h"

#include "game/animation/MoveTowards.h"

#include <cmath>
#include <numbers>

namespace Tandry {

bool MoveAngleTowards(float* angle, float step, float target)
{
    if (*angle == target)
        return true;
    constexpr float kPi = std::numbers::pi_v<float>;
    constexpr float kAngleTurn = 2.0f * kPi;
    if (std::fabs(*angle - target) > kPi)
        target += target < *angle ? kAngleTurn : -kAngleTurn;
    const bool arrived = MoveTowards(angle, step, target);
    if (!std::isfinite(*angle)) {
        *angle = 0.0f;
        return arrived;
    }
    // Far out, subtracting a turn at a time would never get there in float
    // (a saved angle of 1e30 does not change when 2π is taken off).
    if (*angle >= 2.0f * kAngleTurn || *angle < -kAngleTurn)
        *angle = std::fmod(*angle, kAngleTurn);
    while (*angle >= kAngleTurn)
        *angle -= kAngleTurn;
    while (*angle < 0.0f)
        *angle += kAngleTurn;
    return arrived;
}

} // namespace Tandry
