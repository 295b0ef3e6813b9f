// The door lock on the fixture scene "gamehall" with its judgement replaced
// by rules of the test's: four right turns open it and the win follows at
// 3P; a turn takes π/3 s and ignores clicks; wrong turns shake, sound and,
// three in a row, drop a pin; the aim stays in the upper half; the pins'
// lifts follow the lock angle. And the default rule, as a table.
#include "game/minigames/DoorLockJudge.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "tests/game/minigames/MinigameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>

namespace {

using MinigameTest::MinigameFixture;
using Tandry::DoorLockJudge;
using Tandry::QstFieldDoorLock;

constexpr float kLockPi = std::numbers::pi_v<float>;
constexpr float kP = QstFieldDoorLock::kPinAngle;

// Answers from a script of verdicts; past its end, the last one again.
class ScriptedJudge : public DoorLockJudge {
public:
    explicit ScriptedJudge(std::vector<bool> script) : mScript(std::move(script)) {}
    bool IsRightTurn(float, const std::vector<int>&, int) override
    {
        const bool verdict = mScript[std::min(mAsked, mScript.size() - 1)];
        ++mAsked;
        return verdict;
    }

private:
    std::vector<bool> mScript;
    size_t mAsked = 0;
};

class QstFieldDoorLockTest : public MinigameFixture {
protected:
    QstFieldDoorLock* OpenLock(std::vector<bool> verdicts)
    {
        WriteGameHall();
        OpenHost("gamehall");
        QstFieldDoorLock* lock = OpenGame<QstFieldDoorLock>("lock");
        EXPECT_NE(lock, nullptr);
        if (lock != nullptr)
            lock->SetJudge(std::make_unique<ScriptedJudge>(std::move(verdicts)));
        Played();
        return lock;
    }
    // A click inside the field's content, away from its buttons.
    static void Click(QstFieldDoorLock& lock) { ClickAt(lock, 150.0f, 300.0f); }
    // Updates until the turn is over.
    int FinishTurn(QstFieldDoorLock& lock)
    {
        int updates = 0;
        while (lock.turning && updates < 500) {
            Run(1);
            ++updates;
        }
        return updates;
    }
};

TEST_F(QstFieldDoorLockTest, FourRightTurnsOpenTheLockAndTheWinFollowsAtThreeP)
{
    QstFieldDoorLock* lock = OpenLock({true});
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->skipShown);
    EXPECT_FLOAT_EQ(lock->lockAngle, -2.0f * kP);
    for (int turn = 1; turn <= 4; ++turn) {
        SCOPED_TRACE(turn);
        Click(*lock);
        EXPECT_EQ(Played(), std::vector<std::string>{"lockturn"});
        FinishTurn(*lock);
        EXPECT_EQ(lock->step, turn);
        EXPECT_EQ(Played(), std::vector<std::string>{"turn_right"});
        EXPECT_EQ(lock->opened, turn == 4);
    }
    EXPECT_FLOAT_EQ(lock->lockTarget, 3.0f * kP);
    int updates = 0;
    while (!lock->won && updates < 1000) {
        Run(1);
        ++updates;
    }
    EXPECT_TRUE(lock->won);
    // Reset with the lock still opened: it rests one pin angle further on.
    EXPECT_FLOAT_EQ(lock->lockAngle, -kP);
    EXPECT_TRUE(lock->opened) << "the lock stays opened";
    Run(1);
    EXPECT_EQ(host->bubbles.size(), 1u);
    Run(50);
    EXPECT_EQ(host->bubbles.size(), 1u);
}

TEST_F(QstFieldDoorLockTest, AClickDuringATurnDoesNothingAndATurnTakesAThirdOfPiSeconds)
{
    QstFieldDoorLock* lock = OpenLock({true});
    ASSERT_NE(lock, nullptr);
    Click(*lock);
    Played();
    Run(10);
    const float angle = lock->cylinderAngle;
    Click(*lock);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(lock->turnsSinceRight, 1) << "the second click counted nothing";
    EXPECT_EQ(lock->forwardTarget, kLockPi);
    const int updates = 10 + FinishTurn(*lock);
    EXPECT_GT(lock->cylinderAngle, angle);
    // π at 0.03 per update, then the back phase's one update at the target.
    EXPECT_NEAR(updates, 106, 1) << "π/3 s";
}

TEST_F(QstFieldDoorLockTest, WrongTurnsShakeSoundAndTheThirdInARowDropsAPin)
{
    QstFieldDoorLock* lock = OpenLock({true, false});
    ASSERT_NE(lock, nullptr);
    Click(*lock);
    FinishTurn(*lock);
    ASSERT_EQ(lock->step, 1);
    Played();
    for (int wrong = 1; wrong <= 3; ++wrong) {
        SCOPED_TRACE(wrong);
        Click(*lock);
        std::vector<std::string> heard;
        int shaking = 0;
        bool offsetSeen = false;
        while (lock->turning) {
            Run(1);
            for (const std::string& name : Played())
                heard.push_back(name);
            if (lock->wrongTime > 0.0f) {
                ++shaking;
                offsetSeen = offsetSeen || lock->shake.offsetX != 0.0f || lock->shake.offsetY != 0.0f;
            }
        }
        EXPECT_EQ(heard, (std::vector<std::string>{"lockturn", "lockturn_wrong", "turn_wrong"}));
        EXPECT_NEAR(shaking, 70, 1) << "0.7 s";
        EXPECT_TRUE(offsetSeen);
        EXPECT_EQ(lock->shake.offsetX, 0.0f);
        EXPECT_EQ(lock->step, wrong < 3 ? 1 : 0);
    }
    // Always wrong from here: the step never falls below 0.
    for (int wrong = 0; wrong < 4; ++wrong) {
        Click(*lock);
        FinishTurn(*lock);
        EXPECT_EQ(lock->step, 0);
        const std::vector<std::string> heard = Played();
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "turn_wrong"), 0) << "no pin to lose";
    }
}

TEST_F(QstFieldDoorLockTest, TheAimStaysInTheUpperHalf)
{
    QstFieldDoorLock* lock = OpenLock({true});
    ASSERT_NE(lock, nullptr);
    struct AimCase {
        float x;
        float y;
        float aim;
    };
    const AimCase cases[] = {
        {250.0f, 150.0f, 0.0f},          {350.0f, 250.0f, kLockPi / 2.0f},   {150.0f, 250.0f, -kLockPi / 2.0f},
        {260.0f, 350.0f, 1.5707964f},    {240.0f, 350.0f, -1.5707964f},  {350.0f, 150.0f, kLockPi / 4.0f},
    };
    for (const AimCase& c : cases) {
        lock->MouseMove(FieldX(*lock, c.x), FieldY(*lock, c.y));
        EXPECT_NEAR(lock->aimAngle, c.aim, 1e-5f) << c.x << "," << c.y;
    }
}

TEST_F(QstFieldDoorLockTest, PinLiftsFollowTheLockAngle)
{
    QstFieldDoorLock* lock = OpenLock({true});
    ASSERT_NE(lock, nullptr);
    struct LiftCase {
        float lockAngle;
        float lifts[4];
    };
    const LiftCase cases[] = {
        {-2.0f * kP, {0.0f, 0.0f, 0.0f, 0.0f}},
        {-1.5f * kP, {0.5f, 0.0f, 0.0f, 0.0f}},
        {0.5f * kP, {1.0f, 1.0f, 0.5f, 0.0f}},
        {2.0f * kP, {1.0f, 1.0f, 1.0f, 1.0f}},
        {3.0f * kP, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const LiftCase& c : cases) {
        lock->lockAngle = c.lockAngle;
        lock->SetPinLifts();
        for (int pin = 0; pin < 4; ++pin)
            EXPECT_NEAR(lock->pins[pin].lift, c.lifts[pin], 1e-5f) << c.lockAngle << " pin " << pin;
    }
}

TEST(DoorLockJudgeTest, TheDefaultRuleAcceptsOnlyThePinsQuarter)
{
    struct QuarterCase {
        float angle;
        int quarter;
    };
    const QuarterCase cases[] = {
        {-kLockPi / 2.0f, 0}, {-kLockPi / 4.0f - 0.01f, 0}, {-kLockPi / 4.0f + 0.01f, 1}, {-0.01f, 1}, {0.01f, 2},
        {kLockPi / 4.0f - 0.01f, 2}, {kLockPi / 4.0f + 0.01f, 3}, {kLockPi / 2.0f, 3}, {10.0f, 3}, {-10.0f, 0},
    };
    DoorLockJudge judge;
    for (const QuarterCase& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(DoorLockJudge::Quarter(c.angle), c.quarter);
        for (int position = 0; position < 4; ++position) {
            const std::vector<int> positions = {3 - position, position, 0, 0};
            EXPECT_EQ(judge.IsRightTurn(c.angle, positions, 1), position == c.quarter);
        }
        EXPECT_FALSE(judge.IsRightTurn(c.angle, {0, 1, 2, 3}, 4)) << "every pin set";
        EXPECT_FALSE(judge.IsRightTurn(c.angle, {0, 1, 2, 3}, -1));
    }
}

} // namespace
