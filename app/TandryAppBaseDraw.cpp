// The draw pass and the presentation: drawing the dirty widgets, the idle
// suspension while the system screen saver is due, the pacing of
// presentations, and the recovery of a display that stopped presenting.
#include "app/TandryAppBase.h"

#include "app/DebugOverlays.h"
#include "app/MainLoopGlobals.h"
#include "app/OverlayDrawing.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "graphics/display/DisplayResult.h"
#include "platform/Platform.h"
#include "platform/window/WindowMessages.h"
#include "util/SectionProfilerScope.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Tandry {

namespace {

constexpr uint32_t kIdleCheckIntervalMs = 1000;
constexpr uint32_t kIdleSettingsIntervalMs = 10000;
// The game suspends itself this long before the system screen saver is due.
constexpr int64_t kIdleLeadSeconds = 2;
constexpr uint32_t kPresentAtLeastEveryMs = 1000;
constexpr uint32_t kLoadingMinDrawMs = 15;
constexpr uint32_t kLoadingDrawGapMs = 35;
constexpr uint32_t kRecoveryIntervalMs = 1000;
// The overlay's distance from the screen's bottom right corner, and the demo
// time's gap above it.
constexpr int kOverlayMargin = 10;
constexpr int kOverlayGap = 5;

// Whether the display may present only the part of the frame that was
// drawn (the display adds its cursor's places). A full-screen display flips
// between two buffers, each a frame behind the other: it needs the whole.
bool PresentsPart(const DDInterface* display)
{
    return display != nullptr && display->mIsWindowed && !display->mAspectCorrected && !gRedrawFailed;
}

} // namespace

bool TandryAppBase::SkipDraw()
{
    mDrawPending = false;
    mLastDrawSkipped = true;
    return false;
}

bool TandryAppBase::DrawDirtyStuff()
{
    SectionProfilerScope section("TandryAppBase::DrawDirtyStuff");
    Platform::Clock& clock = Platform::GetPlatform().GetClock();

    if (gRedrawFailed) {
        Redraw(nullptr);
        return SkipDraw();
    }

    if (mShowDebugOverlay)
        UpdateDebugOverlays();

    const uint32_t now = clock.TimeGetTime();
    // Unsigned subtraction keeps the interval right across the tick counter's wrap, so the idle
    // state is checked at most about once a second.
    if (now - gIdleCheck.lastCheckTick > kIdleCheckIntervalMs) {
        gIdleCheck.lastCheckTick = now;
        CheckIdleSuspend(now);
    }
    if (gIdleSuspended)
        return SkipDraw();

    mDrawing = true;
    const bool drew = mWidgetManager->DrawScreen();
    mDrawing = false;
    // When no widget drew, a frame is still presented once a second has passed since the last
    // presentation, or at once when a redraw is forced.
    if (!drew && now - mLastRedrawTick < kPresentAtLeastEveryMs && !mForceRedraw)
        return SkipDraw();

    // The signed difference handles the wrap: a next-draw tick still ahead of now, as the loading
    // pacing below sets, skips this draw.
    if (static_cast<int32_t>(now - mNextDrawTick) < 0)
        return SkipDraw();

    ++mDrawCount;
    mLastDrawSkipped = false;
    // Only the widget drawing is timed here, because now was read before DrawScreen.
    mDrawTimeMs += static_cast<int>(clock.TimeGetTime() - now);

    if (mShowDebugOverlay) {
        DrawDebugOverlays();
        mWidgetManager->ForgetDrawnFrame();
    }

    // A windowed display cannot wait for the retrace, so presentations are spaced instead.
    if (mWaitForVSync && mIsWindowed && mDDInterface != nullptr && mDDInterface->mMillisPerRefresh > 0) {
        // For example, with 16 ms per refresh and 10 ms since the last presentation, the loop
        // sleeps 6 ms.
        const uint32_t sincePresent = clock.TimeGetTime() - mLastRedrawTick;
        const auto refreshMs = static_cast<uint32_t>(mDDInterface->mMillisPerRefresh.load());
        if (sincePresent < refreshMs)
            clock.Sleep(refreshMs - sincePresent);
    }

    const uint32_t presentStart = clock.TimeGetTime();
    mLastRedrawTick = presentStart;
    std::vector<Rect> changed;
    // Only the drawn rectangles are presented when the widget manager hands them over and the
    // display allows a partial presentation; otherwise the whole frame goes out.
    if (mWidgetManager->TakeDrawnParts(&changed) && PresentsPart(mDDInterface))
        RedrawParts(changed);
    else
        Redraw(nullptr);
    // The time spent drawing and presenting is added to the update accumulator, so updates catch
    // up on it.
    AccumulateElapsedTime();
    const uint32_t presentEnd = clock.TimeGetTime();
    mScreenBltMs = static_cast<int>(presentEnd - presentStart);

    if (mLoadingThreadStarted && !mLoadingThreadDone) {
        // The loading thread gets the processor between frames of the loading screen.
        const uint32_t drawMs = std::max(presentEnd - now, kLoadingMinDrawMs);
        // For example, a 5 ms frame counts as 15 ms, so the next draw falls 50 ms after the
        // previous next-draw tick.
        uint32_t next = mNextDrawTick + drawMs + kLoadingDrawGapMs;
        // A next-draw tick already passed restarts from this presentation instead of letting draws
        // bunch up to catch up.
        if (static_cast<int32_t>(presentEnd - next) >= 0)
            next = presentEnd;
        mNextDrawTick = next;
    } else {
        mNextDrawTick = presentEnd;
    }

    mDrawPending = false;
    mForceRedraw = false;
    return true;
}

void TandryAppBase::CheckIdleSuspend(uint32_t now)
{
    // Full screen and screen saver mode never suspend.
    if (mScreensaverMode || !mIsWindowed)
        return;
    Platform::ServiceBundle& platform = Platform::GetPlatform();
    Platform::WindowSystem& windows = platform.GetWindows();

    if (now - gIdleCheck.lastSettingsTick > kIdleSettingsIntervalMs) {
        gIdleCheck.lastSettingsTick = now;
        const int64_t timeoutSeconds = windows.GetScreenSaveTimeout();
        gIdleCheck.screenSaverEnabled = windows.IsScreenSaveActive();
        // For example, a 60 s system timeout suspends after 58 s of no input, and a timeout of 2 s
        // or less suspends after 1 s; the millisecond value is capped at UINT32_MAX.
        const int64_t idleSeconds = std::max<int64_t>(timeoutSeconds - kIdleLeadSeconds, 1);
        gIdleCheck.timeoutMs = static_cast<uint32_t>(std::min<int64_t>(idleSeconds * 1000, UINT32_MAX));
        if (!gIdleCheck.screenSaverEnabled)
            gIdleSuspended = false;
    }

    if (std::optional<uint32_t> lastInput = platform.GetClock().GetLastInputTick())
        mLastInputTick = static_cast<int32_t>(*lastInput - now) > 0 ? now : *lastInput;

    if (!gIdleCheck.screenSaverEnabled)
        return;
    if (gIdleSuspended) {
        bool running = false;
        // A failed query counts as the screen saver not running; the whole screen is then marked
        // dirty because nothing was drawn while suspended.
        if (!windows.GetScreenSaverRunning(running) || !running) {
            gIdleSuspended = false;
            mWidgetManager->MarkAllDirty();
        }
    }
    if (!gIdleSuspended && now - mLastInputTick > gIdleCheck.timeoutMs)
        gIdleSuspended = true;
}

void TandryAppBase::Redraw(Rect* area)
{
    SectionProfilerScope section("TandryAppBase::Redraw");
    // mDrawing is set around DrawScreen, so a presentation asked for during widget drawing is
    // dropped; while suspended nothing is presented.
    if (mDrawing || mShutdown || gIdleSuspended || mDDInterface == nullptr)
        return;
    AfterRedraw(mDDInterface->Redraw(area));
}

void TandryAppBase::RedrawParts(const std::vector<Rect>& parts)
{
    SectionProfilerScope section("TandryAppBase::Redraw");
    if (mDrawing || mShutdown || gIdleSuspended || mDDInterface == nullptr)
        return;
    AfterRedraw(mDDInterface->RedrawParts(parts));
}

void TandryAppBase::AfterRedraw(bool presented)
{
    if (presented) {
        // A success after a failure resets the last recovery tick to 0, so the next failure may
        // try recovery at once.
        if (gRedrawFailed) {
            gRedrawFailed = false;
            gLastDisplayRecoveryTick = 0;
        }
        return;
    }

    Platform::ServiceBundle& platform = Platform::GetPlatform();
    Platform::WindowSystem& windows = platform.GetWindows();
    gD3DSceneFailed = false;
    gRedrawFailed = true;
    Platform::WindowPlacement placement;
    const bool placed = windows.GetWindowPlacement(mMainWindow, placement);
    const uint32_t now = platform.GetClock().GetTickCount();
    // An active application tries recovery on every failure; an inactive one tries only when
    // windowed and more than a second after the last try.
    if (!mActive && !(now - gLastDisplayRecoveryTick > kRecoveryIntervalMs && mIsWindowed))
        return;
    if ((placed && placement.showCmd == Platform::SW_SHOWMINIMIZED) || mMinimized)
        return;

    gLastDisplayRecoveryTick = now;
    // The widgets stop drawing into the screen image while the display is rebuilt, and get the new
    // one only if SetUpDisplay returns RESULT_OK.
    mWidgetManager->drawImage = nullptr;
    // A windowed logical screen at least as wide or as tall as the desktop's full-screen area goes
    // full screen, or shuts down when windowed mode is forced.
    if (mWindowed && (mWidth >= windows.GetSystemMetrics(Platform::SM_CXFULLSCREEN) ||
                      mHeight >= windows.GetSystemMetrics(Platform::SM_CYFULLSCREEN))) {
        // The logical screen does not fit a window on this desktop.
        if (!mForceWindowed) {
            mForceFullScreen = true;
            ChangeScreenModeWindowed(false);
        } else {
            ShowErrorPopupW(LookupString("PLEASE_SET_COLOR_DEPTH", L"Please set your desktop color depth to 16 bit."));
            Shutdown();
        }
        return;
    }

    const int result = SetUpDisplay();
    // A windowed display the color depth refuses goes full screen, but only while the application
    // is active; a failed 3D start falls back to software, which sets the display up again.
    if (mWindowed && result == RESULT_INVALID_COLORDEPTH) {
        if (mActive) {
            ChangeScreenModeWindowed(false);
            mForceFullScreen = true;
        }
    } else if (result == RESULT_D3D_INIT_FAIL) {
        Set3DAcceleration(false, true);
    } else if (result == RESULT_OK) {
        RebuildAllImages();
        mWidgetManager->drawImage = DisplayScreenImage();
        mWidgetManager->MarkAllDirty();
    }
}

void TandryAppBase::UpdateDebugOverlays()
{
    // Mode 0 shows the frame rate, mode 1 the mouse position, and any other mode neither.
    if (mDebugOverlayMode == 0)
        DrawFpsOverlay();
    else if (mDebugOverlayMode == 1)
        DrawMousePosOverlay(mWidgetManager->mouseX, mWidgetManager->mouseY);
    if (mPlayingDemo)
        DrawDemoTimeOverlay();
}

void TandryAppBase::DrawDebugOverlays()
{
    Image* screen = DisplayScreenImage();
    DebugOverlays* overlays = FindDebugOverlays();
    if (screen == nullptr || overlays == nullptr || overlays->debugImage == nullptr)
        return;
    Graphics g(screen);
    DDImage* first = overlays->debugImage;
    // Both images are anchored at the bottom right; for example, a 100x20 overlay on an 800x600
    // screen is drawn at (690, 570).
    g.DrawImage(first, mWidth - first->mWidth - kOverlayMargin, mHeight - first->mHeight - kOverlayMargin);
    DDImage* second = overlays->demoTimeImage;
    if (mPlayingDemo && second != nullptr) {
        g.DrawImage(second, mWidth - second->mWidth - kOverlayMargin,
                    mHeight - second->mHeight - first->mHeight - kOverlayMargin - kOverlayGap);
    }
}

} // namespace Tandry
