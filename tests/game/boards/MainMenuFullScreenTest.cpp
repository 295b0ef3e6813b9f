// The main menu on the sample data drawn as the headless window shows it,
// windowed and full screen, on the 2D path: the same seeded menu after the
// same updates gives the same frame full screen, at the desktop's depth;
// and with full screen held to 16 bits, a frame that differs from the
// window's only by the 16-bit quantisation, without the dark, green-tinged
// smoke and glows that 16-bit blending once drew.
#include "game/app/GameApp.h"
#include "game/boards/MainMenu.h"
#include "graphics/display/DDInterface.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "util/RandomGenerator.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kMenuUpdates = 300;
constexpr uint32_t kMenuSeed = 20261214;

class MainMenuFullScreenTest : public ShellTest::SampleSceneFixture {
protected:
    // The window's frame after a fresh seeded menu's updates, drawn whole.
    std::vector<uint32_t> MenuFrame()
    {
        Tandry::GameApp& game = started.Game();
        Tandry::WidgetManager& manager = *game.mWidgetManager;
        Tandry::CrtSeed(kMenuSeed);
        Tandry::MainMenu menu(false);
        menu.Resize(0, 0, 1024, 768);
        menu.LoadResources();
        manager.AddWidget(&menu);
        menu.OnLoaded();
        EXPECT_NE(menu.skyEffect, nullptr) << "the menu's effects come from the sample data";
        menu.footer = L"A footer line over the moor";
        for (int update = 0; update < kMenuUpdates; ++update)
            manager.UpdateFrame();
        manager.ForgetDrawnFrame();
        menu.MarkDirty();
        manager.DrawScreen();
        EXPECT_TRUE(game.mDDInterface->Redraw(nullptr));
        manager.RemoveWidget(&menu);
        const Platform::HeadlessPresenter::Frame frame = started.Headless().Presenter().GetLastFrame();
        EXPECT_EQ(frame.width, 1024u);
        EXPECT_EQ(frame.height, 768u);
        return frame.pixels;
    }

    void Start2D()
    {
        Tandry::GameApp& game = started.Game();
        ASSERT_NE(game.mDDInterface, nullptr);
        if (game.mDDInterface->mIs3D)
            game.Set3DAcceleration(false, true);
        ASSERT_FALSE(game.mDDInterface->mIs3D);
        ASSERT_TRUE(game.mIsWindowed);
    }

    void GoFullScreen()
    {
        Tandry::GameApp& game = started.Game();
        game.ChangeScreenModeWindowed(false);
        ASSERT_FALSE(game.mIsWindowed);
        ASSERT_FALSE(game.mDDInterface->mIs3D);
        game.mWidgetManager->drawImage = game.mDDInterface->mScreenImage;
    }
};

TEST_F(MainMenuFullScreenTest, FullScreenShowsTheWindowsFrame)
{
    Start2D();
    const std::vector<uint32_t> windowed = MenuFrame();
    GoFullScreen();
    EXPECT_EQ(started.Game().mDDInterface->mFullScreenBits, 32);
    const std::vector<uint32_t> full = MenuFrame();
    ASSERT_EQ(full.size(), windowed.size());
    size_t differing = 0;
    for (size_t i = 0; i < full.size(); ++i)
        differing += full[i] != windowed[i];
    EXPECT_EQ(differing, 0u);
}

// The headless window shows a 16-bit pixel's fields at the top of their
// bytes, so a channel shows up to one step (8 levels, green 4) below the
// 32-bit value it was reduced from, and layers of blending may move it by
// about a step either way: no channel lies more than two five-bit steps (16
// levels) from the window's, and on average each lies less than a step
// below it.
TEST_F(MainMenuFullScreenTest, SixteenBitFullScreenDiffersOnlyByItsQuantisation)
{
    Start2D();
    const std::vector<uint32_t> windowed = MenuFrame();
    started.Game().mFullScreenBits = 16;
    GoFullScreen();
    EXPECT_EQ(started.Game().mDDInterface->mRGBBits, 16);
    const std::vector<uint32_t> full = MenuFrame();
    ASSERT_EQ(full.size(), windowed.size());
    constexpr int kTolerance = 16;
    const int step[3] = {8, 4, 8};
    int beyond = 0;
    long long total[3] = {};
    for (size_t i = 0; i < full.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            const int shift = 16 - 8 * c;
            const int w = static_cast<int>((windowed[i] >> shift) & 0xFF);
            const int f = static_cast<int>((full[i] >> shift) & 0xFF);
            total[c] += w - f;
            if (std::abs(f - w) > kTolerance) {
                if (++beyond <= 5)
                    ADD_FAILURE() << "pixel " << i % 1024 << "," << i / 1024 << " channel " << c << ": window " << w
                                  << ", full screen " << f;
            }
        }
    EXPECT_EQ(beyond, 0);
    const double pixels = static_cast<double>(full.size());
    for (int c = 0; c < 3; ++c) {
        const double mean = static_cast<double>(total[c]) / pixels;
        EXPECT_GT(mean, 0.0) << "channel " << c;
        EXPECT_LT(mean, step[c]) << "channel " << c;
    }
}

} // namespace
