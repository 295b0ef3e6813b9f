// Clicks on live things of the quest, on the whole game, headless, at the
// moments a player met them: the millrace's lantern at a range of times
// after arriving from the lamphouse, the gate right after it while the
// lantern's bubble shows, the tower's music box three seconds after the
// lookout's bubble came up, and the tower's way to the study right after the
// options panel, opened from the in-game menu, has closed and the menu has
// been put away. Each click is the jump of a pointer that lands and presses
// at once (a tablet, a remote desktop, a test driver), from where the board's
// tooltip, hidden or not, has come to lie over the thing clicked: the click
// must act all the same.
#include "game/app/GameApp.h"
#include "game/boards/InGameMenu.h"
#include "game/boards/Options.h"
#include "game/controls/DarkBack.h"
#include "game/controls/HintWidget.h"
#include "game/controls/ToolTip.h"
#include "game/quest/field/QstField.h"
#include "game/quest/scene/QstScene.h"
#include "platform/Platform.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/TowerRoad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ShellTest::BoardChild;
using ShellTest::RoadPanelButton;
using ShellTest::RoadPanelOpen;
using ShellTest::ScriptedInput;

uint32_t Now()
{
    return Platform::GetPlatform().GetClock().TimeGetTime();
}

// Where the pointer rests before it jumps: up and left of the target by as
// much as the tooltip lies down and right of the pointer, so that its box
// covers the target.
constexpr int kRestLeft = 20;
constexpr int kRestUp = 50;

ScriptedInput::PointFinder Beside(const ScriptedInput::PointFinder& target)
{
    return {target.name + " (beside)", [target](int& x, int& y) {
                if (!target.find(x, y))
                    return false;
                x -= kRestLeft;
                y -= kRestUp;
                return true;
            }};
}

bool NoPanelUp()
{
    return BoardChild<Tandry::DarkBack>() == nullptr && BoardChild<Tandry::InGameMenu>() == nullptr &&
           BoardChild<Tandry::Options>() == nullptr;
}

class GameBoardClicksRoadTest : public ShellTest::StandingRoadTest {
protected:
    // A click that does not act leaves its waits to their times; the script
    // still ends if one never comes.
    GameBoardClicksRoadTest() { mRoad.scriptPumpLimit = 20000; }

    // The compass read, so the board's tooltip holds its text from now on.
    void ReadTheCompass(ScriptedInput& in)
    {
        in.MoveTo(ShellTest::WidgetHit("the compass", [] { return ShellTest::RoadHint(); })).When([] {
            Tandry::ToolTip* tip = BoardChild<Tandry::ToolTip>();
            return tip != nullptr && !tip->text.empty() && tip->fade == 1.0f;
        });
    }

    // The pointer at rest beside the target, the tooltip followed it; then
    // at the moment the jump and the press.
    void RestBeside(ScriptedInput& in, const ScriptedInput::PointFinder& target)
    {
        in.MoveTo(Beside(target)).AtUpdate(0);
    }
    void JumpAndClick(ScriptedInput& in, const ScriptedInput::PointFinder& target)
    {
        in.Run([this, target] {
              int x = 0;
              int y = 0;
              Tandry::ToolTip* tip = BoardChild<Tandry::ToolTip>();
              underTheTooltip.push_back(tip != nullptr && target.find(x, y) && tip->GetRect().Contains(x, y));
          })
            .ClickAt(target);
    }

    // For each click, whether the tooltip's box lay over its target.
    std::vector<bool> underTheTooltip;
};

class LanternAfterArrivalTest : public GameBoardClicksRoadTest, public ::testing::WithParamInterface<int> {};

TEST_P(LanternAfterArrivalTest, TheLanternAndThenTheGateActAtTheFirstClick)
{
    const uint32_t delay = static_cast<uint32_t>(GetParam());
    StandIn("lamphouse", {{"door", "open"}}, {});
    const ScriptedInput::PointFinder lantern = ShellTest::SceneLayerPixel("main/lantern_dark");
    const ScriptedInput::PointFinder gate = ShellTest::SceneLayerPixel("main/gate_open");
    uint32_t arrived = 0;
    uint32_t clicked = 0;
    std::string lanternAfterClick;
    bool bubbleAtGate = false;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("lamphouse"); });
        ShellTest::LeaveLamphouse(in);
        in.Run([&] { arrived = Now(); });
        ReadTheCompass(in);
        RestBeside(in, lantern);
        in.When([&] { return Now() - arrived >= delay; });
        JumpAndClick(in, lantern);
        in.Run([&] { clicked = Now(); })
            .When([&] { return ShellTest::RoadStateOf("lantern") == "lit" || Now() - clicked >= 1000; })
            .Run([&] { lanternAfterClick = ShellTest::RoadStateOf("lantern"); })
            // The open gate has faded in; the bubble still shows.
            .When([&] { return ShellTest::RoadLayerAlpha("main/gate_open") == 1.0f || Now() - clicked >= 2000; });
        RestBeside(in, gate);
        in.Run([&] { bubbleAtGate = ShellTest::RoadBubble() != nullptr; });
        JumpAndClick(in, gate);
        in.Run([&] { clicked = Now(); })
            .When([&] { return ShellTest::SceneReady("study") || Now() - clicked >= 3000; })
            .CloseWindow();
    });
    EXPECT_EQ(lanternAfterClick, "lit") << "clicked " << delay << " ms after arriving\n" << Seen();
    EXPECT_TRUE(bubbleAtGate);
    EXPECT_TRUE(watch.InOrder({"board Game millrace", "board Game study"})) << Seen();
    EXPECT_EQ(underTheTooltip, (std::vector<bool>{true, true}));
}

INSTANTIATE_TEST_SUITE_P(MillisecondsAfterArriving, LanternAfterArrivalTest, ::testing::Values(500, 3500, 4000, 4500));

TEST_F(GameBoardClicksRoadTest, TheMusicBoxOpensAtTheFirstClickThreeSecondsAfterTheLookoutsBubble)
{
    StandIn("tower", {}, {});
    ShellTest::TowerRoad tower{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); },
                               [](const std::string& sceneName) { return ShellTest::SceneReady(sceneName); }};
    const ScriptedInput::PointFinder box = ShellTest::SceneLayerPixel("main/musicbox");
    uint32_t bubbleUp = 0;
    uint32_t clicked = 0;
    bool opened = false;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); });
        tower.WaitOutTheLookout(in);
        in.When([] { return ShellTest::RoadBubble() != nullptr; }).Run([&] { bubbleUp = Now(); });
        ReadTheCompass(in);
        RestBeside(in, box);
        in.When([&] { return Now() - bubbleUp >= 3000; });
        JumpAndClick(in, box);
        in.Run([&] { clicked = Now(); })
            .When([&] { return ShellTest::RoadTopFieldIs("mbox") || Now() - clicked >= 1000; })
            .Run([&] { opened = ShellTest::RoadTopFieldIs("mbox"); })
            .CloseWindow();
    });
    EXPECT_TRUE(opened) << Seen();
    EXPECT_EQ(underTheTooltip, std::vector<bool>{true});
}

// Done on the options panel goes back to the in-game menu it was opened
// from; the menu is put away with Resume, and the way out is clicked.
TEST_F(GameBoardClicksRoadTest, TheWayToTheStudyActsAtTheFirstClickAfterTheOptionsPanelClosed)
{
    StandIn("tower", {}, {});
    const ScriptedInput::PointFinder arch = ShellTest::SceneLayerPixel("main/study_exit");
    uint32_t clicked = 0;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); });
        ReadTheCompass(in);
        in.ClickAt(ShellTest::RoadMenuButton())
            .When([] { return RoadPanelOpen<Tandry::InGameMenu>(); })
            .ClickAt(RoadPanelButton<Tandry::InGameMenu>("Options", Tandry::InGameMenu::kOptionsId))
            .When([] { return RoadPanelOpen<Tandry::Options>(); })
            .ClickAt(RoadPanelButton<Tandry::Options>("Done", Tandry::Options::kCloseId))
            .When([] { return BoardChild<Tandry::Options>() == nullptr && RoadPanelOpen<Tandry::InGameMenu>(); })
            .ClickAt(RoadPanelButton<Tandry::InGameMenu>("Resume", Tandry::InGameMenu::kResumeId))
            .When([] { return NoPanelUp(); });
        RestBeside(in, arch);
        JumpAndClick(in, arch);
        in.Run([&] { clicked = Now(); })
            .When([&] { return ShellTest::SceneReady("study") || Now() - clicked >= 3000; })
            .CloseWindow();
    });
    EXPECT_TRUE(watch.InOrder({"board Game tower", "board Game study"})) << Seen();
    EXPECT_EQ(underTheTooltip, std::vector<bool>{true});
}

// The scene shows what a click on it will do by its cursor, also when it
// came in under a pointer that has not moved since: the old board lets go
// of the cursor as it leaves, and the new one shows its own.
TEST_F(GameBoardClicksRoadTest, ASceneEnteredUnderAStillPointerShowsTheCursorOfWhatLiesThere)
{
    StandIn("millrace", {{"lantern", "lit"}, {"gate", "open"}}, {});
    // Inside the open gate's circle in the millrace; the safe in the study.
    const ScriptedInput::PointFinder throughTheGate{"the gate over the study's safe", [](int& x, int& y) {
                                                         x = 780;
                                                         y = 420;
                                                         return true;
                                                     }};
    int fieldKind = -1;
    int shown = -1;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("millrace") && ShellTest::RoadLayerAlpha("main/gate_open") == 1.0f; })
            .MoveTo(throughTheGate)
            .AtUpdate(0)
            .ClickAt(throughTheGate)
            .When([] { return ShellTest::SceneReady("study"); })
            .AtUpdate(0)
            .Run([&] {
                fieldKind = ShellTest::RoadScene()->FindField("main")->cursorKind;
                shown = Tandry::gGameApp->mCursorType;
            })
            .CloseWindow();
    });
    EXPECT_EQ(fieldKind, 6) << "the safe is looked at";
    EXPECT_EQ(shown, 5) << "the magnifier shows over the safe";
}

} // namespace
