/*
 * Each Update moves the speed by at most currentAccel × dt towards its goal, then turns the angle.
 * Reaching the goal flips between easing to a random target and easing back to rest.
 */
#include "game/profiles/HintWobble.h"

#include "util/RandomGenerator.h"

#include <numbers>

namespace Tandry {

HintWobble::HintWobble(float theAmplitude)
    : amplitude(theAmplitude)
{
    Randomise();
}

void HintWobble::Randomise()
{
    targetSpeed = RandomFloat(-amplitude, amplitude);
    // Restores the normal rate after a spin-up raised it.
    currentAccel = accel;
}

void HintWobble::Update(float dt)
{
    const float target = toTarget ? targetSpeed : 0.0f;
    if (speed != target) {
        const float step = currentAccel * dt;
        const float distance = speed < target ? target - speed : speed - target;
        // A step that would overshoot snaps onto the goal.
        if (step > distance) {
            speed = target;
            TurnOver();
        } else {
            speed += speed < target ? step : -step;
        }
    } else {
        TurnOver();
    }
    constexpr float kWobbleTurn = 2.0f * std::numbers::pi_v<float>;
    angle += dt * speed;
    if (angle >= kWobbleTurn)
        angle -= kWobbleTurn;
    else if (angle < 0.0f)
        angle += kWobbleTurn;
}

void HintWobble::TurnOver()
{
    if (toTarget) {
        toTarget = false;
    } else {
        toTarget = true;
        Randomise();
    }
}

} // namespace Tandry
