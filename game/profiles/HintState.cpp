/*
 * Advances the hint compass each frame. Update grows the charge until it equals the recharge time
 * and fires onReady on the step that gets there, then drives the flash, the ready pulse, the three
 * wobbles and the needle. Use empties the charge and spins every wobble up. GetHintState builds
 * the player data's one state lazily.
 */
#include "game/profiles/HintState.h"

#include "game/animation/MoveAngleTowards.h"
#include "game/animation/MoveTowards.h"
#include "game/profiles/PlayerInfo.h"
#include "resources/ini/GameIni.h"

#include <cmath>
#include <numbers>

namespace Tandry {

namespace {

constexpr float kHintTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kHintPulseStrength = 0.3f;
constexpr float kHintNeedleSpeed = 5.0f;
// A used hint's spin aims at 5 rad/s at 3 rad/s², so a ring at rest gets there in about 1.7 s,
// eases back to rest just as long, then drifts randomly again.
constexpr float kHintSpinSpeed = 5.0f;
constexpr float kHintSpinAccel = 3.0f;

void SpinWobble(HintWobble& wobble)
{
    wobble.targetSpeed = kHintSpinSpeed;
    wobble.toTarget = true;
    wobble.currentAccel = kHintSpinAccel;
}

} // namespace

HintState::HintState(float theRechargeTime)
    : rechargeTime(std::isfinite(theRechargeTime) && theRechargeTime > 0.0f ? theRechargeTime : 0.0f)
{
}

void HintState::Update(float dt, bool mouseAway)
{
    bool charging = false;
    if (charge != rechargeTime) {
        // Reaching the recharge time completes the charge as passing it does;
        // otherwise a step that lands on it would leave the compass ready
        // without its effect and with the needle still on the dial.
        if (dt >= rechargeTime - charge || charge + dt >= rechargeTime) {
            // The charge snaps to exactly rechargeTime, which IsReady compares with, and the
            // needle comes to rest on 0 for its wobble.
            charge = rechargeTime;
            needleWobble.angle = 0.0f;
            needleWobble.speed = 0.0f;
            needleWobble.targetSpeed = 0.0f;
            onReady();
        } else {
            charge += dt;
            charging = true;
        }
    }
    // The frame that completes the charge already counts as ready.
    const bool ready = !charging;

    MoveTowards(&flash, dt, 0.0f);

    const float pulseTarget = ready && mouseAway ? kHintPulseStrength : 0.0f;
    // pulseTime is zeroed only when MoveTowards returns true with a target of 0, never while the
    // pulse aims at its peak.
    if (MoveTowards(&pulseLevel, dt, pulseTarget) && pulseTarget == 0.0f)
        pulseTime = 0.0f;

    outerWobble.Update(dt);
    innerWobble.Update(dt);
    if (ready)
        needleWobble.Update(dt);
    else
        MoveAngleTowards(&needleWobble.angle, kHintNeedleSpeed * dt, DialAngle());

    if (pulseLevel != 0.0f)
        pulseTime += dt;
}

float HintState::DialAngle() const
{
    // Testing IsReady first keeps a zero recharge time away from the division. With rechargeTime
    // 120 and charge 30, the angle is (1 − 0.25) × 2π = 1.5π.
    if (IsReady())
        return 0.0f;
    return (1.0f - charge / rechargeTime) * kHintTwoPi;
}

void HintState::Use()
{
    // With a zero recharge time, a charge of 0 still equals it, so the compass stays ready.
    charge = 0.0f;
    flash = 1.0f;
    SpinWobble(innerWobble);
    SpinWobble(outerWobble);
    SpinWobble(needleWobble);
}

float ReadHintTime()
{
    return gGameIni.GetFloat("HintTime", "Game", 120.0f);
}

HintState* GetHintState(PlayerInfo& playerData)
{
    // The recharge time is read only here, once per player data.
    if (!playerData.hintState)
        playerData.hintState = std::make_unique<HintState>(ReadHintTime());
    return playerData.hintState.get();
}

} // namespace Tandry
