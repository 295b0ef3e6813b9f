// The idle main menu on the sample data, in the game's widget manager with
// the global particles and a pulsing cursor widget, as the game shows it:
// each frame drawn only around what moved equals, pixel for pixel, the same
// frame drawn whole, over seconds of its random effects, light spots and
// passing arrows, a pointer that moves and a button the pointer passes over,
// and a pointer that crosses the turned player's name and the shrunk footer.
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

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kUpdates = 500;
constexpr int kCrossingUpdates = 160;

class MainMenuChangedAreaTest : public ShellTest::SampleSceneFixture {
protected:
    std::vector<uint32_t> Frame() { return ShellTest::DrawnScreen(*started.Game().mDDInterface); }

    // The menu in the game's manager with the global particles and a pulsing
    // cursor widget.
    void Open()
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
        menuHeld = std::make_unique<Tandry::MainMenu>(false);
        Tandry::MainMenu& menu = *menuHeld;
        menu.Resize(0, 0, 1024, 768);
        menu.LoadResources();
        manager.AddWidget(&menu);
        menu.OnLoaded();
        ASSERT_NE(menu.skyEffect, nullptr) << "the menu's effects come from the sample data";
        ASSERT_FALSE(menu.buttons.empty());
        menu.footer = L"A footer line over the moor";
        global = &Tandry::cGlobalParticles::Instance();
        global->Resize(0, 0, 1024, 768);
        manager.AddWidget(global);

        const std::vector<uint32_t> cursorPixels(24 * 24, 0xC0FFE080u);
        cursorPicture.SetBits(cursorPixels.data(), 24, 24, true);
        cursor.image = &cursorPicture;
        cursor.pulse = true;
        cursor.maxScale = 1.4f;
        manager.cursorWidget = &cursor;
        cursor.manager = &manager;
    }
    void TearDown() override
    {
        Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
        manager.cursorWidget = nullptr;
        if (global != nullptr && global->parent != nullptr)
            manager.RemoveWidget(global);
        if (menuHeld != nullptr && menuHeld->parent != nullptr)
            manager.RemoveWidget(menuHeld.get());
        menuHeld.reset();
        SampleSceneFixture::TearDown();
    }

    // Updates the menu, moving the pointer first as move says, and checks
    // that each frame drawn around what moved equals the whole frame; the
    // average area drawn in parts, or -1 when frames were seldom drawn so.
    long long EachFrameEqualsTheWholeFrame(int updates, const std::function<void(int)>& move)
    {
        Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
        Tandry::MainMenu& menu = *menuHeld;
        int narrowFrames = 0;
        long long narrowPixels = 0;
        std::vector<Tandry::Rect> parts;
        manager.TakeDrawnParts(&parts);
        for (int update = 0; update < updates; ++update) {
            move(update);
            manager.UpdateFrame();
            cursor.Update();

            manager.DrawScreen();
            if (manager.TakeDrawnParts(&parts)) {
                ++narrowFrames;
                for (const Tandry::Rect& part : parts)
                    narrowPixels += static_cast<long long>(part.width) * part.height;
            }
            const std::vector<uint32_t> narrowed = Frame();

            manager.ForgetDrawnFrame();
            menu.MarkDirty();
            cursor.dirty = true;
            global->dirty = true;
            manager.DrawScreen();
            manager.TakeDrawnParts(&parts);
            const std::vector<uint32_t> whole = Frame();

            size_t differ = 0;
            size_t firstAt = 0;
            for (size_t i = 0; i < whole.size(); ++i) {
                if (narrowed[i] != whole[i] && differ++ == 0)
                    firstAt = i;
            }
            EXPECT_EQ(differ, 0u) << "update " << update << ": first at " << firstAt % 1024 << ","
                                  << firstAt / 1024 << " drawn " << std::hex << narrowed[firstAt] << " whole "
                                  << whole[firstAt];
            if (differ != 0)
                break;
        }
        // The frames were mostly drawn around what moved: the comparison
        // was not of whole frames.
        return narrowFrames > updates * 4 / 5 ? narrowPixels / narrowFrames : -1;
    }

    // Made once the generator is seeded: the menu draws its first delay.
    std::unique_ptr<Tandry::MainMenu> menuHeld;
    Tandry::cGlobalParticles* global = nullptr;
    Tandry::CursorWidget cursor;
    Tandry::MemoryImage cursorPicture;
};

TEST_F(MainMenuChangedAreaTest, EachFrameDrawnAroundWhatMovedEqualsTheWholeFrame)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
    const Tandry::MainMenu& menu = *menuHeld;
    const Tandry::TGameButton& first = *menu.buttons.front();
    const long long averageArea = EachFrameEqualsTheWholeFrame(kUpdates, [&](int update) {
        // The pointer rests, moves, passes over the first button and leaves it.
        if (update % 97 == 50)
            manager.MouseMove(100 + update % 300, 600 - update % 200);
        if (update == 300)
            manager.MouseMove(first.x + first.width / 2, first.y + first.height / 2);
        if (update == 340)
            manager.MouseMove(60, 700);
    });
    EXPECT_GT(averageArea, 0);
    EXPECT_LT(averageArea, 1024 * 768 * 3 / 4);
}

// The player's name is drawn turned and the footer shrunk: the pointer's
// cursor, crossing first the one and then the other, cuts them while the
// sky and its light spots move elsewhere.
TEST_F(MainMenuChangedAreaTest, ThePointerCrossingTheTurnedNameAndTheShrunkFooterLeavesNoSeam)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
    Tandry::MainMenu& menu = *menuHeld;
    menu.SetPlayerName(L"Wilhelmina Featherstonehaugh-Abernathy");
    ASSERT_NE(menu.nameImage, nullptr);
    const Tandry::Point name = menu.namePosition;
    const int nameWidth = menu.nameImage->mWidth;
    const long long averageArea = EachFrameEqualsTheWholeFrame(kCrossingUpdates, [&](int update) {
        if (update < kCrossingUpdates / 2) {
            manager.MouseMove(name.x - 20 + update * (nameWidth + 40) * 2 / kCrossingUpdates,
                              name.y + 10 - update / 8);
        } else {
            const int along = update - kCrossingUpdates / 2;
            manager.MouseMove(300 + along * 5, 760 - along % 12);
        }
    });
    EXPECT_GT(averageArea, 0);
}

} // namespace
