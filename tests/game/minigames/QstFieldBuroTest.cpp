// The desk code on the fixture scene "gamehall": the right order's sounds,
// the plate's turn and the hold before the win, the longer hold after a
// reset, a wrong press that sinks its button until the release, and the
// right presses kept in the saved state.
#include "game/minigames/QstFieldBuro.h"
#include "game/quest/guide/QstTutorDialog.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/XmlElement.h"
#include "tests/game/minigames/MinigameFixture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <numbers>

namespace {

using MinigameTest::MinigameFixture;
using Tandry::QstFieldBuro;

constexpr float kPlateTurn = 2.0f * std::numbers::pi_v<float>;

class QstFieldBuroTest : public MinigameFixture {
protected:
    QstFieldBuro* OpenDesk()
    {
        WriteGameHall();
        OpenHost("gamehall");
        QstFieldBuro* desk = OpenGame<QstFieldBuro>("desk");
        EXPECT_NE(desk, nullptr);
        Played();
        return desk;
    }
    static float CentreX(int number) { return number % 2 == 1 ? 130.0f : 370.0f; }
    static float CentreY(int number) { return number <= 2 ? 130.0f : 370.0f; }
    void Down(QstFieldBuro& desk, int number)
    {
        desk.MouseMove(FieldX(desk, CentreX(number)), FieldY(desk, CentreY(number)));
        desk.MouseDown(FieldX(desk, CentreX(number)), FieldY(desk, CentreY(number)), 1, 1);
    }
    void Up(QstFieldBuro& desk, int number)
    {
        desk.MouseUp(FieldX(desk, CentreX(number)), FieldY(desk, CentreY(number)), 1, 1);
    }
    void Press(QstFieldBuro& desk, int number)
    {
        Down(desk, number);
        Up(desk, number);
    }
    // Updates from now until the win group has run.
    int UpdatesUntilWon(int limit = 1000)
    {
        int updates = 0;
        while (host->bubbles.empty() && updates < limit) {
            Run(1);
            ++updates;
        }
        return updates;
    }
};

TEST_F(QstFieldBuroTest, TheCodeInOrderTurnsThePlateAndWinsAfterHalfASecond)
{
    QstFieldBuro* desk = OpenDesk();
    ASSERT_NE(desk, nullptr);
    for (int number : {3, 1, 4, 2})
        Press(*desk, number);
    EXPECT_EQ(Played(), (std::vector<std::string>{"press_04", "press_02", "press_05", "press_03"}));
    // The buttons sink at 7 per second: 15 updates; then the plate turns
    // 2π at 0.03 per update: 210 updates; then 0.5 s of hold.
    int solvedAt = -1;
    int turnedAt = -1;
    int updates = 0;
    while (host->bubbles.empty() && updates < 1000) {
        Run(1);
        ++updates;
        if (solvedAt < 0 && desk->solved)
            solvedAt = updates;
        if (turnedAt < 0 && desk->spin == kPlateTurn)
            turnedAt = updates;
    }
    EXPECT_EQ(solvedAt, 15);
    EXPECT_NEAR(turnedAt - solvedAt, 210, 1) << "2π/3 s";
    // Win in the update the hold ends (50 updates of 0.01 s, within float),
    // the group in the loop step after.
    EXPECT_NEAR(updates - turnedAt, 51, 1);
    EXPECT_TRUE(desk->won);
    EXPECT_FALSE(desk->solved);
    EXPECT_EQ(desk->spin, 0.0f);
    EXPECT_EQ(desk->hold, 1.0f);
}

// The desk judges each press: the portrait smiles at a button that goes on
// with the code and frowns at one that breaks it.
TEST_F(QstFieldBuroTest, ARightPressPleasesThePortraitAndAWrongOneAngersIt)
{
    QstFieldBuro* desk = OpenDesk();
    ASSERT_NE(desk, nullptr);
    const struct {
        int button;
        int face;
    } presses[] = {{3, 1}, {1, 1}, {1, 2}};
    for (const auto& press : presses) {
        host->portrait.requestedFace = 0;
        Press(*desk, press.button);
        EXPECT_EQ(host->portrait.requestedFace, press.face) << "button " << press.button;
    }
}

TEST_F(QstFieldBuroTest, AfterAWrongAttemptTheHoldIsOneSecond)
{
    QstFieldBuro* desk = OpenDesk();
    ASSERT_NE(desk, nullptr);
    Press(*desk, 2);
    EXPECT_EQ(Played(), std::vector<std::string>{"wrong_press"});
    Run(30);
    for (int number : {3, 1, 4, 2})
        Press(*desk, number);
    int turnedAt = -1;
    int updates = 0;
    while (host->bubbles.empty() && updates < 1000) {
        Run(1);
        ++updates;
        if (turnedAt < 0 && desk->spin == kPlateTurn)
            turnedAt = updates;
    }
    ASSERT_GT(turnedAt, 0);
    EXPECT_NEAR(updates - turnedAt, 101, 1);
}

TEST_F(QstFieldBuroTest, AWrongPressSinksItsButtonAndAllRiseOnlyOnRelease)
{
    QstFieldBuro* desk = OpenDesk();
    ASSERT_NE(desk, nullptr);
    Press(*desk, 3);
    Press(*desk, 1);
    Press(*desk, 4);
    Played();
    Down(*desk, 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"wrong_press"});
    Run(30);
    EXPECT_EQ(desk->codeButtons[0].press, 1.0f) << "the wrong button sank";
    EXPECT_EQ(desk->codeButtons[2].press, 1.0f);
    EXPECT_FALSE(desk->solved);
    Up(*desk, 1);
    EXPECT_TRUE(desk->entered.empty());
    Run(30);
    for (const Tandry::BuroButton& button : desk->codeButtons)
        EXPECT_EQ(button.press, 0.0f);
    EXPECT_EQ(desk->spin, 0.0f) << "the plate never turned";
}

TEST_F(QstFieldBuroTest, TheFirstButtonTwiceIsWrongOnTheSecondPress)
{
    QstFieldBuro* desk = OpenDesk();
    ASSERT_NE(desk, nullptr);
    Press(*desk, 3);
    Down(*desk, 3);
    EXPECT_EQ(Played(), (std::vector<std::string>{"press_04", "wrong_press"}));
    EXPECT_FALSE(desk->codeButtons[2].correct);
    Up(*desk, 3);
    EXPECT_TRUE(desk->entered.empty());
}

} // namespace

namespace {

// What the desk writes of its own: the right presses so far, a wrong one
// left out while it is held. A solved desk read back turns its plate and
// wins with no press.
TEST_F(QstFieldBuroTest, TheRightPressesAreSavedAndASolvedDeskReadBackWinsByItself)
{
    QstFieldBuro* desk = OpenDesk();
    ASSERT_NE(desk, nullptr);
    Press(*desk, 3);
    Press(*desk, 1);
    Down(*desk, 2);
    std::string text = host->scene->SaveStateText();
    EXPECT_NE(text.find("entered=\"31\""), std::string::npos) << "a wrong press held down is left out:\n" << text;
    Up(*desk, 2);
    EXPECT_EQ(host->scene->SaveStateText().find("entered="), std::string::npos) << "the attempt has ended";
    for (int number : {3, 1, 4, 2})
        Press(*desk, number);
    text = host->scene->SaveStateText();
    EXPECT_NE(text.find("entered=\"3142\""), std::string::npos) << text;

    CloseHost();
    Tandry::ResetQstGameControllerScene();
    OpenHost("gamehall");
    host->scene->LoadStateText(text);
    auto* restored = dynamic_cast<QstFieldBuro*>(host->scene->FindField("desk"));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->started);
    EXPECT_EQ(restored->entered, "3142");
    for (const Tandry::BuroButton& button : restored->codeButtons) {
        EXPECT_TRUE(button.down);
        EXPECT_EQ(button.press, 1.0f);
    }
    // Open again as it was saved, and solved: nothing is left to teach, and a
    // tutor dialog would stay over the scene once the field has closed.
    EXPECT_LT(UpdatesUntilWon(), 400);
    EXPECT_TRUE(restored->won);
    for (Tandry::Widget* child : host->scene->children)
        EXPECT_EQ(dynamic_cast<Tandry::QstTutorDialog*>(child), nullptr) << "a tutor dialog over the solved desk";
}

TEST_F(QstFieldBuroTest, PressesTheDeskCouldNotHaveMadeRestoreAnIdleDesk)
{
    QstFieldBuro* desk = OpenDesk();
    ASSERT_NE(desk, nullptr);
    for (const char* saved : {"1", "32", "31420", "x", "3\xff", "4"}) {
        SCOPED_TRACE(saved);
        TiXmlElement node("Field");
        node.SetAttribute("skip_time", "0");
        node.SetAttribute("tutor", "1");
        node.SetAttribute("entered", saved);
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot(Tandry::XmlReporter{}, &node);
        EXPECT_TRUE(desk->LoadState(element));
        EXPECT_TRUE(desk->entered.empty());
        for (const Tandry::BuroButton& button : desk->codeButtons)
            EXPECT_FALSE(button.down);
    }
}

} // namespace
