// A developer trying the keys as a new user would: the real loop on the SDL
// back end under its dummy driver, the XDG folders in a scratch folder, and
// Ctrl+Alt+K, F11, Shift+F11 and F3 pressed through SDL's own event queue
// before the window is closed.
#include "SdlAppFixture.h"
#include "app/DebugOverlays.h"
#include "app/TandryAppBase.h"
#include "platform/Platform.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlTestSupport.h"
#include "platform/window/WindowMessages.h"
#include "resources/images/ImageLib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace Support = Platform::SdlTestSupport;

// Presses the keys a few updates into the run, then closes its window.
class KeyPressingApp : public Tandry::TandryAppBase {
public:
    void UpdateTick() override
    {
        TandryAppBase::UpdateTick();
        mForceRedraw = true;
        if (mUpdateCount == kPressAt)
            PressTheKeys();
        if (mUpdateCount == kCloseAt)
            Platform::GetPlatform().GetWindows().PostMessage(mMainWindow, Platform::WM_CLOSE, 0, 0);
    }

    bool allPushed = true;
    bool overlayDrawn = false;

    bool DrawDirtyStuff() override
    {
        const bool drawn = TandryAppBase::DrawDirtyStuff();
        overlayDrawn = overlayDrawn || (mShowDebugOverlay && Tandry::FindDebugOverlays() != nullptr);
        return drawn;
    }

private:
    static constexpr int kPressAt = 10;
    static constexpr int kCloseAt = 150;

    void Push(const char* key, bool down) { allPushed = Support::PushKey(mMainWindow, key, down) && allPushed; }
    void Tap(const char* key)
    {
        Push(key, true);
        Push(key, false);
    }

    void PressTheKeys()
    {
        Push("Left Ctrl", true);
        Push("Left Alt", true);
        Tap("K");
        Push("Left Alt", false);
        Push("Left Ctrl", false);
        Tap("F11");
        Push("Left Shift", true);
        Tap("F11");
        Push("Left Shift", false);
        Tap("F3");
    }
};

class DebugKeysOnSdl : public AppTest::SdlAppFixture {
protected:
    DebugKeysOnSdl() : SdlAppFixture("MoorglenKeys") {}

    // Runs the program until its window closes; false when it did not start.
    bool Run(KeyPressingApp& app)
    {
        app.mProductName = mProduct;
        app.mCompanyName = "Hollowmere";
        app.mRegistryKey = "Hollowmere\\" + mProduct;
        app.mWidth = 1024;
        app.mHeight = 768;
        app.Init();
        if (!app.mInitDone)
            return false;
        app.Start();
        return true;
    }

    std::filesystem::path DataFolder() const { return mScratch.Path() / "data" / "Hollowmere" / mProduct; }
};

TEST_F(DebugKeysOnSdl, TheKeysTurnOnAndTheOverlayIsShownUntilTheWindowCloses)
{
    KeyPressingApp app;
    ASSERT_TRUE(Run(app));
    EXPECT_TRUE(app.allPushed);
    EXPECT_TRUE(app.mShutdown);
    EXPECT_TRUE(app.mDebugKeysEnabled);
    EXPECT_TRUE(app.mShowDebugOverlay);
    EXPECT_TRUE(app.overlayDrawn);
}

TEST_F(DebugKeysOnSdl, TheScreenshotAndTheDumpLandInTheDataFolder)
{
    {
        KeyPressingApp app;
        ASSERT_TRUE(Run(app));
        EXPECT_TRUE(app.mShutdown);
    }
    const std::filesystem::path data = DataFolder();
    const std::unique_ptr<Tandry::ImageLib::Image> shot =
        Tandry::ImageLib::ReadPng((data / "_screenshots" / "image1.png").string());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width, 1024);
    EXPECT_EQ(shot->height, 768);
    EXPECT_TRUE(std::filesystem::is_regular_file(data / "_dump" / "imagelist.html"));
    std::vector<std::string> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(data / "_dump")) {
        if (entry.path().extension() == ".png")
            pictures.push_back(entry.path().filename().string());
    }
    EXPECT_FALSE(pictures.empty());
}

} // namespace
