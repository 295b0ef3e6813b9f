// What the game board does with its buttons, keys and place in the tree: the
// diary and the in-game menu over their backdrops, the options from that
// menu, the way back to the main menu, F5, the scene's ambient sounds on
// entering and leaving, the cursor on removal, and the rebuild the options
// panel may ask for.
#include "game/boards/GameBoard.h"

#include "game/app/SceneService.h"
#include "game/boards/InGameMenu.h"
#include "game/boards/Options.h"
#include "game/boards/OptionsFunc.h"
#include "game/app/ShowBoards.h"
#include "game/controls/Avatar.h"
#include "game/controls/DarkBack.h"
#include "game/controls/ToolTip.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/guide/QstBookButton.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/guide/QstTutorialStep.h"
#include "game/sound/AmbientSet.h"
#include "game/sound/AmbientSound.h"
#include "tests/game/support/GameBoardFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Tandry::GameBoard;
using ::testing::UnorderedElementsAre;

// Records the scenes whose texts are reloaded; answers nothing else.
class TextReloads : public Tandry::SceneService {
public:
    // Every hook except ReloadSceneTexts does nothing, so while this service is installed an F5
    // press only records which scenes it reloads.
    void LoadSceneState(const std::string&) override {}
    void LoadPools() override {}
    void LinkSceneItems(const std::string&) override {}
    void PrepareSceneHints(const std::string&) override {}
    void ReloadSceneTexts(const std::string& sceneName) override { scenes.push_back(sceneName); }
    bool RunStartAction(const std::string&) override { return false; }
    // Names are kept in call order, duplicates included; the F5 test compares them without regard
    // to order.
    std::vector<std::string> scenes;
};

class GameBoardButtonsTest : public ShellTest::GameBoardFixture {
protected:
    // The board's children of the kind, bottom first.
    template <class Kind>
    static std::vector<Kind*> ChildrenOf(Tandry::WidgetContainer& board)
    {
        std::vector<Kind*> found;
        // dynamic_cast drops children of other kinds, so the result keeps the board's own stacking
        // order among those that match.
        for (Tandry::Widget* child : board.children)
            if (auto* kind = dynamic_cast<Kind*>(child))
                found.push_back(kind);
        return found;
    }
    static bool AllFadingTo(Tandry::AmbientSet* set, float target)
    {
        // A missing or empty set returns false, so a scene without sounds can never pass a fade
        // check by default.
        if (set == nullptr || set->sounds.empty())
            return false;
        for (const auto& sound : set->sounds)
            if (sound->fadeTarget != target)
                return false;
        return true;
    }
};

TEST_F(GameBoardButtonsTest, TheBookButtonOpensTheDiaryAndMovesAWaitingTutorialOnOnce)
{
    Tandry::GetGameControllerCommon().GetPlayerInfo().showTutorial = true;
    GameBoard& board = OpenFromMenu("lamphouse");
    Tandry::QstTutorial* tutorial = board.scene->GetTutorial();
    ASSERT_NE(tutorial, nullptr);
    int bookStep = -1;
    // If several steps wait for a book click, the last one is kept; the assertion message expects
    // exactly one.
    for (size_t index = 0; index < tutorial->steps.size(); ++index)
        if (tutorial->steps[index].kind == Tandry::QstTutorialStepKind::BookClick)
            bookStep = static_cast<int>(index);
    ASSERT_GE(bookStep, 0) << "the sample's tutorial waits for the diary once";
    // The tutorial follows the player's step.
    Tandry::GetGameControllerCommon().GetPlayerInfo().currentTutorial = bookStep;
    // Flags the book button as new, so the click below can be seen clearing it.
    board.MarkNewNotes();
    ASSERT_TRUE(board.bookButton->isNew);

    board.OnButtonClick(GameBoard::kBookButtonId);
    EXPECT_FALSE(board.bookButton->isNew);
    const auto backdrops = ChildrenOf<Tandry::DarkBack>(board);
    const auto books = ChildrenOf<Tandry::QstBook>(board);
    ASSERT_EQ(backdrops.size(), 1u);
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]->cluster, "moor");
    EXPECT_EQ(backdrops[0]->zOrder, GameBoard::kBookZOrder);
    EXPECT_EQ(books[0]->zOrder, GameBoard::kBookZOrder);
    EXPECT_TRUE(board.IsBelow(backdrops[0], books[0]));
    // The backdrop's tag holds the address of the board's shared widgets as an integer.
    EXPECT_EQ(backdrops[0]->tag, reinterpret_cast<std::intptr_t>(board.sharedWidgets.get()));
    EXPECT_FALSE(backdrops[0]->clickCall.IsEmpty());
    // The click must advance the tutorial past the waiting step, so its index moves from bookStep
    // to bookStep + 1.
    EXPECT_EQ(tutorial->stepIndex, bookStep + 1);

    // A second click on the book must leave the index where it is.
    board.OnButtonClick(GameBoard::kBookButtonId);
    EXPECT_EQ(tutorial->stepIndex, bookStep + 1) << "the step after it waits for something else";
}

TEST_F(GameBoardButtonsTest, TheMenuButtonOpensTheInGameMenuWhoseCallsReachOptionsAndTheMainMenu)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    board.OnButtonClick(GameBoard::kMenuButtonId);
    const auto menus = ChildrenOf<Tandry::InGameMenu>(board);
    auto backdrops = ChildrenOf<Tandry::DarkBack>(board);
    ASSERT_EQ(menus.size(), 1u);
    ASSERT_EQ(backdrops.size(), 1u);
    EXPECT_EQ(menus[0]->zOrder, GameBoard::kMenuZOrder);
    EXPECT_EQ(backdrops[0]->zOrder, GameBoard::kMenuZOrder);
    EXPECT_TRUE(board.IsBelow(backdrops[0], menus[0]));
    // The tooltip is a HUD widget, so being below it shows the menu sits over the HUD.
    EXPECT_TRUE(board.IsBelow(board.tooltip, menus[0])) << "above the HUD";

    menus[0]->optionsCall();
    const auto panels = ChildrenOf<Tandry::Options>(board);
    backdrops = ChildrenOf<Tandry::DarkBack>(board);
    ASSERT_EQ(panels.size(), 1u);
    ASSERT_EQ(backdrops.size(), 2u);
    EXPECT_EQ(panels[0]->zOrder, GameBoard::kMenuZOrder);
    // Children are listed bottom first, so backdrops[1] is the newer backdrop that belongs to the
    // options panel; it must lie above the menu and below the panel.
    EXPECT_TRUE(board.IsBelow(menus[0], backdrops[1]));
    EXPECT_TRUE(board.IsBelow(backdrops[1], panels[0]));

    // The log is emptied so that only what mainMenuCall itself records is compared.
    log.clear();
    menus[0]->mainMenuCall();
    EXPECT_EQ(log, std::vector<std::string>{"menu"});
    // The call only starts the switch; it has to be finished before the current board is read.
    FinishSwitch();
    EXPECT_EQ(Game().mCurrentBoard->GetName(), "Menu");
}

TEST_F(GameBoardButtonsTest, F5ReloadsTheTextsOfEverySceneOfTheClusters)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    TextReloads reloads;
    Tandry::SetSceneService(&reloads);
    // A different key code is tried first and must reload nothing.
    board.KeyDown(115);
    EXPECT_TRUE(reloads.scenes.empty());
    board.KeyDown(116);
    // The reloads cover every scene of the clusters, not only the one shown.
    EXPECT_THAT(reloads.scenes,
                UnorderedElementsAre("lamphouse", "millrace", "study", "tower", "lookout", "workshop", "crypt"));
    // Uninstalled before the local service goes out of scope, so no later call can reach it.
    Tandry::SetSceneService(nullptr);
}

TEST_F(GameBoardButtonsTest, EnteringStartsTheScenesAmbientSetAndLeavingFadesItOut)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    Tandry::AmbientSet* ambient = board.scene->GetAmbientSet();
    ASSERT_NE(ambient, nullptr) << "lamphouse plays the moor set";
    // Opening the board sets every sound of the scene's set fading up to full.
    EXPECT_TRUE(AllFadingTo(ambient, 1.0f));
    Tandry::ShowMainMenu();
    FinishSwitch();
    // Once the switch to the main menu completes, every sound of the same set is fading down to
    // silence.
    EXPECT_TRUE(AllFadingTo(ambient, 0.0f));
}

TEST_F(GameBoardButtonsTest, LeavingTheScreenSetsTheArrowCursor)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    // Any cursor type other than the one that removal sets, so the change can be seen.
    Game().SetCursorType(4);
    ASSERT_EQ(Game().mCursorType, 4);
    board.OnRemoved();
    EXPECT_EQ(Game().mCursorType, 1);
}

TEST_F(GameBoardButtonsTest, TheRecreateActionSwitchesToANewBoardOfTheSameScene)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    Tandry::QstScene* scene = board.scene;
    Tandry::AmbientSet* ambient = scene->GetAmbientSet();
    // The caller owns the returned action; the unique_ptr deletes it at the end of the test.
    std::unique_ptr<Tandry::OptionsFunc> rebuild(board.MakeRecreateAction());
    ASSERT_NE(rebuild, nullptr);
    // Kept only as an address to compare against; it is not dereferenced after the switch.
    const Tandry::BaseBoard* old = &board;
    rebuild->Run();
    FinishSwitch();
    GameBoard* fresh = CurrentGameBoard();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->levelName, "lamphouse");
    EXPECT_EQ(fresh->scene, scene);
    // The scene is handed on: it is re-parented to the new board and its portrait now points at
    // that board's avatar.
    EXPECT_EQ(scene->parent, fresh);
    EXPECT_EQ(scene->GetPortrait(), fresh->avatar);
    EXPECT_TRUE(AllFadingTo(ambient, 1.0f)) << "the old board's leaving does not silence the scene it handed on";
}

} // namespace
