// A play board on the real widget manager: its pause state and overlay, the
// HUD above a player's pause, the restart through the fader, the end of a
// level, and the fader's place in the manager while the board is in the tree.
#include "game/boards/GameBase.h"

#include "game/boards/FaderBoard.h"
#include "game/boards/PauseAware.h"
#include "game/controls/PauseWidget.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/Scenario.h"
#include "tests/game/support/ShellAppFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Records every hook the base calls, in call order, so tests can compare the sequence; OnStart
// also sets the base's started flag.
class RecordingGameBoard : public Tandry::GameBase {
public:
    RecordingGameBoard() : GameBase(false, "level") {}
    void BuildInterface() override { calls.push_back("BuildInterface"); }
    void OnPaused() override { calls.push_back("OnPaused"); }
    void OnUnpaused() override { calls.push_back("OnUnpaused"); }
    void OnStart() override
    {
        calls.push_back("OnStart");
        started = true;
    }
    void OnLevelLeft() override { calls.push_back("OnLevelLeft"); }

    Strings calls;
};

// Logs each SetPauseState argument and counts ResetTime calls; the restart test expects one pause
// and one resume, {true, false}, and exactly one reset.
class RecordingPauseAware : public Tandry::PauseAware {
public:
    void SetPauseState(bool paused) override { states.push_back(paused); }
    void ResetTime() override { ++resets; }

    std::vector<bool> states;
    int resets = 0;
};

class GameBaseTest : public ShellTest::ShellAppFixture {
protected:
    void SetUp() override
    {
        ShellAppFixture::SetUp();
        board = new RecordingGameBoard();
        board->Resize(0, 0, 1024, 768);
        // As the switch does: sized, initialised, then added.
        board->Init();
        Manager().AddWidget(board);
    }
    // The board leaves the manager before it is deleted, then the scenario and controller are
    // reset so level records and the current level do not carry over into the next test.
    void TearDown() override
    {
        Manager().RemoveWidget(board);
        delete board;
        Tandry::ResetScenario();
        Tandry::ResetGameControllerCommon();
        ShellAppFixture::TearDown();
    }

    // Whether a is drawn below b among the board's children.
    bool Below(const Tandry::Widget* a, const Tandry::Widget* b) const { return board->IsBelow(a, b); }

    // Created in SetUp and deleted in TearDown; each test gets a fresh board.
    RecordingGameBoard* board = nullptr;
};

TEST_F(GameBaseTest, APlayersPauseLeavesTheHudAboveTheOverlayAndAFocusLossCoversIt)
{
    auto* hud = new Tandry::Widget();
    board->AddHudWidget(hud);

    board->SetPaused(true);
    // A player's pause puts the overlay at 5, under the HUD at 10, so the HUD stays usable; the
    // focus loss below raises the overlay to 30, above the HUD.
    EXPECT_EQ(board->pauseWidget->zOrder, 5);
    EXPECT_EQ(hud->zOrder, 10);
    EXPECT_TRUE(Below(board->pauseWidget, hud));
    EXPECT_TRUE(board->pauseWidget->shown);
    EXPECT_FALSE(board->active);

    board->SetPaused(false);
    // Pause() is the focus-loss path, as opposed to SetPaused from the player.
    board->Pause();
    EXPECT_TRUE(board->paused) << "the focus loss pauses on its own";
    EXPECT_EQ(board->pauseWidget->zOrder, 30);
    EXPECT_EQ(hud->zOrder, 10);
    EXPECT_TRUE(Below(hud, board->pauseWidget));

    board->Resume();
    EXPECT_FALSE(board->paused);
    EXPECT_TRUE(board->active);
    EXPECT_FALSE(board->pauseWidget->shown);
    EXPECT_TRUE(board->pauseWidget->mouseVisible) << "opened by focus loss, the next click still reaches it";
}

TEST_F(GameBaseTest, ThePauseAndResumeButtonsSwapVisibility)
{
    Tandry::Widget pauseButton;
    Tandry::Widget resumeButton;
    board->pauseButton = &pauseButton;
    board->resumeButton = &resumeButton;
    // Id 78 pauses and 77 resumes; id 5 is neither, so the state from the click before it (paused)
    // must hold, with the buttons unchanged.
    const struct {
        int id;
        bool paused;
    } clicks[] = {{78, true}, {77, false}, {78, true}, {5, true}, {77, false}};
    for (const auto& click : clicks) {
        board->OnButtonClick(click.id);
        EXPECT_EQ(board->paused, click.paused) << "id " << click.id;
        EXPECT_EQ(pauseButton.visible, !click.paused) << "id " << click.id;
        EXPECT_EQ(resumeButton.visible, click.paused) << "id " << click.id;
    }
}

TEST_F(GameBaseTest, LoadingBuildsTheInterfaceAndStartsPlayOnce)
{
    // The first load builds the interface, passes through a pause and unpause, and starts play; a
    // second load only rebuilds the interface, so OnStart runs once.
    board->FinishLoading();
    EXPECT_EQ(board->calls, (Strings{"BuildInterface", "OnPaused", "OnUnpaused", "OnStart"}));
    EXPECT_FALSE(board->paused);
    board->calls.clear();
    board->FinishLoading();
    EXPECT_EQ(board->calls, Strings{"BuildInterface"});
}

TEST_F(GameBaseTest, RestartFadesOutResetsAndLeavesThenPlaysAgain)
{
    // Both passes run on the same board, so the second restart begins from the state the first one
    // left.
    for (bool withPauseAware : {true, false}) {
        SCOPED_TRACE(withPauseAware ? "with a pause-aware object" : "without one");
        RecordingPauseAware aware;
        board->pauseAware = withPauseAware ? &aware : nullptr;
        // Id 81 starts the restart: play stops, the board pauses, and the fader at z-order 80
        // starts darkening above the board and the manager's other widgets.
        board->OnButtonClick(81);
        // Cleared so the loop below stops at the first hook called during the fade.
        board->calls.clear();
        EXPECT_FALSE(board->playing);
        EXPECT_TRUE(board->paused);
        EXPECT_EQ(board->fader->zOrder, 80);
        EXPECT_EQ(board->children.back(), board->fader) << "the fader is on top of the board";
        EXPECT_EQ(Manager().children.back(), board->fader) << "and of the manager";
        EXPECT_EQ(board->fader->state, Tandry::FaderBoard::kDarkening);

        int updates = 0;
        // The update counts are capped at 200 and then 400, so a stuck fader fails the test
        // instead of hanging it.
        while (board->calls.empty() && updates < 200) {
            RunUpdate();
            ++updates;
        }
        EXPECT_EQ(board->calls, (Strings{"OnLevelLeft"}));
        EXPECT_EQ(aware.resets, withPauseAware ? 1 : 0);
        EXPECT_FALSE(board->playing) << "still black";
        while (board->fader->state != Tandry::FaderBoard::kIdle && updates < 400) {
            RunUpdate();
            ++updates;
        }
        EXPECT_TRUE(board->playing);
        EXPECT_FALSE(board->paused);
        EXPECT_FALSE(board->levelEnded);
        if (withPauseAware) {
            EXPECT_EQ(aware.states, (std::vector<bool>{true, false}));
        }
        // Cleared before aware, a local of this pass, goes out of scope.
        board->pauseAware = nullptr;
    }
}

// A level whose save and load do nothing, so it can be made current without touching storage.
class TestLevel : public LevelBase {
public:
    explicit TestLevel(std::string levelName) : LevelBase(std::move(levelName)) {}
    void SaveState() override {}
    void LoadState() override {}
};

TEST_F(GameBaseTest, ALevelEndsOnceAndAWinMarksTheCurrentLevelDone)
{
    TestLevel level("cellar");
    // Creates the record for "cellar" so that FindLevelInfo finds it after the win.
    Tandry::GetScenario().GetLevelInfo("cellar");
    Tandry::GetGameControllerCommon().SetCurrent(&level, this, {});

    board->LevelWon();
    EXPECT_TRUE(board->levelEnded);
    EXPECT_FALSE(board->playing);
    EXPECT_TRUE(board->paused);
    EXPECT_TRUE(Tandry::GetScenario().FindLevelInfo("cellar")->done);

    // After a win, leaving must not call OnLevelLeft again.
    board->LevelLeft();
    EXPECT_TRUE(board->calls.empty() || board->calls.back() != "OnLevelLeft");
    // Drops the current level registered under this fixture before level goes out of scope.
    Tandry::GetGameControllerCommon().Forget(this);
}

TEST_F(GameBaseTest, AWinWithoutACurrentLevelMarksNothing)
{
    Tandry::GetScenario().GetLevelInfo("cellar");
    board->LevelWon();
    EXPECT_TRUE(board->levelEnded);
    for (const auto& record : Tandry::GetScenario().Records())
        EXPECT_FALSE(record->done) << record->levelName;
}

TEST_F(GameBaseTest, LeavingALevelCallsTheBoardOnce)
{
    board->LevelLeft();
    board->LevelLeft();
    board->LevelWon();
    // Two leaves and a win still give a single OnLevelLeft.
    EXPECT_EQ(board->calls, Strings{"OnLevelLeft"});
    EXPECT_FALSE(board->playing);
}

TEST_F(GameBaseTest, TheFaderIsATopLevelWidgetOnlyWhileTheBoardIsInTheTree)
{
    Tandry::FaderBoard* fader = board->fader;
    EXPECT_TRUE(board->HasWidget(fader));
    EXPECT_TRUE(Manager().HasWidget(fader));
    EXPECT_EQ(fader->parent, board);

    // Removing the board takes its fader out of the manager too, and clears the fader's manager.
    Manager().RemoveWidget(board);
    EXPECT_FALSE(Manager().HasWidget(fader));
    EXPECT_EQ(fader->manager, nullptr);

    Manager().AddWidget(board);
    EXPECT_TRUE(Manager().HasWidget(fader));
    EXPECT_EQ(fader->manager, &Manager());
    // Updates and draws with the fader in both lists.
    board->OnButtonClick(81);
    for (int i = 0; i < 5; ++i)
        RunUpdate();
}

} // namespace
