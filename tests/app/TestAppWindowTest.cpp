// The test application's own window, which every application test stands
// on: a screen-mode change makes it again, and the window it replaces must
// be gone, or a later platform reset would deliver its destruction to an
// application that no longer exists.
#include "AppTestSupport.h"
#include "app/TandryAppBase.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

namespace {

using namespace AppTest;

class TestAppWindowTest : public AppFixture {};

TEST_F(TestAppWindowTest, AWindowMadeAgainReplacesTheOldOne)
{
    AppTest::RecordingWindows& windows = mPlatform->Windows();
    TestApp app;
    app.Init();
    const Platform::WindowHandle first = app.mMainWindow;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(windows.GetWindowUserData(first), &app);

    app.mWindowed = false;
    app.CreateAppWindow();
    const Platform::WindowHandle second = app.mMainWindow;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(windows.GetWindowUserData(second), &app);
    EXPECT_FALSE(app.mIsWindowed);

    // A handle is an address, which the allocator may give the new window
    // again, so the old handle proves nothing: with the new window gone as
    // well, no main window may be left.
    windows.SetWindowUserData(second, nullptr);
    ASSERT_TRUE(windows.DestroyWindow(second));
    app.mMainWindow = nullptr;
    EXPECT_EQ(windows.GetMainWindow(), nullptr);
}

} // namespace
