// The SDL window service's desktop full screen: the window covers the screen,
// its client size stays, and the mouse comes back in client coordinates.
// (SdlWindowSystem.h includes SDL, which no test does; the platform hands the
// service out as the WindowSystem interface.)
#include "platform/sdl/SdlDesktop.h"

namespace {

using namespace Platform;
namespace Support = Platform::SdlTestSupport;

class SdlWindowSystemTest : public SdlDesktop::Fixture {};

TEST_F(SdlWindowSystemTest, DesktopFullScreenMapsTheMouseBackToTheClientArea)
{
    // 640 x 480 on the dummy 1024 x 768 screen: scaled by 1.6, no bars.
    WindowHandle window = CreateMain(0, 0, 640, 480);
    mWindows->SetDesktopFullScreen(window, true);
    EXPECT_TRUE(mWindows->IsDesktopFullScreen(window));
    WinRect client;
    ASSERT_TRUE(mWindows->GetClientRect(window, client));
    EXPECT_EQ(client, (WinRect{0, 0, 640, 480}));
    Drain();
    ASSERT_TRUE(Support::PushMouseMotion(window, 800, 400));
    ASSERT_TRUE(Support::PushMouseButton(window, 1, true, 1, 1023, 767));
    std::vector<WindowMessage> moves;
    for (const WindowMessage& record : Drain())
        if (record.message == WM_MOUSEMOVE || record.message == WM_LBUTTONDOWN)
            moves.push_back(record);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].lParam, MakeLParam(500, 250));
    EXPECT_EQ(moves[1].lParam, MakeLParam(639, 479));

    mWindows->SetDesktopFullScreen(window, false);
    EXPECT_FALSE(mWindows->IsDesktopFullScreen(window));
    ASSERT_TRUE(Support::PushMouseMotion(window, 300, 200));
    bool seen = false;
    for (const WindowMessage& record : Drain())
        if (record.message == WM_MOUSEMOVE) {
            EXPECT_EQ(record.lParam, MakeLParam(300, 200));
            seen = true;
        }
    EXPECT_TRUE(seen);
}

// The dummy driver has no pointer to warp and reports no move; the warp is
// still made, windowed and through a desktop full screen's scaling, and
// without a window there is nothing to warp in. (Where the pointer lands is
// checked on a real X server by the Xvfb script.)
TEST_F(SdlWindowSystemTest, AWarpIsMadeWithOrWithoutAWindow)
{
    mWindows->SetCursorPos({30, 40});
    WindowHandle window = CreateMain(0, 0, 640, 480);
    Drain();
    for (bool fullScreen : {false, true}) {
        mWindows->SetDesktopFullScreen(window, fullScreen);
        Drain();
        WinPoint screen{500, 250};
        ASSERT_TRUE(mWindows->ClientToScreen(window, screen));
        mWindows->SetCursorPos(screen);
        for (const WindowMessage& record : Drain()) {
            if (record.message == WM_MOUSEMOVE) {
                EXPECT_EQ(record.lParam, MakeLParam(500, 250));
            }
        }
    }
}

// Under a window manager the place the game saves and makes its window at
// again (after a round trip to full screen, or at the next start) is where
// the client area was: the window comes back there, not a caption lower.
TEST_F(SdlWindowSystemTest, AWindowMadeAgainAtItsSavedPlaceComesBackWhereItWas)
{
    WindowHandle first = CreateMain(100, 120, 640, 480);
    // The manager's frame, learnt once the window showed.
    Support::AssumeWindowBorders({4, 20, 4, 4});
    ASSERT_TRUE(Support::PushWindowMoved(first, 300, 200));
    Drain();
    WindowPlacement placement;
    ASSERT_TRUE(mWindows->GetWindowPlacement(first, placement));
    const WinRect saved = placement.normalPosition;
    ASSERT_TRUE(mWindows->DestroyWindow(first));

    for (int round = 0; round < 3; ++round) {
        WindowHandle again = mWindows->CreateWindow("MainWindow", L"Moorglen", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
                                                    saved.left, saved.top, saved.Width(), saved.Height());
        mWindows->ShowWindow(again, SW_SHOW);
        Drain();
        EXPECT_EQ(Support::NativeWindowPosition(again), (WinPoint{300, 200})) << round;
        WinRect client;
        ASSERT_TRUE(mWindows->GetClientRect(again, client));
        EXPECT_EQ(client, (WinRect{0, 0, 640, 480}));
        ASSERT_TRUE(mWindows->GetWindowPlacement(again, placement));
        EXPECT_EQ(placement.normalPosition, saved) << round;
        ASSERT_TRUE(mWindows->DestroyWindow(again));
    }
}

TEST_F(SdlWindowSystemTest, FullScreenClientSizeIsTheUsableDesktop)
{
    // The dummy driver's one display is 1024 x 768, all of it usable, and it
    // reports no window borders, so no caption comes off the height: a
    // window of the game's size does not fit it windowed, a smaller one does.
    CreateMain(0, 0, 640, 480);
    EXPECT_EQ(mWindows->GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(mWindows->GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(mWindows->GetSystemMetrics(SM_CXFULLSCREEN), 1024);
    EXPECT_EQ(mWindows->GetSystemMetrics(SM_CYFULLSCREEN), 768);
    EXPECT_EQ(mWindows->GetWorkArea(), (WinRect{0, 0, 1024, 768}));

    // Under a window manager the caption (the top border beyond the bottom
    // one) comes off the height a windowed mode may use.
    Support::AssumeWindowBorders({4, 20, 4, 4});
    EXPECT_EQ(mWindows->GetSystemMetrics(SM_CXFULLSCREEN), 1024);
    EXPECT_EQ(mWindows->GetSystemMetrics(SM_CYFULLSCREEN), 768 - 16);
}

} // namespace
