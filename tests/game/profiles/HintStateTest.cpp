// The hint compass's recharge, rings and pulse, stepped as a board steps it
// (dt 0.01), and its place in the player data.
#include "game/profiles/HintState.h"

#include "game/profiles/PlayerInfo.h"
#include "resources/ini/GameIni.h"
#include "tests/game/support/ProfileFolderFixture.h"
#include "util/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

using Tandry::HintState;
using Tandry::HintWobble;
using Tandry::PlayerInfo;

// A float π for the angle expectations.
constexpr float kPi = std::numbers::pi_v<float>;
// The step a board uses: 100 updates make one second.
constexpr float kDt = 0.01f;

// Counts onReady calls, to show that the ready signal fires only once.
struct ReadyCounter {
    void Count() { ++calls; }
    int calls = 0;
};

class HintStateTest : public ShellTest::ProfileFolderFixture {};

// HintTime=60 becomes rechargeTime, and 60 s at 0.01 a step is 6000 steps; the tolerance of one
// step allows for summing floats. The 1000 further steps show that onReady is not called again.
TEST_F(HintStateTest, BecomesReadyOnceAfterTheHintTimeAndStaysReady)
{
    SetGameIni("[Game]\nHintTime=60\n");
    PlayerInfo info;
    HintState* state = Tandry::GetHintState(info);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->rechargeTime, 60.0f);
    ReadyCounter counter;
    state->onReady = Tandry::BoundCall<void()>(&counter, &ReadyCounter::Count);
    int readyTick = 0;
    for (int tick = 1; tick <= 7000; ++tick) {
        state->Update(kDt, true);
        if (readyTick == 0 && state->IsReady())
            readyTick = tick;
    }
    EXPECT_NEAR(readyTick, 6000, 1);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_TRUE(state->IsReady());
}

TEST(HintStateSteps, AStepThatLandsExactlyOnTheHintTimeCompletesTheCharge)
{
    // 20 is a whole number of these steps, so the last one meets the hint
    // time exactly instead of passing it.
    for (const float dt : {0.5f, 0.25f}) {
        SCOPED_TRACE(dt);
        HintState state(20.0f);
        ReadyCounter counter;
        state.onReady = Tandry::BoundCall<void()>(&counter, &ReadyCounter::Count);
        // This gives 40 steps for 0.5 and 80 for 0.25. The loop stops one short so that the last
        // step can be watched on its own.
        const int steps = static_cast<int>(20.0f / dt);
        for (int step = 1; step < steps; ++step)
            state.Update(dt, true);
        EXPECT_FALSE(state.IsReady());
        EXPECT_NE(state.needleWobble.angle, 0.0f) << "the needle shows the charge";
        state.Update(dt, true);
        EXPECT_TRUE(state.IsReady());
        EXPECT_EQ(counter.calls, 1);
        EXPECT_EQ(state.needleWobble.angle, 0.0f) << "the needle starts again from the top";
        EXPECT_EQ(state.needleWobble.speed, 0.0f);
        // Ten more steps after ready do not call onReady again.
        for (int step = 0; step < 10; ++step)
            state.Update(dt, true);
        EXPECT_EQ(counter.calls, 1);
    }
}

// Zero, a negative value, NaN, infinity and a value that overflows a float are each taken as ready
// at once. The dial reads 0, and a use leaves the state ready.
TEST_F(HintStateTest, AHintTimeThatIsNoPositiveNumberIsReadyAtOnceWithAFullDial)
{
    const char* values[] = {"0", "-5", "nan", "inf", "1e999"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        SetGameIni(std::string("[Game]\nHintTime=") + value + "\n");
        PlayerInfo info;
        HintState* state = Tandry::GetHintState(info);
        EXPECT_TRUE(state->IsReady());
        for (int tick = 0; tick < 10; ++tick)
            state->Update(kDt, true);
        EXPECT_TRUE(state->IsReady());
        EXPECT_EQ(state->DialAngle(), 0.0f);
        state->Use();
        EXPECT_TRUE(state->IsReady()) << "a use cannot start a recharge that never ends";
    }
}

// The profile is saved once without a hint state and once with a charged one. The files match byte
// for byte, so the state lives only in the player data.
TEST_F(HintStateTest, MadeOnceAndKeptInThePlayerDataNeverInTheProfile)
{
    UseNewProfile(L"Ann");
    SetGameIni("[Game]\nHintTime=30\n");
    PlayerInfo info;
    info.Save();
    Tandry::GetProfileManager().SaveCurrentProfile();
    const std::string without = TestSupport::ReadFile(Profiles() / "profile0.prf");

    HintState* state = Tandry::GetHintState(info);
    for (int tick = 0; tick < 500; ++tick)
        state->Update(kDt, true);
    EXPECT_EQ(Tandry::GetHintState(info), state);
    // 500 steps of 0.01 give 5 s of charge.
    EXPECT_NEAR(state->charge, 5.0f, 0.01f);
    PlayerInfo other;
    EXPECT_NE(Tandry::GetHintState(other), state) << "each player data has its own";

    info.Save();
    Tandry::GetProfileManager().SaveCurrentProfile();
    EXPECT_EQ(TestSupport::ReadFile(Profiles() / "profile0.prf"), without);
}

// A charge of 15 of 60 puts the dial at (1 − 15/60)·2π = 3π/2. One step from 0 turns back by
// 5·0.01 and wraps to 2π − 0.05. The π/2 gap closes in about 0.31 s, well within the 200 steps.
TEST(HintStateSteps, TheNeedleShowsTheChargeTurningTheShorterWayAtFiveRadiansPerSecond)
{
    HintState state(60.0f);
    state.charge = 15.0f;
    state.needleWobble.angle = 0.0f;
    // The dial stands at 3π/2: the short way from 0 is backwards through 0.
    state.Update(kDt, true);
    EXPECT_NEAR(state.needleWobble.angle, 2.0f * kPi - 5.0f * kDt, 1e-4f);
    for (int tick = 0; tick < 200; ++tick)
        state.Update(kDt, true);
    EXPECT_NEAR(state.needleWobble.angle, state.DialAngle(), 1e-4f) << "it catches up and follows";
    EXPECT_NEAR(state.DialAngle(), (1.0f - state.charge / 60.0f) * 2.0f * kPi, 1e-5f);
}

// The second argument true means away from the mouse. The pulse then rises by dt each step, so one
// step gives 0.01, up to 0.3. The pulse time counts the 0.5 s of steps, and 0.4 s under the mouse
// brings both back to zero.
TEST(HintStateSteps, ThePulseBreathesAwayFromTheMouseAndFadesUnderIt)
{
    HintState state(1.0f);
    state.charge = 1.0f;
    for (int tick = 0; tick < 50; ++tick)
        state.Update(kDt, true);
    EXPECT_NEAR(state.pulseLevel, 0.3f, 1e-5f);
    EXPECT_NEAR(state.pulseTime, 0.5f, 1e-3f);
    for (int tick = 0; tick < 40; ++tick)
        state.Update(kDt, false);
    EXPECT_EQ(state.pulseLevel, 0.0f);
    EXPECT_EQ(state.pulseTime, 0.0f);
    state.Update(kDt, true);
    EXPECT_NEAR(state.pulseLevel, kDt, 1e-6f) << "away, it returns towards 0.3";
}

// A use empties the charge, sets the flash to 1 and sends all three wobbles toward speed 5 at
// acceleration 3. The flash then falls by dt, so 0.25 s leaves 0.75.
TEST(HintStateSteps, AUseRestartsTheChargeFlashesAndSpinsEveryRing)
{
    HintState state(10.0f);
    state.charge = 10.0f;
    state.Use();
    EXPECT_EQ(state.charge, 0.0f);
    EXPECT_EQ(state.flash, 1.0f);
    for (const HintWobble* wobble : {&state.innerWobble, &state.outerWobble, &state.needleWobble}) {
        EXPECT_EQ(wobble->targetSpeed, 5.0f);
        EXPECT_EQ(wobble->currentAccel, 3.0f);
        EXPECT_TRUE(wobble->toTarget);
    }
    state.Update(0.25f, true);
    EXPECT_EQ(state.flash, 0.75f);
    EXPECT_FALSE(state.IsReady());
}

TEST(HintWobbleSteps, EasesToItsTargetBackToRestAndDrawsANewTarget)
{
    // A fixed seed makes the constructor's random target repeatable; the target falls within ±0.5,
    // the value given to the constructor.
    Tandry::CrtSeed(7);
    HintWobble wobble(0.5f);
    EXPECT_GE(wobble.targetSpeed, -0.5f);
    EXPECT_LE(wobble.targetSpeed, 0.5f);
    wobble.targetSpeed = 0.2f;
    wobble.currentAccel = 0.1f;

    struct Step {
        float speed;
        bool toTarget;
    };
    // dt 1: 0.1 per update; a step equal to the distance still moves by it.
    const Step steps[] = {
        {0.1f, true}, {0.2f, true}, {0.2f, false}, {0.1f, false}, {0.0f, false},
    };
    // With dt 1, the expected angle is the running sum of the expected speeds.
    float angle = 0.0f;
    for (const Step& step : steps) {
        wobble.Update(1.0f);
        angle += step.speed;
        EXPECT_NEAR(wobble.speed, step.speed, 1e-6f);
        EXPECT_EQ(wobble.toTarget, step.toTarget);
        EXPECT_NEAR(wobble.angle, angle, 1e-5f);
    }
    // At rest: the phase turns over at once, with a new target at the base acceleration.
    wobble.currentAccel = 9.0f;
    wobble.Update(1.0f);
    EXPECT_TRUE(wobble.toTarget);
    EXPECT_EQ(wobble.currentAccel, HintWobble::kAccel);
    EXPECT_GE(wobble.targetSpeed, -0.5f);
    EXPECT_LE(wobble.targetSpeed, 0.5f);
}

// The first wrap is 0.25 − 1·0.5 = −0.25, which becomes 2π − 0.25. The second is 2π − 0.1 + 0.5,
// which wraps to 0.4.
TEST(HintWobbleSteps, TheAngleWrapsIntoOneTurn)
{
    HintWobble wobble(0.5f);
    wobble.toTarget = true;
    wobble.targetSpeed = -1.0f;
    wobble.speed = -1.0f;
    wobble.angle = 0.25f;
    wobble.Update(0.5f);
    EXPECT_NEAR(wobble.angle, 2.0f * kPi - 0.25f, 1e-5f);
    wobble.angle = 2.0f * kPi - 0.1f;
    wobble.speed = 1.0f;
    wobble.targetSpeed = 1.0f;
    wobble.toTarget = true;
    wobble.Update(0.5f);
    EXPECT_NEAR(wobble.angle, 0.4f, 1e-5f);
}

} // namespace
