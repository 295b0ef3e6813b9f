// The frame-rate overlay: 0 right after it is switched on, then the frames of
// the last second or more to the nearest whole number, redrawn only when the
// value is new.
#include "DebugKeyTestSupport.h"
#include "app/DebugOverlays.h"
#include "app/FpsCounter.h"
#include "app/OverlayDrawing.h"
#include "graphics/display/DDImage.h"
#include "util/Format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FpsOverlay = DebugKeyTest::KeyFixture;

TEST_F(FpsOverlay, ShowsZeroFirstAndThenTheRateOfTheLastSecond)
{
    // Each frame length runs from a freshly switched-on overlay, which always shows 0 first.
    for (uint32_t frameMs : {30u, 16u, 7u, 250u, 1001u, 3000u}) {
        SCOPED_TRACE(frameMs);
        mApp->mShowDebugOverlay = false;
        EXPECT_FALSE(Press(DebugKeyTest::kF3));
        Tandry::DrawFpsOverlay();
        Tandry::DebugOverlays& overlays = *Tandry::FindDebugOverlays();
        Tandry::DDImage& image = *overlays.debugImage;
        EXPECT_EQ(overlays.debugText, "FPS: 0");

        // The counter's own arithmetic: frames and time since the last change.
        std::string shown = "FPS: 0";
        int frames = 0;
        uint32_t elapsed = 0;
        int changes = image.mChangeCount;
        for (int frame = 1; frame <= 200; ++frame) {
            Clock().Advance(frameMs);
            ++frames;
            elapsed += frameMs;
            if (elapsed >= 1000) {
                shown = "FPS: " + std::to_string(static_cast<int>(frames * 1000.0 / elapsed + 0.5));
                frames = 0;
                elapsed = 0;
                ++changes;
            }
            Tandry::DrawFpsOverlay();
            ASSERT_EQ(overlays.debugText, shown) << "frame " << frame;
            ASSERT_EQ(image.mChangeCount, changes) << "frame " << frame;
        }
    }
}

// Thirty-three frames take 990 ms, which is short of a second. The 34th frame reaches 1020 ms, and
// 34000 / 1020 = 33.3 rounds to 33.
TEST_F(FpsOverlay, AtThirtyMillisecondsTheThirtyFourthFrameShowsThirtyThree)
{
    EXPECT_FALSE(Press(DebugKeyTest::kF3));
    Tandry::DrawFpsOverlay();
    Tandry::DebugOverlays& overlays = *Tandry::FindDebugOverlays();
    for (int frame = 1; frame <= 33; ++frame) {
        Clock().Advance(30);
        Tandry::DrawFpsOverlay();
    }
    EXPECT_EQ(overlays.debugText, "FPS: 0");
    Clock().Advance(30);
    Tandry::DrawFpsOverlay();
    EXPECT_EQ(overlays.debugText, "FPS: 33");
}

TEST_F(FpsOverlay, TheDrawPassShowsTheRateInModeZeroOnly)
{
    EXPECT_FALSE(Press(DebugKeyTest::kF3));
    ASSERT_TRUE(mApp->mShowDebugOverlay);
    mApp->mForceRedraw = true;
    mApp->DrawDirtyStuff();
    ASSERT_NE(Tandry::FindDebugOverlays(), nullptr);
    EXPECT_EQ(Tandry::FindDebugOverlays()->debugText, "FPS: 0");
    EXPECT_EQ(Tandry::GetFpsCounter().frameCount, 0);

    // In mode 1 the overlay shows the mouse position instead, and the counter's frame count stays
    // at 0.
    mApp->mDebugOverlayMode = 1;
    Manager().mouseX = 7;
    Manager().mouseY = 8;
    mApp->DrawDirtyStuff();
    EXPECT_EQ(Tandry::FindDebugOverlays()->debugText, "7,8");
    EXPECT_EQ(Tandry::GetFpsCounter().frameCount, 0);
}

} // namespace
