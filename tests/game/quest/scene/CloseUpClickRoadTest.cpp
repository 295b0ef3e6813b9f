// Clicks on close-ups while the HUD's speech bubble or the room below take
// clicks too, on the whole game started on a profile that stands there: a
// click on a close-up's Close button acts once, on the close-up (the room's
// item under the button, which answers a click with a bubble, hears
// nothing), whether its press and release come in one pump or apart, and
// also when the close-up closes by itself while the button is held; the
// tomb's bar opens on hover and gives the sling while the keeper's bubble
// shows; and a rules box that opens while a bubble shows has its OK on top.
#include "app/TandryAppBase.h"
#include "game/controls/MessageBubble.h"
#include "game/controls/ScaleButton.h"
#include "game/minigames/QstFieldMummy.h"
#include "game/quest/field/QstField.h"
#include "game/quest/guide/QstTutorDialog.h"
#include "graphics/types/Point.h"
#include "tests/game/support/CryptRoad.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/StudyRoad.h"
#include "tests/game/support/TowerRoad.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ShellTest::ScriptedInput;

// The open desk's hint, which a click on it in the study shows.
const std::string kOpenDeskBubble = "bubble The desk's lid stands open: the buttons have done their work.";

Tandry::QstTutorDialog* RulesBox()
{
    return ShellTest::StudyRoad([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); })
        .TutorDialog();
}

Tandry::Widget* RulesBoxOk()
{
    Tandry::QstTutorDialog* dialog = RulesBox();
    return dialog != nullptr && !dialog->Buttons().empty() ? dialog->Buttons().front() : nullptr;
}

class CloseUpClickRoadTest : public ShellTest::StandingRoadTest {
protected:
    CloseUpClickRoadTest() { mRoad.onAdvance = [this] { watch.Sample(); }; }

    ShellTest::StudyRoad study{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); }};
};

// The safe's close-up has its Close button over the open desk of the study.
TEST_F(CloseUpClickRoadTest, ACloseClickClosesTheCloseUpAndNeverReachesTheRoomBelow)
{
    StandIn("study", {{"desk", "open"}, {"card", "shown"}}, {});
    bool bubbleAfterClose = true;
    Tandry::Point closeAt;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("study"); });
        // Press and release in one pump.
        study.OpenField(in, "main/safe", "safe");
        study.CloseTutorDialog(in);
        in.ClickAt(ShellTest::TopFieldClose()).When([] { return ShellTest::RoadTopFieldIs("main"); });
        // Press and release apart, with the pointer resting between.
        study.OpenField(in, "main/safe", "safe");
        study.CloseTutorDialog(in);
        in.MoveTo(ShellTest::TopFieldClose())
            .AtUpdate(0)
            .Run([&] {
                ASSERT_TRUE(ShellTest::TopFieldClose().find(closeAt.x, closeAt.y));
            })
            .PressAt(ShellTest::TopFieldClose())
            .AtUpdate(0)
            .ReleaseAt(ShellTest::TopFieldClose())
            .When([] { return ShellTest::RoadTopFieldIs("main"); })
            .Run([&] { bubbleAfterClose = ShellTest::RoadBubble() != nullptr; })
            // The same point on the room is the desk's, which shows its bubble.
            .ClickAt({"where the close button was", [&](int& x, int& y) {
                          x = closeAt.x;
                          y = closeAt.y;
                          return true;
                      }})
            .When([] { return ShellTest::RoadBubble() != nullptr; })
            .CloseWindow();
    });
    EXPECT_FALSE(bubbleAfterClose) << Seen();
    EXPECT_EQ(watch.Starting("bubble "), std::vector<std::string>{kOpenDeskBubble}) << Seen();
}

// The desk closes by itself once its code has turned the dial; a press on
// its Close button while it fades out stays the close-up's, also when the
// close-up has gone before the release.
TEST_F(CloseUpClickRoadTest, APressOnACloseUpThatClosesByItselfStaysItsOwn)
{
    StandIn("study", {}, {});
    std::string deskAtPress;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("study"); });
        study.OpenField(in, "main/desk", "desk");
        study.CloseTutorDialog(in);
        study.PressDeskCode(in);
        in.When([this] {
              Tandry::QstField* desk = study.Field("desk");
              return desk != nullptr && desk->fadeTarget == 0.0f && study.StateOf("desk") == "open";
          })
            .Run([&] { deskAtPress = study.StateOf("desk"); })
            .PressAt(ShellTest::TopFieldClose())
            .When([] { return ShellTest::RoadTopFieldIs("main"); })
            .ReleaseAt({"where the close button was", [](int& x, int& y) {
                            Tandry::WidgetManager* manager = Tandry::gApplication->mWidgetManager;
                            x = manager->mouseX;
                            y = manager->mouseY;
                            return true;
                        }})
            .AtUpdate(0)
            .Run([] {})
            .CloseWindow();
    });
    EXPECT_EQ(deskAtPress, "open");
    EXPECT_TRUE(watch.Starting("bubble ").empty()) << Seen();
}

// The keeper's bubble comes with the tomb's close-up; while it shows, the
// bar rises under the pointer and the sling drawn from it wakes the keeper.
TEST_F(CloseUpClickRoadTest, TheTombsBarOpensAndGivesTheSlingWhileTheBubbleShows)
{
    StandIn("crypt", {{"well", "done"}, {"ring1", "chained"}, {"sling", "pool"}}, {"crypt:sling"});
    ShellTest::CryptRoad crypt{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); }};
    bool bubbleWhenRaised = false;
    bool bubbleWhenDrawn = false;
    std::string keeper;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("crypt"); });
        crypt.OpenTheTomb(in);
        in.When([] {
            Tandry::MessageBubble* bubble = ShellTest::RoadBubble();
            return bubble != nullptr && bubble->fade == 1.0f;
        });
        study.ClickInBar(in, "sling");
        in.Run([&] { bubbleWhenRaised = ShellTest::RoadBubble() != nullptr; })
            .When([&crypt] { return crypt.Tomb() != nullptr && crypt.Tomb()->fireMode; })
            .Run([&] {
                bubbleWhenDrawn = ShellTest::RoadBubble() != nullptr && !ShellTest::RoadBubble()->hidden;
                keeper = crypt.StateOf("mummy");
            })
            .CloseWindow();
    });
    EXPECT_TRUE(bubbleWhenRaised);
    EXPECT_TRUE(bubbleWhenDrawn);
    EXPECT_EQ(keeper, "angry");
}

// The green key's bubble is still up when the music box opens: every point
// of the rules box's OK is the OK's, and one click on it closes the box.
TEST_F(CloseUpClickRoadTest, ARulesBoxThatOpensUnderABubbleHasItsOkOnTop)
{
    StandIn("tower", {{"key1", "pool"}, {"key2", "pool"}}, {"tower:key1", "tower:key2"});
    ShellTest::TowerRoad tower{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); },
                               [](const std::string& sceneName) { return ShellTest::SceneReady(sceneName); }};
    bool bubbleUpAtOpen = false;
    std::string covered;
    int clickedAt = 0;
    bool closedByOneClick = false;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); });
        tower.WaitOutTheLookout(in);
        in.When([] {
              Tandry::MessageBubble* bubble = ShellTest::RoadBubble();
              return bubble != nullptr && bubble->fade == 1.0f && !bubble->hidden;
          })
            .ClickAt(ScriptedInput::SceneLayer([] { return ShellTest::RoadScene(); }, "main/musicbox"))
            .Run([&] { bubbleUpAtOpen = ShellTest::RoadBubble() != nullptr && !ShellTest::RoadBubble()->hidden; })
            .When([] { return RulesBox() != nullptr && RulesBox()->alpha == 1.0f; })
            .Run([&] {
                Tandry::Widget* ok = RulesBoxOk();
                Tandry::WidgetManager* manager = Tandry::gApplication->mWidgetManager;
                const Tandry::Point at = ok->GetAbsPos();
                for (int py = 0; py < ok->height && covered.empty(); ++py)
                    for (int px = 0; px < ok->width && covered.empty(); ++px) {
                        Tandry::Widget* hit = ok->HitTestPoint(px, py) ? manager->GetWidgetAt(at.x + px, at.y + py, nullptr, nullptr)
                                                                      : ok;
                        if (hit != ok)
                            covered = std::to_string(at.x + px) + "," + std::to_string(at.y + py);
                    }
            })
            .ClickAt(ShellTest::WidgetHit("the rules box's OK", [] { return RulesBoxOk(); }))
            .Run([&] { clickedAt = Tandry::gApplication->mUpdateCount; })
            // A second is time enough for the box to go.
            .When([&] { return RulesBox() == nullptr || Tandry::gApplication->mUpdateCount > clickedAt + 100; })
            .Run([&] { closedByOneClick = RulesBox() == nullptr; })
            .CloseWindow();
    });
    EXPECT_TRUE(bubbleUpAtOpen);
    EXPECT_EQ(covered, "") << "a point of the OK that something over it takes";
    EXPECT_TRUE(closedByOneClick);
}

} // namespace
