// The mini-game base on the desk code of a fixture scene: the "OnWin" group
// and its report, the skip button's charge from [Game] "MinigameSkipTime"
// and "skip_time", the win that runs its group once in the loop step after,
// the tutorial's mini-game step, the tutor dialog with every Show, and the
// saved skip progress.
#include "game/controls/DarkBack.h"
#include "game/minigames/QstFieldBuro.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/guide/QstTutorDialog.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/xml/XmlElement.h"
#include "resources/ini/LangTable.h"
#include "tests/game/minigames/MinigameFixture.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

namespace {

using MinigameTest::MinigameFixture;
using Tandry::QstFieldBuro;

// Fixture for the desk mini-game tests; it adds helpers that read the host's bubbles and the
// scene's widgets on top of MinigameFixture.
class QstFieldMinigameTest : public MinigameFixture {
protected:
    // The tests take a rise in this count as a sign that a group with a bubble has run, so it is
    // read both before and after loop steps.
    int Bubbles() const { return static_cast<int>(host->bubbles.size()); }
    // Only the scene's direct children are searched, in child order, and dynamic_cast also keeps
    // subclasses of Kind; the backdrop test relies on that order.
    template <typename Kind>
    std::vector<Kind*> ChildrenOf()
    {
        std::vector<Kind*> found;
        for (Tandry::Widget* child : host->scene->children)
            if (auto* widget = dynamic_cast<Kind*>(child))
                found.push_back(widget);
        return found;
    }
    // The four buttons of the code, pressed in order and held down.
    void PressCode(QstFieldBuro& desk)
    {
        // These are the top-left corners of the four 40 x 40 round pieces in the desk layout, so
        // adding 20 gives each piece's centre.
        const int corners[4][2] = {{110, 110}, {350, 110}, {110, 350}, {350, 350}};
        // Each digit d picks corner d - 1, so '3' leads to {110, 350} and a click at (130, 370).
        for (char number : std::string("3142"))
            ClickAt(desk, static_cast<float>(corners[number - '1'][0] + 20),
                    static_cast<float>(corners[number - '1'][1] + 20));
    }
};

TEST_F(QstFieldMinigameTest, TheWinGroupIsRegisteredUnderTheFieldsName)
{
    WriteGameHall();
    OpenHost("gamehall");
    auto* desk = dynamic_cast<QstFieldBuro*>(host->scene->FindField("desk"));
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->winGroup, "desk_OnWin");
    EXPECT_NE(host->scene->FindActionsGroup("desk_OnWin"), nullptr);
    EXPECT_TRUE(desk->Playable());
    EXPECT_TRUE(desk->ClaimsHint());
    // With an OnWin group present, opening the scene raises no report box.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(QstFieldMinigameTest, WithoutOnWinTheReportIsMadeAndTheGameStillPlaysAndWins)
{
    // The desk has no OnWin child, and skip_time="1" lets the skip button charge in one second so
    // the game can still be won without a win group.
    WriteScene("bare",
               "<Scene ambient_sounds=\"study\"><Field name=\"main\" mask=\"main/\"/><Field name=\"desk\" mask=\"desk/\" type=\"buro\" "
               "skip_time=\"1\"/></Scene>",
               {{"main/back", 0, 0, 0, 1024, 768},
                {"desk/bg", 100, 100, 1, 300, 300},
                {"desk/round/round", 200, 200, 2, 100, 100},
                {"desk/round/01_ac", 110, 110, 3, 40, 40},
                {"desk/round/01_put", 110, 110, 3, 40, 40},
                {"desk/round/02_ac", 350, 110, 3, 40, 40},
                {"desk/round/02_put", 350, 110, 3, 40, 40},
                {"desk/round/03_ac", 110, 350, 3, 40, 40},
                {"desk/round/03_put", 110, 350, 3, 40, 40},
                {"desk/round/04_ac", 350, 350, 3, 40, 40},
                {"desk/round/04_put", 350, 350, 3, 40, 40}});
    OpenHost("bare");
    // The missing tag is reported once, when the scene opens and before the desk is shown.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Tandry::WideToNarrow(Boxes()[0].text).find("Tag \"OnWin\" not found"), std::string::npos);
    auto* desk = OpenGame<QstFieldBuro>("desk");
    ASSERT_NE(desk, nullptr);
    EXPECT_TRUE(desk->winGroup.empty());
    EXPECT_TRUE(desk->Playable());
    // Each step appears to be about a hundredth of a second, so 150 steps are well past the
    // one-second charge.
    Run(150);
    ClickSkip(*desk);
    EXPECT_TRUE(desk->won);
    // These steps run after the win with an empty winGroup, and no check follows them.
    Run(2);
}

TEST_F(QstFieldMinigameTest, TheSkipButtonChargesOverTheSkipTime)
{
    // Each case gives the extra Field attributes, the expected chargeTime, how many whole seconds
    // UpdateField is called with dt 1.0, and the charge expected after that.
    struct ChargeCase {
        const char* attributes;
        float chargeTime;
        float seconds;
        float charge;
    };
    // The sample's [Game] "MinigameSkipTime" is 120.
    const ChargeCase cases[] = {
        {"", 120.0f, 60.0f, 0.5f},
        {"", 120.0f, 120.0f, 1.0f},
        {"skip_time=\"30\"", 30.0f, 30.0f, 1.0f},
        {"skip_time=\"0\"", 0.0f, 500.0f, 0.0f},
        {"skip_time=\"nan\"", 0.0f, 500.0f, 0.0f},
        {"skip_time=\"inf\"", 0.0f, 500.0f, 0.0f},
    };
    // Each case writes and opens its own scene, gamehall0, gamehall1 and so on, so no state
    // carries over between cases.
    int scene = 0;
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.attributes);
        const std::string sceneName = "gamehall" + std::to_string(scene++);
        WriteGameHall(c.attributes, "1234", "", sceneName);
        OpenHost(sceneName);
        auto* desk = OpenGame<QstFieldBuro>("desk");
        ASSERT_NE(desk, nullptr);
        // Button 1 is the skip button that ClickSkip presses.
        Tandry::QstFieldButton& skip = *desk->buttons[1];
        EXPECT_EQ(skip.chargeTime, c.chargeTime);
        EXPECT_EQ(skip.charge, 0.0f);
        // The seconds are truncated to an int and fed straight to UpdateField, without going
        // through the loop; for example, 60 calls against 120 give a charge of 0.5.
        for (int second = 0; second < static_cast<int>(c.seconds); ++second)
            desk->UpdateField(1.0f);
        EXPECT_FLOAT_EQ(skip.charge, c.charge);
        ClickSkip(*desk);
        // A zero or non-finite skip_time leaves chargeTime at 0 and the charge at 0, so even 500
        // seconds never make the button pressable.
        EXPECT_EQ(desk->won, c.charge == 1.0f) << "pressable only when charged";
        // The host is closed so that the next case's OpenHost starts clean.
        CloseHost();
    }
}

TEST_F(QstFieldMinigameTest, TheSkipRunsTheWinGroupOnceInTheLoopStepAfterAndPlayAddsNothing)
{
    WriteGameHall("skip_time=\"1\"");
    OpenHost("gamehall");
    auto* desk = OpenGame<QstFieldBuro>("desk");
    ASSERT_NE(desk, nullptr);
    // A run of 110 steps goes just past the one-second skip_time, so the charge is full, as the
    // next assertion checks.
    Run(110);
    ASSERT_EQ(desk->buttons[1]->charge, 1.0f);
    ClickSkip(*desk);
    EXPECT_TRUE(desk->won);
    // Winning by the skip clears started.
    EXPECT_FALSE(desk->started);
    // The click happens outside the loop, so the win group's bubble only shows up after the next
    // Run.
    EXPECT_EQ(Bubbles(), 0) << "not within the update of the win";
    Run(1);
    EXPECT_EQ(Bubbles(), 1);

    // Won again by play: the plate turns and the hold ends, but nothing runs.
    PressCode(*desk);
    // This gives the plate time to turn and the hold to end; the count staying at 1 shows that the
    // group runs only for the first win.
    Run(300);
    EXPECT_EQ(Bubbles(), 1);
    EXPECT_FALSE(desk->solved) << "the game reset itself after its own win";
}

TEST_F(QstFieldMinigameTest, AWinMinigameTutorialStepAdvancesOnTheWin)
{
    // The player's tutorial flags are set before the scene opens, so the scene's tutorial starts
    // at its first step.
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    player.showTutorial = true;
    player.currentTutorial = 0;
    // Step 0 waits for a mini-game win and step 1 is a book click; stepIndex only moves once the
    // win's deferred step has run.
    WriteGameHall("skip_time=\"1\"", "1234",
                  "  <Tutorial>\n"
                  "    <WinMinigame item_name=\"gamehall:none\" item_state=\"none\" lang_id=\"t1\" arrow=\"main/back\" "
                  "dialog_center=\"main/back\" no_box=\"1\"/>\n"
                  "    <BookClick lang_id=\"t2\" arrow=\"main/back\" dialog_center=\"main/back\" no_box=\"1\"/>\n"
                  "  </Tutorial>\n");
    OpenHost("gamehall");
    Tandry::QstTutorial* tutorial = host->scene->GetTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->stepIndex, 0);
    auto* desk = OpenGame<QstFieldBuro>("desk");
    ASSERT_NE(desk, nullptr);
    Run(110);
    ClickSkip(*desk);
    // Still 0 in the same frame as the skip.
    EXPECT_EQ(tutorial->stepIndex, 0);
    Run(1);
    EXPECT_EQ(tutorial->stepIndex, 1);
}

TEST_F(QstFieldMinigameTest, TheTutorDialogComesUpWithEveryShowAndClosesWithItsBackdrop)
{
    WriteGameHall();
    OpenHost("gamehall");
    // The desk is opened twice to show that the dialog comes with every Show and not only the
    // first one.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        auto* desk = OpenGame<QstFieldBuro>("desk");
        ASSERT_NE(desk, nullptr);
        const auto dialogs = ChildrenOf<Tandry::QstTutorDialog>();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0]->textId, "buro");
        // The text is the language table's string for the dialog's textId.
        EXPECT_EQ(dialogs[0]->text, Tandry::GetLangString("buro", Tandry::GetLangTable(), L"Tutor"));
        Tandry::DarkBack* back = dialogs[0]->backdrop;
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->tag, host->scene->GetBackdropTag());
        // The backdrop over the field's own, under the dialog.
        const auto backs = ChildrenOf<Tandry::DarkBack>();
        // The scene holds the field's own backdrop and then the dialog's, in that order.
        ASSERT_EQ(backs.size(), 2u);
        EXPECT_EQ(backs[1], back);
        Run(40);
        // A press on the backdrop closes the dialog, and the steps after it let the dialog leave
        // the scene.
        back->MouseDown(5, 5, 1, 1);
        Run(80);
        EXPECT_TRUE(ChildrenOf<Tandry::QstTutorDialog>().empty());
        EXPECT_EQ(host->scene->GetTopField(), desk) << "the field stays open";
        // Closing the desk puts main back on top, so the next opening starts from the same point.
        desk->Close(true);
        Run(80);
        ASSERT_EQ(host->scene->GetTopField()->name, "main");
    }
}

// A game read back solved wins as it shows, under the rules box it has just
// raised: the box goes with the win instead of standing over the scene.
TEST_F(QstFieldMinigameTest, AWinUnderTheRulesBoxClosesTheBox)
{
    WriteGameHall();
    OpenHost("gamehall");
    auto* desk = OpenGame<QstFieldBuro>("desk");
    ASSERT_NE(desk, nullptr);
    // A few steps let the rules dialog come up before Win is called directly.
    Run(5);
    ASSERT_EQ(ChildrenOf<Tandry::QstTutorDialog>().size(), 1u);
    desk->Win();
    Run(80);
    EXPECT_TRUE(ChildrenOf<Tandry::QstTutorDialog>().empty());
    // Only the field's backdrop is left, so the dialog took its own backdrop with it.
    EXPECT_EQ(ChildrenOf<Tandry::DarkBack>().size(), 1u) << "the field's own back alone";
}

// A game whose constructor clears the flag opens without a dialog.
class QuietDesk : public QstFieldBuro {
public:
    // A null layout is enough here because the test only calls Show.
    QuietDesk(Tandry::QstScene* owner, Tandry::QstScenePicture* layout) : QstFieldBuro(owner, layout, "buro")
    {
        // The flag is cleared in the constructor, before Show reads it.
        tutorDialog = false;
    }
};

TEST_F(QstFieldMinigameTest, AGameWithoutTheFlagShowsNoDialog)
{
    WriteGameHall();
    OpenHost("gamehall");
    // Built on the stack with the host scene as owner, outside the scene's own field lookup.
    QuietDesk quiet(host->scene, nullptr);
    quiet.Show();
    EXPECT_TRUE(quiet.started);
    // tutorSeen is set even though no dialog was raised.
    EXPECT_TRUE(quiet.tutorSeen);
    EXPECT_TRUE(ChildrenOf<Tandry::QstTutorDialog>().empty());
}

TEST_F(QstFieldMinigameTest, TheSkipProgressIsSavedOnlyWhileStartedAndRestoresWithinTheChargeTime)
{
    WriteGameHall();
    OpenHost("gamehall");
    // The desk is found but never opened, so it has not started.
    auto* desk = dynamic_cast<QstFieldBuro*>(host->scene->FindField("desk"));
    ASSERT_NE(desk, nullptr);
    TiXmlElement node("Field");
    Tandry::XmlElement element = Tandry::XmlElement::MakeRoot(Tandry::XmlReporter{}, &node);
    ASSERT_TRUE(desk->SaveState(element));
    // Neither attribute is written while the game has not started.
    EXPECT_EQ(node.Attribute("skip_time"), nullptr) << "never shown";
    EXPECT_EQ(node.Attribute("tutor"), nullptr);

    struct RestoreCase {
        const char* saved;
        float chargedTime;
        float charge;
    };
    // Each case gives the saved text, the expected chargedTime and the expected charge. The time
    // is held within 0 to 120 and the charge is time over 120, so 60 gives 0.5, 500 gives 120 and
    // 1.0, and -5, nan and junk give 0.
    const RestoreCase cases[] = {
        {"60", 60.0f, 0.5f}, {"-5", 0.0f, 0.0f}, {"500", 120.0f, 1.0f}, {"nan", 0.0f, 0.0f}, {"junk", 0.0f, 0.0f},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.saved);
        TiXmlElement saved("Field");
        saved.SetAttribute("skip_time", c.saved);
        // tutor="1" brings tutorSeen back.
        saved.SetAttribute("tutor", "1");
        Tandry::XmlElement handle = Tandry::XmlElement::MakeRoot(Tandry::XmlReporter{}, &saved);
        // Every case loads into the same desk, so each check sees only that case's values.
        ASSERT_TRUE(desk->LoadState(handle));
        EXPECT_FLOAT_EQ(desk->buttons[1]->chargedTime, c.chargedTime);
        EXPECT_FLOAT_EQ(desk->buttons[1]->charge, c.charge);
        EXPECT_EQ(desk->buttons[1]->chargeTime, 120.0f);
        EXPECT_TRUE(desk->tutorSeen);
        // The load brings back the skip progress and tutorSeen, but started stays false.
        EXPECT_FALSE(desk->started) << "the base leaves started alone";
    }
}

} // namespace
