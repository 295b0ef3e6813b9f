// The headless window service: no window on any screen, but the same queue,
// timers, translator and default processing as under SDL. Tests inject input
// events, set the desktop (screen size, work area, window decorations, the
// active window, the screen-saver answers) and read what was recorded
// (capture calls, focus). Showing a window activates it as a desktop would,
// at once or, with a focus delay, a while later, as a window manager does,
// unless another program has taken the focus.
// A pump hook lets a test feed input at the moment the queue is read, also
// from loops the test does not drive itself, such as a dialog's modal wait.
// A key is held from an injected key-down to its key-up, or as a test sets it.
#pragma once

#include "platform/window/WindowSystemBase.h"

#include <bitset>
#include <functional>
#include <optional>
#include <vector>

namespace Platform {

class HeadlessWindowSystem : public WindowSystemBase {
public:
    HeadlessWindowSystem(Clock& clock, SingleInstance& instance);
    ~HeadlessWindowSystem() override;

    // Input as SDL would deliver it; a null window means the main window.
    void Inject(const InputEvent& event);
    // Called at every pump, before the queue is read; it may inject input or
    // replace or reset itself.
    void SetPumpHook(std::function<void()> hook);
    void ResetPumpHook();

    void SetScreenSize(int32_t width, int32_t height);
    void SetWorkArea(const WinRect& area);
    // Frame widths of captioned windows (left 3, top 26, right 3, bottom 3 by default).
    void SetDecorations(const WinRect& frame);
    // Changes the active window without any message, as another program taking focus would.
    void SetActiveWindowForTest(WindowHandle window);
    // Another program takes the focus and keeps it. Its loss is reported for
    // the window that had it at the next pump, as a back end reads it, and
    // not at all when that window is gone by then; no window shown or raised
    // later gets the focus until a FocusGained is injected.
    void GiveFocusToAnotherProgram();
    // The activation that showing a window makes for a program that had none
    // arrives at the first pump this many milliseconds later (0: at once).
    void SetFocusDelay(uint32_t milliseconds) { mFocusDelayMs = milliseconds; }
    void SetScreenSaverAnswers(uint32_t timeoutSeconds, bool active, std::optional<bool> running);
    // Holds or releases a key without any record, as a key pressed while
    // another program had the focus would be.
    void SetKeyHeldForTest(uint32_t virtualKey, bool held);

    // Fed as a move of the pointer over the main window at the client
    // position, as Windows queues the WM_MOUSEMOVE its move makes.
    void SetCursorPos(WinPoint point) override;
    // Every SetCursorPos point, in order.
    std::vector<WinPoint> GetSetCursorPosCalls() const { return mSetCursorPosCalls; }
    // Every SetCapture (the window) and ReleaseCapture (null), in order.
    std::vector<WindowHandle> GetCaptureCalls() const { return mCaptureCalls; }
    // Forgets the SetCursorPos and capture calls; the capture stays.
    void ClearRecords();
    std::optional<bool> GetScreenSaverRunningSet() const { return mRunningSet; }

    WinRect GetWorkArea() override;
    uint32_t GetScreenSaveTimeout() override { return mSaverTimeout; }
    bool IsScreenSaveActive() override { return mSaverActive; }
    bool GetScreenSaverRunning(bool& running) override;
    void SetScreenSaverRunning(bool running) override { mRunningSet = running; }
    bool IsKeyHeld(uint32_t virtualKey) override;

protected:
    void NativeCreate(WindowObject&) override {}
    void NativeDestroy(WindowObject& window) override;
    void NativeShow(WindowObject& window, int showCommand, bool wasMinimized) override;
    void NativeMove(WindowObject&) override {}
    void NativeRaise(WindowObject& window) override;
    void NativeCapture(WindowHandle window) override { mCaptureCalls.push_back(window); }
    void PollNativeEvents() override;
    bool NativeHasFocus(const WindowObject& window) override;
    WinRect FrameFor(uint32_t style) override;
    WinPoint ScreenSize() override { return mScreen; }
    WinPoint FullScreenClientSize() override;

private:
    void Activate(WindowObject& window);
    void FeedFocusGained(WindowHandle window);

    WinPoint mScreen{1280, 1024};
    std::optional<WinRect> mWorkArea;
    WinRect mDecorations{3, 26, 3, 3};
    uint32_t mSaverTimeout = 600;
    bool mSaverActive = false;
    std::optional<bool> mSaverRunning = false;
    std::optional<bool> mRunningSet;
    std::vector<WindowHandle> mCaptureCalls;
    std::vector<WinPoint> mSetCursorPosCalls;
    std::function<void()> mPumpHook;
    std::bitset<256> mHeldKeys;
    uint32_t mFocusDelayMs = 0;
    // The window whose delayed activation is on its way, and when it arrives.
    WindowHandle mFocusComing = nullptr;
    uint32_t mFocusDueTick = 0;
    bool mFocusWithAnotherProgram = false;
    // The window whose loss of the focus is still to be reported.
    WindowHandle mFocusLossComing = nullptr;
};

} // namespace Platform
