#include "game/animation/MoveAngleTowards.h"

#include "game/animation/MoveTowards.h"

#include <cmath>
#include <numbers>

namespace Tandry {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kAngleTurn = 2.0f * kPi;

} // namespace

float WrapAngle(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    // Far out, subtracting a turn at a time would never get there in float
    // (a saved angle of 1e30 does not change when 2π is taken off).
    if (angle >= 2.0f * kAngleTurn || angle < -kAngleTurn)
        angle = std::fmod(angle, kAngleTurn);
    while (angle >= kAngleTurn)
        angle -= kAngleTurn;
    while (angle < 0.0f)
        angle += kAngleTurn;
    return angle;
}

bool MoveAngleTowards(float* angle, float step, float target)
{
    if (*angle == target)
        return true;
    if (std::fabs(*angle - target) > kPi)
        target += target < *angle ? kAngleTurn : -kAngleTurn;
    const bool arrived = MoveTowards(angle, step, target);
    *angle = WrapAngle(*angle);
    return arrived;
}

} // namespace Tandry
