// The recharge of the hint compass, shared by every board that shows one:
// the charge grows while a compass ticks, the use starts it again, and the
// rings, the needle, the flash and the ready pulse animate from here. The
// player data owns one (GetHintState); it is never stored in the profile.
#pragma once

#include "game/profiles/HintWobble.h"
#include "widgets/BoundCall.h"

namespace Tandry {

class PlayerInfo;

class HintState {
public:
    // A recharge time that is not a finite number above 0 gives a compass
    // that is always ready: its charge could never complete or be drawn.
    explicit HintState(float theRechargeTime);

    // mouseAway: the ready pulse may breathe.
    void Update(float dt, bool mouseAway);
    bool IsReady() const { return charge == rechargeTime; }
    // The dial's uncharged part, (1 - charge / rechargeTime) × 2π; 0 once ready.
    float DialAngle() const;
    // A use with the owner's consent: the recharge starts again, the compass
    // flashes and every ring spins up.
    void Use();

    HintWobble innerWobble{0.5f};
    HintWobble outerWobble{0.7f};
    HintWobble needleWobble{0.8f};
    // Seconds charged; ready when it equals rechargeTime.
    float charge = 0.0f;
    float rechargeTime = 0.0f;
    // 1 after a use, falling to 0 at 1 per second.
    float flash = 0.0f;
    float pulseTime = 0.0f;
    // 0..0.3.
    float pulseLevel = 0.0f;
    // Called once each time the charge completes.
    BoundCall<void()> onReady;
    // Who bound onReady: a compass going away clears the call only when it
    // is still its own, since the next board's compass is made first.
    const void* onReadyOwner = nullptr;
};

// [Game] "HintTime" of the game ini when no state is made yet; 120 without it.
float ReadHintTime();
// The player data's state, made on first use with ReadHintTime.
HintState* GetHintState(PlayerInfo& playerData);

} // namespace Tandry
