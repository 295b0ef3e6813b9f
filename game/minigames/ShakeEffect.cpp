/*
 * Keeps a jittering offset: Update eases offsetX and offsetY towards random targets at speed
 * pixels per second, and draws new targets and a new interval when the timer runs out.
 */
#include "game/minigames/ShakeEffect.h"

#include "game/animation/MoveTowards.h"
#include "util/RandomGenerator.h"

#include <cstdint>

namespace Tandry {

namespace {

// Unsigned remainder: -amplitude .. amplitude - 1. An amplitude of 0 (or
// below) keeps the target at 0 instead of dividing by 0.
int ShakeTarget(int amplitude)
{
    if (amplitude <= 0)
        return 0;
    // With amplitude 3, span is 6 and the result runs from -3 to 2.
    const auto span = static_cast<uint32_t>(amplitude) * 2u;
    const auto drawn = static_cast<uint32_t>(RandomGenerator::Global().Next());
    return static_cast<int>(drawn % span) - amplitude;
}

} // namespace

ShakeEffect::ShakeEffect(int shakeX, int shakeY, float shortest, float longest, float pixelsPerSecond)
    : amplitudeX(shakeX), amplitudeY(shakeY), shortestInterval(shortest), longestInterval(longest),
      speed(pixelsPerSecond)
{
}

void ShakeEffect::Update(float dt)
{
    // Targets hold still between draws, so the offset settles on them until the timer runs out.
    MoveTowards(&offsetX, speed * dt, static_cast<float>(targetX));
    MoveTowards(&offsetY, speed * dt, static_cast<float>(targetY));
    if (!MoveTowards(&timer, dt, 0.0f))
        return;
    targetX = ShakeTarget(amplitudeX);
    targetY = ShakeTarget(amplitudeY);
    timer = RandomFloat(shortestInterval, longestInterval);
}

void ShakeEffect::Stop()
{
    offsetX = 0.0f;
    offsetY = 0.0f;
    timer = 0.0f;
}

} // namespace Tandry
