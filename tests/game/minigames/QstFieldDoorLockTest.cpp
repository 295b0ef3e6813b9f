// The door lock on the fixture scene "gamehall" with its judgement replaced
// by rules of the test's: four right turns open it and the win follows at
// 3P; a turn takes π/3 s and ignores clicks; wrong turns shake, sound and,
// three in a row, drop a pin; the aim stays in the upper half; the pins'
// lifts follow the lock angle. And the default rule: the hairpin on the
// arrow as drawn at the click, within ten degrees.
#include "game/minigames/DoorLockJudge.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "tests/game/minigames/MinigameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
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
    bool IsRightTurn(float, float) override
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

TEST(DoorLockJudgeTest, AHairpinWithinTenDegreesOfTheArrowIsRight)
{
    constexpr float kDegree = kLockPi / 180.0f;
    struct JudgeCase {
        float hairpin;
        float arrow;
        bool right;
    };
    const JudgeCase cases[] = {
        // On the arrow at each place it rests on before a pin is set.
        {-2.0f * kP, -2.0f * kP, true},
        {-kP, -kP, true},
        {0.0f, 0.0f, true},
        {kP, kP, true},
        // Just inside and just outside ten degrees, to either side.
        {-kP + 9.9f * kDegree, -kP, true},
        {-kP - 9.9f * kDegree, -kP, true},
        {-kP + 10.1f * kDegree, -kP, false},
        {-kP - 10.1f * kDegree, -kP, false},
        // Still on the last pin's place once the arrow has moved on.
        {-2.0f * kP, -kP, false},
        {0.0f, kP, false},
        // Mirrored: the sides are not confused.
        {kP, -kP, false},
        {-kLockPi / 2.0f, kLockPi / 2.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, false},
    };
    DoorLockJudge judge;
    for (const JudgeCase& c : cases)
        EXPECT_EQ(judge.IsRightTurn(c.hairpin, c.arrow), c.right) << c.hairpin << " at " << c.arrow;
}

// The arrow the turn is judged against is the one drawn when the click
// started it, though the lock's angle creeps on during the turn.
TEST_F(QstFieldDoorLockTest, ATurnIsJudgedAgainstTheArrowAsDrawnAtTheClick)
{
    QstFieldDoorLock* lock = OpenLock({true});
    ASSERT_NE(lock, nullptr);
    lock->SetJudge(std::make_unique<DoorLockJudge>());
    // The first pin set: the arrow has 1 P to creep, 0.69 s at 0.5 rad/s.
    lock->pinPositions = {0, 0, 0, 0};
    lock->hairpinAngle = lock->aimAngle = -2.0f * kP;
    Click(*lock);
    FinishTurn(*lock);
    ASSERT_EQ(lock->step, 1);
    ASSERT_LT(lock->lockAngle, -1.5f * kP) << "the arrow is still on its way";
    // Aimed at the arrow as it stands now, nearly a pin short of where it
    // comes to rest during the turn.
    const float drawn = lock->ArrowAngle();
    ASSERT_GT(std::fabs(drawn - (-kP)), DoorLockJudge::kTolerance);
    lock->hairpinAngle = lock->aimAngle = drawn;
    Click(*lock);
    FinishTurn(*lock);
    EXPECT_EQ(lock->step, 2) << "the drawn arrow " << drawn << " was aimed at";
}

} // namespace
