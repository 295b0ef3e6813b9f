// The safe on the fixture scene "gamehall": the dial's turns along the
// shorter arc at 5 radians per second, the queue of digits, the judgement
// only at the last digit's angle, the refused presses, the glow, and the
// saved attempt with the attempts the safe could not have made dropped.
#include "game/animation/MoveAngleTowards.h"
#include "game/minigames/QstFieldSeif.h"
#include "game/quest/scene/QstScene.h"
#include "tests/game/minigames/MinigameFixture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <numbers>

namespace {

using MinigameTest::MinigameFixture;
using Tandry::QstFieldSeif;

constexpr float kSafePi = std::numbers::pi_v<float>;

class QstFieldSeifTest : public MinigameFixture {
protected:
    // Writes the scene with this combination, opens it and finds the safe. EXPECT_NE is used
    // because ASSERT cannot return a value, so callers assert again. The closing Played() drains
    // the sounds queued while opening, so a test's first Played() sees only its own presses.
    QstFieldSeif* OpenSafe(const std::string& combination = "1234")
    {
        WriteGameHall("", combination);
        OpenHost("gamehall");
        QstFieldSeif* safe = OpenGame<QstFieldSeif>("safe");
        EXPECT_NE(safe, nullptr);
        Played();
        return safe;
    }
    // Clicks the digit's button at its screen point, as a player would.
    void Press(QstFieldSeif& safe, int digit) { ClickAt(safe, SafeButtonX(digit), SafeButtonY(digit)); }
    // Loop updates until the dial rests at angle (or the limit); the count.
    int UpdatesUntilAt(QstFieldSeif& safe, float angle, int limit = 400)
    {
        // Counts single updates until the dial is within 1e-4 of the angle. It returns 0 if the
        // dial is already there, and returns the limit if the dial never arrives, so the caller's
        // count check fails instead of looping forever.
        int updates = 0;
        while (std::fabs(safe.dialAngle - angle) > 1e-4f && updates < limit) {
            Run(1);
            ++updates;
        }
        return updates;
    }
};

TEST_F(QstFieldSeifTest, ADigitRightOfTheDialTurnsItToThreeHalvesPiTheShortWay)
{
    QstFieldSeif* safe = OpenSafe();
    ASSERT_NE(safe, nullptr);
    EXPECT_FALSE(safe->skipShown);
    Press(*safe, 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"safe_turn"});
    ASSERT_EQ(safe->turns.size(), 1u);
    EXPECT_FLOAT_EQ(safe->turns.front(), -kSafePi / 2.0f);
    // One update at 5 rad/s moves 0.05 rad. Turning down from 0 wraps the angle to just under 2π,
    // so the queued target −π/2 and the resting angle 1.5π are the same place.
    Run(1);
    EXPECT_NEAR(safe->dialAngle, 2.0f * kSafePi - 0.05f, 1e-5f) << "backwards through 0";
    // π/2 at 0.05 per update: 32 updates in all (the last one snaps).
    EXPECT_EQ(UpdatesUntilAt(*safe, 1.5f * kSafePi) + 1, 32);
    // Twenty more updates leave the dial where it is: one digit of four does not finish the
    // attempt, so nothing is judged.
    Run(20);
    EXPECT_NEAR(safe->dialAngle, 1.5f * kSafePi, 1e-4f) << "an incomplete attempt waits at its digit";
    EXPECT_EQ(safe->entered, "1");
}

TEST_F(QstFieldSeifTest, QuickDigitsAreVisitedInOrderAndTheDialWaitsAtTheThird)
{
    QstFieldSeif* safe = OpenSafe();
    ASSERT_NE(safe, nullptr);
    Press(*safe, 1);
    Press(*safe, 2);
    Press(*safe, 3);
    EXPECT_EQ(safe->entered, "123");
    std::vector<float> rests;
    // −1 is outside the dial's range of [0, 2π), so the first update can never look like a rest.
    float last = -1.0f;
    for (int update = 0; update < 200; ++update) {
        Run(1);
        // A turn's end is where the queue's front changed or the dial stopped.
        if (safe->dialAngle == last && (rests.empty() || rests.back() != last))
            rests.push_back(last);
        last = safe->dialAngle;
    }
    // Only one resting angle was recorded, and it is π/2, the third digit's angle. The turns to 1
    // and 2 are run through without an update on which the dial stands still.
    ASSERT_EQ(rests.size(), 1u) << "no wait before the third";
    EXPECT_NEAR(rests[0], kSafePi / 2.0f, 1e-4f);
    // The third digit's turn stays queued while the incomplete attempt waits there.
    EXPECT_EQ(safe->turns.size(), 1u);
}

TEST_F(QstFieldSeifTest, AWrongAttemptIsJudgedOnlyWhenTheDialReachesTheLastDigit)
{
    QstFieldSeif* safe = OpenSafe("1234");
    ASSERT_NE(safe, nullptr);
    for (int digit : {1, 2, 3, 5})
        Press(*safe, digit);
    // Each accepted press plays its turn sound at once, while the judgement waits for the dial.
    EXPECT_EQ(Played(), (std::vector<std::string>{"safe_turn", "safe_turn", "safe_turn", "safe_turn"}));
    std::vector<std::string> judged;
    // Drains the sounds update by update, stopping at the first update that plays anything.
    for (int updates = 0; judged.empty() && updates < 400; ++updates) {
        Run(1);
        judged = Played();
    }
    EXPECT_EQ(judged, std::vector<std::string>{"wrong_turn"});
    // 5 lies at 130°: the judgement is on the update the dial gets there.
    EXPECT_TRUE(safe->entered.empty());
    EXPECT_TRUE(safe->turns.empty());
    // Digit 5's angle is atan2 of the button's offsets from (250, 250), with x first. The boolean
    // adds 2π only when the result is negative, which brings it into the dial's [0, 2π).
    const float fifth = std::atan2(250.0f - SafeButtonX(5), 250.0f - SafeButtonY(5));
    EXPECT_NEAR(safe->dialAngle, fifth + 2.0f * kSafePi * (fifth < 0.0f), 1e-4f);
    EXPECT_FALSE(safe->won);
    // The judgement releases every button, but the lit ones keep their glow to fade.
    for (const Tandry::SafeButton& button : safe->digitButtons)
        EXPECT_FALSE(button.pressed);
    EXPECT_GT(safe->digitButtons[1].glow, 0.9f) << "the lights fade out afterwards";
    // After 400 updates the dial has turned back to 0 and digit 1's glow has faded out completely.
    Run(400);
    EXPECT_EQ(safe->dialAngle, 0.0f);
    EXPECT_EQ(safe->digitButtons[1].glow, 0.0f);
}

TEST_F(QstFieldSeifTest, TheRightAttemptOpensAndResetsTheSafe)
{
    QstFieldSeif* safe = OpenSafe("1234");
    ASSERT_NE(safe, nullptr);
    for (int digit : {1, 2, 3, 4})
        Press(*safe, digit);
    // Drops the four turn sounds, so only the opening sound is left to check.
    Played();
    Run(400);
    EXPECT_EQ(Played(), std::vector<std::string>{"safe_open"});
    EXPECT_TRUE(safe->won);
    // The scene's OnWin runs once, giving one bubble.
    EXPECT_EQ(host->bubbles.size(), 1u);
    EXPECT_TRUE(safe->entered.empty());
    EXPECT_EQ(safe->dialAngle, 0.0f);
}

TEST_F(QstFieldSeifTest, RefusedPresses)
{
    struct PressCase {
        const char* combination;
        std::vector<int> presses;
        const char* entered;
    };
    // An empty combination refuses every digit, and a two-digit one refuses a third digit.
    const PressCase cases[] = {
        // The fourth digit repeats the third: its button is already pressed.
        {"1233", {1, 2, 3, 3}, "123"},
        {"", {1, 2}, ""},
        {"12", {1, 2, 3}, "12"},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.combination);
        // Each case opens a fresh host and scene controller, so no state carries over from the
        // previous combination.
        CloseHost();
        Tandry::ResetQstGameControllerScene();
        QstFieldSeif* safe = OpenSafe(c.combination);
        ASSERT_NE(safe, nullptr);
        for (int digit : c.presses)
            Press(*safe, digit);
        EXPECT_EQ(safe->entered, c.entered);
        // Each accepted press plays one sound and each refused press plays none, so the sound
        // count equals the accepted digits.
        EXPECT_EQ(Played().size(), std::string(c.entered).size());
    }
}

TEST_F(QstFieldSeifTest, AHoveredButtonGlowsAtHalfAndFadesAtThreePerSecond)
{
    QstFieldSeif* safe = OpenSafe();
    ASSERT_NE(safe, nullptr);
    // MouseMove takes field coordinates, so the button's screen point is converted first.
    safe->MouseMove(FieldX(*safe, SafeButtonX(6)), FieldY(*safe, SafeButtonY(6)));
    EXPECT_EQ(safe->hovered, 6);
    // Thirty updates are enough for the glow to rise to 0.5, and it is held exactly there.
    Run(30);
    EXPECT_EQ(safe->digitButtons[6].glow, 0.5f);
    safe->MouseLeave();
    EXPECT_EQ(safe->hovered, QstFieldSeif::kNone);
    Run(8);
    // Fading at 0.03 per update, 8 updates give 0.5 − 0.24 = 0.26.
    EXPECT_NEAR(safe->digitButtons[6].glow, 0.5f - 8 * 0.03f, 1e-5f);
    // Ten more updates would reach −0.04, but the glow stops at 0.
    Run(10);
    EXPECT_EQ(safe->digitButtons[6].glow, 0.0f);
}

TEST_F(QstFieldSeifTest, AnAttemptSavedAfterTwoDigitsComesBackLit)
{
    WriteGameHall("", "2719");
    OpenHost("gamehall");
    auto* safe = OpenGame<QstFieldSeif>("safe");
    ASSERT_NE(safe, nullptr);
    ClickAt(*safe, SafeButtonX(2), SafeButtonY(2));
    ClickAt(*safe, SafeButtonX(7), SafeButtonY(7));
    Run(5);
    // The last queued turn's target, that is, digit 7's.
    const float secondAngle = safe->turns.back();
    const std::string text = host->scene->SaveStateText();
    EXPECT_NE(text.find("<Field skip_time=\"0\" tutor=\"1\" cur_combination=\"27\" ang=\""), std::string::npos)
        << text;

    CloseHost();
    Tandry::ResetQstGameControllerScene();
    OpenHost("gamehall");
    // The state is loaded into a newly opened scene, so nothing carries over from the first safe.
    host->scene->LoadStateText(text);
    auto* restored = dynamic_cast<QstFieldSeif*>(host->scene->FindField("safe"));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->started);
    EXPECT_EQ(restored->entered, "27");
    for (int digit = 0; digit < 10; ++digit) {
        const bool lit = digit == 2 || digit == 7;
        EXPECT_EQ(restored->digitButtons[digit].pressed, lit) << digit;
        EXPECT_EQ(restored->digitButtons[digit].glow, lit ? 1.0f : 0.0f) << digit;
    }
    // The restored dial sits at the second digit's target, wrapped into range, with that one turn
    // still queued.
    EXPECT_FLOAT_EQ(restored->dialAngle, Tandry::WrapAngle(secondAngle));
    ASSERT_EQ(restored->turns.size(), 1u);
}

TEST_F(QstFieldSeifTest, AttemptsTheSafeCouldNotHaveMadeRestoreAnIdleSafe)
{
    WriteGameHall("", "2719");
    OpenHost("gamehall");
    auto* safe = dynamic_cast<QstFieldSeif*>(host->scene->FindField("safe"));
    ASSERT_NE(safe, nullptr);
    // The attempts are a non-digit, a repeated digit, more digits than the four-digit combination,
    // a sign, and a stray byte.
    for (const char* attempt : {"2a", "2277", "271999", "-1", "9\xff"}) {
        SCOPED_TRACE(attempt);
        TiXmlElement node("Field");
        node.SetAttribute("skip_time", "0");
        node.SetAttribute("tutor", "1");
        node.SetAttribute("cur_combination", attempt);
        node.SetAttribute("ang", "1.5");
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot(Tandry::XmlReporter{}, &node);
        // Loading still succeeds, but the attempt is dropped and the safe is left idle.
        EXPECT_TRUE(safe->LoadState(element));
        EXPECT_TRUE(safe->entered.empty());
        EXPECT_TRUE(safe->turns.empty());
        for (const Tandry::SafeButton& button : safe->digitButtons)
            EXPECT_FALSE(button.pressed);
        // One update on each dropped state must run without trouble before the next load.
        safe->UpdateField(0.01f);
    }
    // "ang" is still required beside an attempt.
    TiXmlElement node("Field");
    node.SetAttribute("cur_combination", "27");
    Tandry::XmlElement element = Tandry::XmlElement::MakeRoot(Tandry::XmlReporter{}, &node);
    EXPECT_FALSE(safe->LoadState(element));
}

TEST_F(QstFieldSeifTest, AFarOutSavedAngleEndsAtTheFirstUpdate)
{
    WriteGameHall("", "2719");
    OpenHost("gamehall");
    auto* safe = dynamic_cast<QstFieldSeif*>(host->scene->FindField("safe"));
    ASSERT_NE(safe, nullptr);
    for (const char* angle : {"1e30", "-1e30", "inf", "nan"}) {
        SCOPED_TRACE(angle);
        TiXmlElement node("Field");
        node.SetAttribute("cur_combination", "2");
        node.SetAttribute("ang", angle);
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot(Tandry::XmlReporter{}, &node);
        // Loading accepts these angles; the first update must bring each one to a finite value in
        // [0, 2π).
        ASSERT_TRUE(safe->LoadState(element));
        safe->UpdateField(0.01f);
        EXPECT_TRUE(std::isfinite(safe->dialAngle));
        EXPECT_GE(safe->dialAngle, 0.0f);
        EXPECT_LT(safe->dialAngle, 2.0f * kSafePi);
    }
}

} // namespace
