// The inventory bar on the game board with the sample's interface, where a
// player meets it: the pointer where the bag is looked for (the strip at the
// foot of the screen) brings it up, the progress bar keeps off its slots,
// the raised bar shows nothing of itself above the strip's curved edge, and
// while the board is paused the bar lies under the pause overlay and
// takes no clicks.
#include "game/boards/GameBoard.h"

#include "game/controls/GameProgress.h"
#include "game/controls/PauseWidget.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "graphics/display/DDImage.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/pool/QstPoolWidget.h"
#include "game/quest/scene/QstScene.h"
#include "tests/game/support/GameBoardFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tandry::GameBoard;
using Tandry::Rect;

// The bar travels its whole way in half a second at full speed; its speed
// turns from hiding to showing in a few updates more.
constexpr int kSlideUpdates = 60;
constexpr float kStep = 0.01f;

class GameBoardBagTest : public ShellTest::GameBoardFixture {
protected:
    // The strip of slots on the screen as the layout gives it: five slot
    // pitches wide, from one gap left of and above the first slot.
    static Rect Strip()
    {
        Tandry::GuiLayout layout("data/gui/interface/", true);
        const Rect first = layout.GetEntryRect("inventory/1", false);
        const Rect second = layout.GetEntryRect("inventory/2", false);
        const int gap = second.x - first.x - first.width;
        return Rect(first.x - gap, first.y - gap, 5 * (second.x - first.x), gap + first.height);
    }
    Tandry::WidgetManager& Manager() { return *Game().mWidgetManager; }
    // Updates of the board with the pointer held at (x, y) through the
    // window's input, until the bar is fully up; the count, or -1.
    int UpdatesUntilUp(GameBoard& board, int x, int y, int limit)
    {
        for (int update = 1; update <= limit; ++update) {
            Manager().MouseMove(x, y);
            board.UpdateBoard(kStep);
            if (board.poolWidget->GetPool()->GetHidePhase() == 0.0f)
                return update;
        }
        return -1;
    }
    // A press and release at a screen point, through the window's input.
    void ClickAt(int x, int y)
    {
        Manager().MouseMove(x, y);
        Manager().MouseDown(x, y, 1);
        Manager().MouseUp(x, y, 1);
    }
    // The lamphouse's board with its key in the bag's first slot.
    Tandry::QstItem* KeyInTheBag(GameBoard& board)
    {
        Tandry::QstItem* key = board.scene->FindItem("key");
        if (key != nullptr)
            board.poolWidget->GetPool()->AddItem(key, "pool", "", nullptr, true, nullptr, nullptr);
        return key;
    }
    // The centre of the slot holding the item, on the screen.
    static Tandry::Point SlotCentre(const Tandry::QstPoolData& pool, const Tandry::QstItem* item)
    {
        const Tandry::QstPoolSlot* slot = pool.FindSlot(item);
        if (slot == nullptr)
            return Tandry::Point(-1, -1);
        return Tandry::Point(pool.GetOriginX() + static_cast<int>(slot->current.x + slot->current.width * 0.5f),
                             pool.GetOriginY() + static_cast<int>(slot->current.y + slot->current.height * 0.5f));
    }
};

TEST_F(GameBoardBagTest, ThePointerOverTheMiddleOfTheStripBringsTheBarUpWithinTheSlideTime)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    // A while with the pointer in the scene: the bar is down and its speed
    // turned to hiding.
    for (int update = 0; update < 100; ++update) {
        Manager().MouseMove(512, 300);
        board.UpdateBoard(kStep);
    }
    ASSERT_EQ(board.poolWidget->GetPool()->GetHidePhase(), 1.0f);

    const Rect strip = Strip();
    const int x = strip.x + strip.width / 2;
    const int y = strip.y + strip.height / 2;
    int localX = 0;
    int localY = 0;
    EXPECT_EQ(Manager().GetWidgetAt(x, y, &localX, &localY), board.poolWidget)
        << "the bar takes the pointer there while it is down";
    const int updates = UpdatesUntilUp(board, x, y, kSlideUpdates);
    EXPECT_GT(updates, 0) << "the bar never came up";

    // Up, it stays while the pointer rests there.
    for (int update = 0; update < 500; ++update) {
        Manager().MouseMove(x, y);
        board.UpdateBoard(kStep);
    }
    EXPECT_EQ(board.poolWidget->GetPool()->GetHidePhase(), 0.0f);
}

TEST_F(GameBoardBagTest, TheProgressBarKeepsOffTheSlots)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    const Rect strip = Strip();
    int bars = 0;
    for (Tandry::Widget* widget : board.hudWidgets) {
        if (dynamic_cast<Tandry::GameProgress*>(widget) == nullptr)
            continue;
        ++bars;
        const Rect overlap = Rect::Intersection(widget->GetRect(), strip);
        EXPECT_TRUE(overlap.width <= 0 || overlap.height <= 0)
            << "progress " << widget->x << "," << widget->y << " " << widget->width << "x" << widget->height;
    }
    EXPECT_EQ(bars, 1);
}

// The bar is drawn under the strip and shows through its opening. Raised,
// its picture stands higher than the opening; where the strip's upper edge
// curves down towards the sides, a bar pixel above that edge would show as
// a flat shelf over the scene.
TEST_F(GameBoardBagTest, TheRaisedBarShowsNothingAboveTheStripsCurvedEdge)
{
    Tandry::GuiLayout layout("data/gui/interface/", true);
    const Tandry::GuiLayoutEntry* strip = layout.FindEntry("interface");
    const Tandry::GuiLayoutEntry* bar = layout.FindEntry("inventory/inventory");
    ASSERT_TRUE(strip != nullptr && strip->image != nullptr && bar != nullptr && bar->image != nullptr);
    int columns = 0;
    int showing = 0;
    for (int bx = 0; bx < bar->image->mWidth; ++bx) {
        const int sx = bar->x + bx - strip->x;
        if (sx < 0 || sx >= strip->image->mWidth)
            continue;
        int top = 0;
        while (top < strip->image->mHeight && (strip->image->GetPixel(sx, top) >> 24) == 0)
            ++top;
        ++columns;
        for (int by = 0; by < bar->image->mHeight && bar->y + by < strip->y + top; ++by)
            if ((bar->image->GetPixel(bx, by) >> 24) != 0 && ++showing <= 5)
                ADD_FAILURE() << "bar pixel at " << bar->x + bx << "," << bar->y + by << " above the strip's edge at y "
                              << strip->y + top;
    }
    EXPECT_EQ(columns, bar->image->mWidth);
    EXPECT_EQ(showing, 0);
}

TEST_F(GameBoardBagTest, WhilePausedTheBarLiesUnderThePauseOverlayAndTakesNoClicks)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    Tandry::QstPoolData& pool = *board.poolWidget->GetPool();
    Tandry::QstItem* key = KeyInTheBag(board);
    ASSERT_NE(key, nullptr);
    // A highlight holds the bar up whatever the pointer does.
    pool.Highlight(key);
    for (int update = 0; update < kSlideUpdates && pool.GetHidePhase() > 0.0f; ++update)
        board.UpdateBoard(kStep);
    ASSERT_EQ(pool.GetHidePhase(), 0.0f);
    const Tandry::Point slot = SlotCentre(pool, key);

    board.SetPaused(true);
    ASSERT_TRUE(board.paused);
    // The overlay fades in over the next updates.
    for (int update = 0; update < 20; ++update)
        ShellTest::RunUpdatePass(Game());
    ASSERT_NE(board.pauseWidget, nullptr);
    EXPECT_TRUE(board.IsBelow(board.poolWidget, board.pauseWidget)) << "dimmed with the scene";
    ClickAt(slot.x, slot.y);
    EXPECT_EQ(pool.GetDraggedItem(), nullptr) << "a click on the paused bar takes nothing";

    board.SetPaused(false);
    ClickAt(slot.x, slot.y);
    EXPECT_EQ(pool.GetDraggedItem(), key) << "the same click once play goes on";
}


struct BarClickCase {
    const char* name;
    // Updates with the pointer in the scene, after the bar was up: 400 let
    // it close; 330 leave it sinking, half down, when the pointer is back.
    int away;
    // Updates with the pointer back where the item lies in the raised bar.
    int back;
};

// The pointer put where an item lies in the raised bar meets the bar still
// below it: rising from the closed bag, or sinking after the pointer was
// away and turning back. Once the row of slots shows above the foot of the
// screen, a click there takes the item that stands there when the bar is
// up; while the bag is closed it takes nothing, and a click above an empty
// slot takes nothing either.
TEST_F(GameBoardBagTest, AClickWhereAnItemLiesTakesItAsSoonAsTheRowShowsOnTheWayUp)
{
    GameBoard& board = OpenFromMenu("lamphouse");
    Tandry::QstPoolData& pool = *board.poolWidget->GetPool();
    Tandry::QstItem* key = KeyInTheBag(board);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(pool.FindSlot(key), &pool.GetSlots()[0]);
    // Where the key and the empty second slot lie in the raised bar.
    Tandry::GuiLayout layout("data/gui/interface/", true);
    const Rect first = layout.GetEntryRect("inventory/1", false);
    const Rect second = layout.GetEntryRect("inventory/2", false);
    const Tandry::Point keyAt(first.x + first.width / 2, first.y + first.height / 2);
    const Tandry::Point emptyAt(second.x + second.width / 2, second.y + second.height / 2);
    const int screenFoot = Game().mHeight;

    const BarClickCase cases[] = {
        {"closed bag", 400, 0},   {"rising", 400, 10},     {"rising", 400, 20},   {"rising", 400, 25},
        {"rising", 400, 30},      {"rising", 400, 40},     {"sinking", 330, 0},   {"sinking", 330, 5},
        {"sinking", 330, 10},     {"sinking", 330, 20},    {"sinking", 345, 10},  {"sinking", 345, 20},
    };
    int takenBelow = 0;
    int refused = 0;
    for (const BarClickCase& c : cases) {
        for (const Tandry::Point& at : {keyAt, emptyAt}) {
            SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(c.back) + " updates at " +
                         std::to_string(at.x));
            for (int update = 0; update < 100; ++update) {
                Manager().MouseMove(keyAt.x, keyAt.y);
                board.UpdateBoard(kStep);
            }
            ASSERT_EQ(pool.GetSlide(), 0.0f);
            for (int update = 0; update < c.away; ++update) {
                Manager().MouseMove(512, 300);
                board.UpdateBoard(kStep);
            }
            for (int update = 0; update < c.back; ++update) {
                Manager().MouseMove(at.x, at.y);
                board.UpdateBoard(kStep);
            }
            const float slide = pool.GetSlide();
            const bool rowShows = static_cast<float>(first.y) + slide < static_cast<float>(screenFoot);
            ClickAt(at.x, at.y);
            const bool onKey = at.x == keyAt.x;
            EXPECT_EQ(pool.GetDraggedItem(), rowShows && onKey ? key : nullptr) << "slide " << slide;
            if (pool.GetDraggedItem() != nullptr) {
                takenBelow += slide >= static_cast<float>(first.height) / 2.0f ? 1 : 0;
                ClickAt(at.x, at.y);
            }
            refused += !rowShows ? 1 : 0;
            ASSERT_EQ(pool.GetDraggedItem(), nullptr);
        }
    }
    EXPECT_GT(takenBelow, 0) << "no click met the key's slot still below the pointer";
    EXPECT_GT(refused, 0) << "no click met the closed bag";
}

} // namespace
