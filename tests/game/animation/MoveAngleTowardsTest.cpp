#include "game/animation/MoveAngleTowards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

namespace {

// The dial's moves: arriving on the update it reaches the target, from
// either side of 0.
TEST(MoveAngleTowards, ArrivesOnTheUpdateItReachesTheTargetThroughZeroOrTwoPi)
{
    struct ArrivalCase {
        float from;
        float target;
        int updates;
    };
    // 0.1 to 6.2 backwards through 0: 0.1 + (2π − 6.2) = 0.1832 at 0.05.
    // 6.0 to 0.5 forwards through 2π: (2π − 6.0) + 0.5 = 0.7832 at 0.05.
    const ArrivalCase cases[] = {{0.1f, 6.2f, 4}, {6.0f, 0.5f, 16}};
    for (const ArrivalCase& c : cases) {
        SCOPED_TRACE(c.from);
        float angle = c.from;
        int updates = 1;
        while (!Tandry::MoveAngleTowards(&angle, 0.05f, c.target) && updates < 1000) {
            ++updates;
            EXPECT_GE(angle, 0.0f);
            EXPECT_LT(angle, 2.0f * kPi);
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_NEAR(angle, c.target, 1e-5f);
    }
}

// A saved angle far outside one turn is brought into range at once; one that
// is not a number becomes 0.
TEST(MoveAngleTowards, FarOutAndNonFiniteAnglesEndAtOnce)
{
    struct FarCase {
        float from;
        float after;
    };
    const FarCase cases[] = {
        {1e30f, std::fmod(1e30f, 2.0f * kPi)},
        {-1e30f, std::fmod(-1e30f, 2.0f * kPi) + 2.0f * kPi},
        {std::numeric_limits<float>::infinity(), 0.0f},
        {-std::numeric_limits<float>::infinity(), 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        // One turn and a half: the plain wrap's single subtraction.
        {3.0f * kPi + 0.01f, 3.0f * kPi + 0.01f - 0.05f - 2.0f * kPi},
    };
    for (const FarCase& c : cases) {
        SCOPED_TRACE(c.from);
        float angle = c.from;
        Tandry::MoveAngleTowards(&angle, 0.05f, 1.0f);
        EXPECT_TRUE(std::isfinite(angle));
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 2.0f * kPi);
        if (std::fabs(c.from) < 100.0f || !std::isfinite(c.from)) {
            EXPECT_NEAR(angle, c.after, 1e-4f);
        }
    }
}

} // namespace
