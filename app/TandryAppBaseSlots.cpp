// The virtual operations that are hooks for the game (empty on purpose), and
// the developer keys.
#include "app/TandryAppBase.h"

#include "app/FpsCounter.h"
#include "graphics/display/DDInterface.h"
#include "platform/Platform.h"
#include "platform/window/VirtualKeys.h"
#include "util/Format.h"
#include "util/ModValReparse.h"
#include "util/SectionProfiler.h"
#include "widgets/WidgetManager.h"

namespace Tandry {

// Hooks: empty in the base, overridden by the game.
void TandryAppBase::OnLoadingThreadDone() {}
void TandryAppBase::OnInitDone() {}
void TandryAppBase::OnShutdownBegin() {}
void TandryAppBase::OnMainLoopEnded() {}
void TandryAppBase::RunLoadingThread() {}
void TandryAppBase::OnCursorsCreated() {}
void TandryAppBase::PreDisplayInitHook() {}
void TandryAppBase::PostDisplayInitHook() {}
void TandryAppBase::OnAppFocusGained() {}
void TandryAppBase::OnAppFocusLost() {}
void TandryAppBase::OnCloseRequested() {}
void TandryAppBase::On3DTestDone() {}
void TandryAppBase::OnBeforeSettingsLoad() {}

// Returning false makes Init change to mChangeDir itself; an override returns true to take that
// step over.
bool TandryAppBase::OverrideChangeDir(const std::string& /*folder*/)
{
    return false;
}

// The base intercepts no key.
bool TandryAppBase::InterceptKeyDown(int /*key*/, bool /*ctrl*/, bool /*alt*/)
{
    return false;
}

namespace {

constexpr int kKeyR = 'R';
// The function-key codes are consecutive, so F2 is F1 + 1 and F11 is F10 + 1.
constexpr int kKeyF2 = Platform::VK_F1 + 1;
constexpr int kKeyF3 = Platform::VK_F1 + 2;
constexpr int kKeyF8 = Platform::VK_F1 + 7;
constexpr int kKeyF10 = Platform::VK_F10;
constexpr int kKeyF11 = Platform::VK_F10 + 1;
constexpr const char* kReparsedSound = "c:\\windows\\media\\Windows XP Menu Command.wav";
constexpr double kSlowMotionSpeed = 0.25;

} // namespace

// The modifiers are read from the widget manager's held-key table, and without one they all count
// as released. F8, F10 and F11 return true; Alt+R, F2, F3, an R without Alt and any other key
// return false.
bool TandryAppBase::HandleDebugKey(int key)
{
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    if (mWidgetManager != nullptr) {
        const auto& held = mWidgetManager->keyDown;
        shift = held[Platform::VK_SHIFT];
        ctrl = held[Platform::VK_CONTROL];
        alt = held[Platform::VK_MENU];
    }

    switch (key) {
    case kKeyR:
        if (!alt)
            return false;
        // On success a system sound confirms the reparse.
        if (ModValReparse()) {
            Platform::GetPlatform().GetProcess().PlaySystemSound(kReparsedSound);
        } else if (mWidgetManager != nullptr) {
            // The box took the key-ups of the held keys.
            mWidgetManager->keyDown.fill(false);
        }
        return false;
    case kKeyF2:
        // F2 starts the profiler and shows its report on the next press. The timing is reset after
        // the modal report, so the time the box was open is not run as a burst of updates.
        if (SectionProfiler::IsEnabled()) {
            SectionProfiler::Stop();
            ShowMessageBoxA(SectionProfiler::BuildReport(), "Perf Results", 0);
            ResetUpdateTiming();
        } else {
            ResetUpdateTiming();
            SectionProfiler::Start();
        }
        return false;
    case kKeyF3:
        if (shift) {
            // Shift+F3 cycles the overlay mode through 0 and 1 and always turns the overlay on;
            // plain F3 toggles it. Either way the whole screen is marked dirty for a redraw.
            if (++mDebugOverlayMode >= 2)
                mDebugOverlayMode = 0;
            mShowDebugOverlay = true;
        } else {
            mShowDebugOverlay = !mShowDebugOverlay;
        }
        if (mWidgetManager != nullptr)
            mWidgetManager->MarkAllDirty();
        if (mShowDebugOverlay)
            GetFpsCounter().Restart();
        return false;
    case kKeyF8:
        if (!shift) {
            ShowVideoStats();
        } else if (mDDInterface != nullptr) {
            Set3DAcceleration(!mDDInterface->mIs3D, true);
            ShowMessageBoxA(FormatString("3D-Mode: %s", mDDInterface->mIs3D ? "ON" : "OFF"), "Mode Switch", 0);
        }
        return true;
    case kKeyF10:
        if (ctrl) {
            // Ctrl+F10 switches between normal speed and 0.25. The exact comparison holds because
            // the speed is only ever set from these constants.
            mDemoSpeed = mDemoSpeed == kSlowMotionSpeed ? 1.0 : kSlowMotionSpeed;
        } else if (shift) {
            // Shift+F10 sets the step state to 0 and resets the timing; plain F10 sets it to 1.
            mDebugStepState = 0;
            ResetUpdateTiming();
        } else {
            mDebugStepState = 1;
        }
        return true;
    case kKeyF11:
        if (shift)
            DumpImages();
        else
            TakeScreenshot();
        return true;
    default:
        return false;
    }
}

} // namespace Tandry
