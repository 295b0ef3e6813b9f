/*
 * Formats the fps, mouse-position and demo-time texts and hands them to DebugOverlays::DrawText.
 * The fps text is paced by the shared FpsCounter's timer, and the demo time by the tick clock and
 * the application's demo speed.
 */
#include "app/OverlayDrawing.h"

#include "app/DebugOverlays.h"
#include "app/FpsCounter.h"
#include "app/TandryAppBase.h"
#include "platform/Platform.h"
#include "util/Format.h"

#include <cstdint>

namespace Tandry {

namespace {

constexpr double kFpsIntervalMs = 1000;

} // namespace

void DrawFpsOverlay()
{
    DebugOverlays& overlays = GetDebugOverlays();
    // Made even on calls that leave the text alone, so the image exists from the first call on.
    overlays.ImageOf(DebugOverlays::kFpsFunction);
    FpsCounter& counter = GetFpsCounter();
    ++counter.frameCount;
    const double elapsed = counter.timer.GetElapsedMs();
    // A just-started counter draws at once instead of waiting out a full second.
    if (elapsed < kFpsIntervalMs && !counter.justStarted)
        return;
    counter.timer.Stop();
    if (counter.justStarted) {
        counter.shownFps = 0;
        counter.justStarted = false;
    } else {
        // Rounded to the nearest whole number: 59 frames over 1010 ms give 58.42, plus 0.5,
        // truncated to 58.
        counter.shownFps = static_cast<int>(counter.frameCount * 1000.0 / elapsed + 0.5);
    }
    counter.timer.Start();
    counter.frameCount = 0;
    overlays.DrawText(DebugOverlays::kFpsFunction, FormatString("FPS: %d", counter.shownFps));
}

void DrawMousePosOverlay(int x, int y)
{
    GetDebugOverlays().DrawText(DebugOverlays::kMousePosFunction, FormatString("%d,%d", x, y));
}

void DrawDemoTimeOverlay()
{
    DebugOverlays& overlays = GetDebugOverlays();
    overlays.ImageOf(DebugOverlays::kDemoTimeFunction);
    const TandryAppBase* app = gApplication;
    if (app == nullptr)
        return;
    const uint32_t now = Platform::GetPlatform().GetClock().GetTickCount();
    if (overlays.demoTimeDrawn) {
        // A stopped demo keeps its time on screen; the pace needs a positive speed.
        if (!(app->mDemoSpeed > 0))
            return;
        // Unsigned subtraction keeps the gap right across a tick wrap. At a speed of 2 the text
        // redraws every 500 ms, once per demo second.
        if (static_cast<double>(now - overlays.demoTimeTick) < 1000.0 / app->mDemoSpeed)
            return;
    }
    overlays.demoTimeDrawn = true;
    overlays.demoTimeTick = now;
    // Demo files give these values; 64 bits hold any product of two ints.
    const int64_t restMs = (static_cast<int64_t>(app->mDemoEndUpdate) - app->mUpdateCount) * app->mFrameTimeMs;
    // A past end shows 00:00:00 rather than negative fields. For example, 3725000 ms is 3725 s,
    // which shows as 01:02:05.
    const long long seconds = restMs > 0 ? restMs / 1000 : 0;
    overlays.DrawText(DebugOverlays::kDemoTimeFunction,
                      FormatString("%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60));
}

} // namespace Tandry
