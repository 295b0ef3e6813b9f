// The idle main menu on the sample data, in the game's widget manager with
// the global particles and a pulsing cursor widget, as the game shows it:
// each frame drawn only around what moved equals, pixel for pixel, the same
// frame drawn whole, over seconds of its random effects, light spots and
// passing arrows, a pointer that moves and a button the pointer passes over.
#include "game/app/GameApp.h"
#include "game/boards/MainMenu.h"
#include "game/controls/CursorWidget.h"
#include "game/controls/TGameButton.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "graphics/image/MemoryImage.h"
#include "particles/cGlobalParticles.h"
#include "tests/game/support/DrawnScreen.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "util/RandomGenerator.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kUpdates = 500;

class MainMenuChangedAreaTest : public ShellTest::SampleSceneFixture {
protected:
    std::vector<uint32_t> Frame() { return ShellTest::DrawnScreen(*started.Game().mDDInterface); }
};

TEST_F(MainMenuChangedAreaTest, EachFrameDrawnAroundWhatMovedEqualsTheWholeFrame)
{
    Tandry::GameApp& game = started.Game();
    ASSERT_NE(game.mDDInterface, nullptr);
    // Only the 2D path draws in part. The headless start takes either path:
    // the capability test trusts the device when the game folder holds the
    // program, as a full build leaves it.
    if (game.mDDInterface->mIs3D)
        game.Set3DAcceleration(false, true);
    ASSERT_FALSE(game.mDDInterface->mIs3D);
    Tandry::WidgetManager& manager = *game.mWidgetManager;
    ASSERT_NE(manager.drawImage, nullptr);

    Tandry::CrtSeed(20261213);
    Tandry::MainMenu menu(false);
    menu.Resize(0, 0, 1024, 768);
    menu.LoadResources();
    manager.AddWidget(&menu);
    menu.OnLoaded();
    ASSERT_NE(menu.skyEffect, nullptr) << "the menu's effects come from the sample data";
    ASSERT_FALSE(menu.buttons.empty());
    menu.footer = L"A footer line over the moor";
    Tandry::cGlobalParticles& global = Tandry::cGlobalParticles::Instance();
    global.Resize(0, 0, 1024, 768);
    manager.AddWidget(&global);

    Tandry::CursorWidget cursor;
    auto picture = std::make_unique<Tandry::MemoryImage>();
    const std::vector<uint32_t> cursorPixels(24 * 24, 0xC0FFE080u);
    picture->SetBits(cursorPixels.data(), 24, 24, true);
    cursor.image = picture.get();
    cursor.pulse = true;
    cursor.maxScale = 1.4f;
    manager.cursorWidget = &cursor;
    cursor.manager = &manager;

    const Tandry::TGameButton& first = *menu.buttons.front();
    const int frameArea = 1024 * 768;
    int narrowFrames = 0;
    long long narrowPixels = 0;
    for (int update = 0; update < kUpdates; ++update) {
        // The pointer rests, moves, passes over the first button and leaves it.
        if (update % 97 == 50)
            manager.MouseMove(100 + update % 300, 600 - update % 200);
        if (update == 300)
            manager.MouseMove(first.x + first.width / 2, first.y + first.height / 2);
        if (update == 340)
            manager.MouseMove(60, 700);
        manager.UpdateFrame();
        cursor.Update();

        Tandry::Rect area;
        if (menu.GetChangedArea(&area)) {
            ++narrowFrames;
            narrowPixels += static_cast<long long>(area.width) * area.height;
        }
        manager.DrawScreen();
        const std::vector<uint32_t> narrowed = Frame();

        manager.ForgetDrawnFrame();
        menu.MarkDirty();
        cursor.dirty = true;
        global.dirty = true;
        manager.DrawScreen();
        const std::vector<uint32_t> whole = Frame();

        size_t differ = 0;
        size_t firstAt = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (narrowed[i] != whole[i] && differ++ == 0)
                firstAt = i;
        }
        EXPECT_EQ(differ, 0u) << "update " << update << ": first at " << firstAt % 1024 << "," << firstAt / 1024
                              << " drawn " << std::hex << narrowed[firstAt] << " whole " << whole[firstAt];
        if (differ != 0)
            break;
    }
    // The frames were mostly drawn around what moved, and that was well
    // under the whole screen: the comparison was not of whole frames.
    EXPECT_GT(narrowFrames, kUpdates * 4 / 5);
    EXPECT_LT(narrowPixels / std::max(narrowFrames, 1), frameArea * 3 / 4);

    manager.cursorWidget = nullptr;
    manager.RemoveWidget(&global);
    manager.RemoveWidget(&menu);
}

} // namespace
