/*
 * Provides the window back end with no display: events reach the shared base through FeedInput,
 * and focus is simulated with a flag for another program holding it, a window whose delayed
 * activation is pending with its due tick, and a window whose focus loss is still to be reported.
 * Showing and raising go through Activate, which switches directly between own windows, schedules
 * a delayed FocusGained, or feeds one at once. PollNativeEvents delivers a pending loss, then a
 * due gain, then runs the test's pump hook. Hiding or destroying a window drops pending focus
 * events aimed at it.
 */
#include "platform/headless/HeadlessWindowSystem.h"

#include "platform/time/Clock.h"
#include "platform/window/WindowMessages.h"

#include <utility>

namespace Platform {

HeadlessWindowSystem::HeadlessWindowSystem(Clock& clock, SingleInstance& instance)
    : WindowSystemBase(clock, instance)
{
}

HeadlessWindowSystem::~HeadlessWindowSystem()
{
    // Destroying the windows here, while this object is still whole, lets any overridden hooks the
    // base calls still dispatch to this class.
    DestroyAllWindows();
}

void HeadlessWindowSystem::Inject(const InputEvent& event)
{
    // Held state changes before the event is fed, so code reacting to it already sees IsKeyHeld
    // agree.
    if (event.kind == InputEventKind::KeyDown || event.kind == InputEventKind::KeyUp)
        SetKeyHeldForTest(event.virtualKey, event.kind == InputEventKind::KeyDown);
    // An injected FocusGained is how a test returns focus after GiveFocusToAnotherProgram;
    // clearing the flag lets Activate work again.
    if (event.kind == InputEventKind::FocusGained)
        mFocusWithAnotherProgram = false;
    FeedInput(event);
}

void HeadlessWindowSystem::SetCursorPos(WinPoint point)
{
    // Recorded even when no motion event results.
    mSetCursorPosCalls.push_back(point);
    const WindowHandle window = GetMainWindow();
    WinPoint client = point;
    // With no main window, or a point that cannot be mapped to its client area, only the screen
    // position is stored and nothing is queued.
    if (window == nullptr || !ScreenToClient(window, client)) {
        SetCursorScreenPosition(point);
        return;
    }
    InputEvent move;
    move.kind = InputEventKind::MouseMotion;
    move.window = window;
    move.x = client.x;
    move.y = client.y;
    FeedInput(move);
}

void HeadlessWindowSystem::SetKeyHeldForTest(uint32_t virtualKey, bool held)
{
    // Keys beyond the 256-bit set are ignored, and IsKeyHeld reports them as not held.
    if (virtualKey < mHeldKeys.size())
        mHeldKeys.set(virtualKey, held);
}

bool HeadlessWindowSystem::IsKeyHeld(uint32_t virtualKey)
{
    return virtualKey < mHeldKeys.size() && mHeldKeys.test(virtualKey);
}

void HeadlessWindowSystem::SetPumpHook(std::function<void()> hook)
{
    mPumpHook = std::move(hook);
}

void HeadlessWindowSystem::ResetPumpHook()
{
    mPumpHook = nullptr;
}

void HeadlessWindowSystem::ClearRecords()
{
    mCaptureCalls.clear();
    mSetCursorPosCalls.clear();
}

void HeadlessWindowSystem::PollNativeEvents()
{
    // The loss goes first, so a gain due at the same pump follows it.
    if (mFocusLossComing != nullptr) {
        const WindowHandle window = mFocusLossComing;
        mFocusLossComing = nullptr;
        InputEvent lost;
        lost.kind = InputEventKind::FocusLost;
        lost.window = window;
        FeedInput(lost);
    }
    // The signed difference survives the 32-bit tick wrapping: due 3 after a wrap and now
    // 0xFFFFFFFF gives -4, not yet due; at tick 3 it gives 0.
    if (mFocusComing != nullptr &&
        static_cast<int32_t>(GetClockService().GetTickCount() - mFocusDueTick) >= 0) {
        const WindowHandle window = mFocusComing;
        mFocusComing = nullptr;
        // The window may have been destroyed meanwhile; then no focus arrives.
        if (IsWindow(window))
            FeedFocusGained(window);
    }
    if (!mPumpHook)
        return;
    // A hook that resets or replaces itself must not be destroyed while it runs.
    const std::function<void()> hook = mPumpHook;
    hook();
}

void HeadlessWindowSystem::SetScreenSize(int32_t width, int32_t height)
{
    mScreen = {width, height};
}

void HeadlessWindowSystem::SetWorkArea(const WinRect& area)
{
    mWorkArea = area;
}

void HeadlessWindowSystem::SetDecorations(const WinRect& frame)
{
    mDecorations = frame;
}

void HeadlessWindowSystem::SetActiveWindowForTest(WindowHandle window)
{
    // Naming a real window also ends another program's hold on the focus; null leaves that hold in
    // place.
    if (window != nullptr)
        mFocusWithAnotherProgram = false;
    SetActiveState(window);
}

void HeadlessWindowSystem::GiveFocusToAnotherProgram()
{
    mFocusWithAnotherProgram = true;
    // A pending delayed activation is cancelled, since the other program now holds the focus.
    mFocusComing = nullptr;
    // Taken now, reported at the next pump.
    mFocusLossComing = GetActiveWindow();
}

bool HeadlessWindowSystem::NativeHasFocus(const WindowObject& window)
{
    return !mFocusWithAnotherProgram && GetActiveWindow() == &window;
}

void HeadlessWindowSystem::SetScreenSaverAnswers(uint32_t timeoutSeconds, bool active, std::optional<bool> running)
{
    mSaverTimeout = timeoutSeconds;
    mSaverActive = active;
    mSaverRunning = running;
}

WinRect HeadlessWindowSystem::GetWorkArea()
{
    // Without a set work area the whole screen is used: by default the rectangle from the origin
    // to 1280 by 1024.
    return mWorkArea.value_or(WinRect{0, 0, mScreen.x, mScreen.y});
}

bool HeadlessWindowSystem::GetScreenSaverRunning(bool& running)
{
    // An empty answer means it cannot tell, and running is left untouched.
    if (!mSaverRunning)
        return false;
    running = *mSaverRunning;
    return true;
}

WinRect HeadlessWindowSystem::FrameFor(uint32_t style)
{
    // Only styles carrying every WS_CAPTION bit get the frame; others get an empty one.
    return (style & WS_CAPTION) == WS_CAPTION ? mDecorations : WinRect{};
}

WinPoint HeadlessWindowSystem::FullScreenClientSize()
{
    // A maximised window's side and bottom frames lie off the screen; its caption does not.
    WinRect work = GetWorkArea();
    // Subtracting top minus bottom leaves the caption: defaults 26 - 3 = 23, so a 1280 x 1024 work
    // area gives a client of 1280 x 1001.
    return {work.Width(), work.Height() - (mDecorations.top - mDecorations.bottom)};
}

void HeadlessWindowSystem::Activate(WindowObject& window)
{
    // While another program holds the focus, showing or raising activates nothing.
    if (mFocusWithAnotherProgram)
        return;
    WindowHandle active = GetActiveWindow();
    if (active == &window)
        return;
    // A stale active handle to a destroyed window counts as none, so the program gets a fresh
    // FocusGained.
    if (active != nullptr && IsWindow(active)) {
        // Switching between our own windows: the application stays active.
        SetActiveState(&window);
        return;
    }
    // A second Activate before the first arrives replaces both the target window and the due tick.
    if (mFocusDelayMs != 0) {
        mFocusComing = &window;
        mFocusDueTick = GetClockService().GetTickCount() + mFocusDelayMs;
        return;
    }
    FeedFocusGained(&window);
}

void HeadlessWindowSystem::FeedFocusGained(WindowHandle window)
{
    InputEvent gained;
    gained.kind = InputEventKind::FocusGained;
    gained.window = window;
    FeedInput(gained);
}

void HeadlessWindowSystem::NativeShow(WindowObject& window, int showCommand, bool wasMinimized)
{
    // Hiding cancels this window's pending activation and reports its focus loss at once if it was
    // active.
    if (showCommand == SW_HIDE) {
        if (mFocusComing == &window)
            mFocusComing = nullptr;
        if (GetActiveWindow() == &window) {
            InputEvent lost;
            lost.kind = InputEventKind::FocusLost;
            lost.window = &window;
            FeedInput(lost);
        }
        return;
    }
    // Restored only when it was minimised before the show and is no longer marked minimised.
    if (wasMinimized && !window.minimized) {
        InputEvent restored;
        restored.kind = InputEventKind::Restored;
        restored.window = &window;
        FeedInput(restored);
    }
    // SW_SHOWNOACTIVATE shows the window without activating it.
    if (showCommand != SW_SHOWNOACTIVATE)
        Activate(window);
}

void HeadlessWindowSystem::NativeDestroy(WindowObject& window)
{
    // Clearing these keeps PollNativeEvents from feeding events for a destroyed window.
    if (mFocusComing == &window)
        mFocusComing = nullptr;
    if (mFocusLossComing == &window)
        mFocusLossComing = nullptr;
}

void HeadlessWindowSystem::NativeRaise(WindowObject& window)
{
    // Raising activates the window as showing it would.
    Activate(window);
}

} // namespace Platform
