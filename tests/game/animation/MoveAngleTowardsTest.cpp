#include "game/animation/MoveAngleTowards.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Case {
    const char* what;
    float from;
    float target;
    float step;
    float after;
    bool arrived;
};

TEST(MoveAngleTowards, TurnsTheShorterWayAndStaysInOneTurn)
{
    const Case cases[] = {
        {"already there", 1.0f, 1.0f, 0.5f, 1.0f, true},
        {"forwards within π", 1.0f, 2.0f, 0.5f, 1.5f, false},
        {"backwards within π", 2.0f, 1.0f, 0.5f, 1.5f, false},
        {"closer than a step snaps", 1.0f, 1.25f, 0.5f, 1.25f, true},
        // 0.25 to 6.0: the short way goes backwards through 0 and wraps.
        {"backwards through 0", 0.25f, 6.0f, 0.5f, 0.25f - 0.5f + 2.0f * kPi, false},
        // 6.0 to 0.25: the short way goes forwards through 2π and wraps.
        {"forwards through 2π", 6.0f, 0.25f, 0.5f, 6.5f - 2.0f * kPi, false},
        {"snap across 0 lands in range", 6.2f, 0.05f, 0.5f, 0.05f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float angle = c.from;
        EXPECT_EQ(Tandry::MoveAngleTowards(&angle, c.step, c.target), c.arrived);
        EXPECT_NEAR(angle, c.after, 1e-5f);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 2.0f * kPi);
    }
}

TEST(MoveAngleTowards, ReachesATargetAcrossZeroInTheFewestSteps)
{
    float angle = 0.1f;
    int steps = 0;
    while (!Tandry::MoveAngleTowards(&angle, 0.1f, 2.0f * kPi - 0.25f) && steps < 100)
        ++steps;
    // 0.35 radians the short way: four steps, not sixty the long way.
    EXPECT_LE(steps, 4);
    EXPECT_NEAR(angle, 2.0f * kPi - 0.25f, 1e-5f);
}

} // namespace
