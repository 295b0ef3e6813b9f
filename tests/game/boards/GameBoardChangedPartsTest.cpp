// The sample's lamphouse on the 2D path, as the game runs it: the candle's
// particles, the compass filling, the tutorial's arrow and tip. Each frame the
// game draws only in the parts that changed equals, pixel for pixel, the same
// frame drawn whole, while the scene stands still and while the pointer moves
// over the room and its dresser; and a still frame is drawn in small parts.
#include "game/app/GameApp.h"
#include "game/boards/GameBoard.h"
#include "graphics/display/DDInterface.h"
#include "tests/game/support/DrawnScreen.h"
#include "tests/game/support/GameBoardFixture.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kLamphouseUpdates = 400;

class GameBoardChangedPartsTest : public ShellTest::GameBoardFixture {
protected:
    void MarkTopLevelDirty()
    {
        Tandry::WidgetManager& manager = *Game().mWidgetManager;
        for (Tandry::Widget* widget : manager.children)
            widget->dirty = true;
        if (manager.cursorWidget != nullptr)
            manager.cursorWidget->dirty = true;
    }
};

TEST_F(GameBoardChangedPartsTest, EachFrameDrawnInPartsEqualsTheWholeFrame)
{
    StartFromMenu();
    // Only the 2D path draws in part; a full build's game folder makes the
    // headless start choose 3D.
    if (Game().mDDInterface->mIs3D)
        Game().Set3DAcceleration(false, true);
    ASSERT_FALSE(Game().mDDInterface->mIs3D);
    Game().SwitchBoard(new Tandry::GameBoard("lamphouse"));
    FinishSwitch();
    ASSERT_NE(CurrentGameBoard(), nullptr);
    Tandry::WidgetManager& manager = *Game().mWidgetManager;
    Tandry::DDInterface& display = *Game().mDDInterface;

    for (int update = 0; update < kLamphouseUpdates; ++update) {
        // The pointer rests over the room, then crosses it and the dresser.
        if (update >= 200 && update % 5 == 0)
            manager.MouseMove(100 + (update - 200) * 4, 300 + (update % 40));
        ShellTest::RunUpdatePass(Game());
        // Whatever the game left undrawn of this update is drawn in part now.
        manager.DrawScreen();
        const std::vector<uint32_t> inParts = ShellTest::DrawnScreen(display);

        manager.MarkAllDirty();
        manager.DrawScreen();
        const std::vector<uint32_t> whole = ShellTest::DrawnScreen(display);

        size_t differ = 0;
        size_t firstAt = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (inParts[i] != whole[i] && differ++ == 0)
                firstAt = i;
        }
        const auto width = static_cast<size_t>(display.mWidth);
        ASSERT_EQ(differ, 0u) << "update " << update << ": first at " << firstAt % width << "," << firstAt / width
                              << " drawn " << std::hex << inParts[firstAt] << " whole " << whole[firstAt];
    }

    // The still room: drawn in parts, and those small.
    std::vector<Tandry::Rect> parts;
    manager.TakeDrawnParts(&parts);
    ShellTest::RunUpdatePass(Game());
    MarkTopLevelDirty();
    manager.DrawScreen();
    MarkTopLevelDirty();
    manager.DrawScreen();
    ASSERT_TRUE(manager.TakeDrawnParts(&parts)) << "the still room was drawn whole";
    int64_t drawn = 0;
    for (const Tandry::Rect& part : parts)
        drawn += int64_t{part.width} * part.height;
    EXPECT_LT(drawn, int64_t{display.mWidth} * display.mHeight / 8);
}

} // namespace
