/*
 * Holds the state every window back end shares: registered classes, the owned window objects, the
 * record queue, timers, capture, focus, the active window and the cursor's screen position, all
 * guarded by mLock. Native* hooks do the desktop side and, like window procedures, are called
 * outside the lock, so a procedure may call back into the service. Input enters through FeedInput,
 * which updates window geometry and activation under the lock, has the InputTranslator turn the
 * event into records, then sends WM_SETCURSOR at once and queues the rest. PeekMessage polls the
 * back end, settles any inherited activation, posts single-instance notifications, and then
 * returns queued records before paint and timer records made on demand.
 */
#include "platform/window/WindowSystemBase.h"

#include "platform/instance/SingleInstance.h"
#include "platform/time/Clock.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>

namespace Platform {
namespace {

// Case-insensitive only for ASCII letters: "Main" matches "MAIN", other bytes compare exactly, and
// names of different lengths never match.
bool SameClassName(const std::string& a, const std::string& b)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

WindowSystemBase::WindowSystemBase(Clock& clock, SingleInstance& instance)
    : mClock(clock)
    , mInstance(instance)
{
}

WindowSystemBase::~WindowSystemBase() = default;

// The caller holds mLock. A handle is the object's address, so a handle whose window was freed is
// no longer in the list and gives null.
WindowObject* WindowSystemBase::FindLocked(WindowHandle window)
{
    for (const auto& owned : mWindows) {
        if (owned.get() == window)
            return owned.get();
    }
    return nullptr;
}

// The pointer is used after the lock is released; it stays valid until DestroyWindow frees the
// object.
WindowObject* WindowSystemBase::Find(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(mLock);
    return FindLocked(window);
}

std::vector<WindowObject*> WindowSystemBase::Windows()
{
    std::lock_guard<std::mutex> hold(mLock);
    std::vector<WindowObject*> all;
    for (const auto& owned : mWindows)
        all.push_back(owned.get());
    return all;
}

// The procedure is copied out under the lock so SendMessage can call it without holding mLock.
WindowProc WindowSystemBase::ProcOf(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(mLock);
    WindowObject* found = FindLocked(window);
    return found ? found->windowClass.proc : nullptr;
}

// Callers hold mLock, since the last known cursor position is read here; each record is stamped
// with the clock's tick and that position.
WindowMessage WindowSystemBase::MakeRecord(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowMessage record;
    record.hwnd = window;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    record.time = mClock.GetTickCount();
    record.pt = mCursor;
    return record;
}

bool WindowSystemBase::RegisterWindowClass(const WindowClass& windowClass)
{
    // A class without a name or a procedure is refused.
    if (windowClass.name.empty() || windowClass.proc == nullptr)
        return false;
    std::lock_guard<std::mutex> hold(mLock);
    for (const WindowClass& known : mClasses) {
        if (SameClassName(known.name, windowClass.name))
            return false; // Windows refuses a second registration of a class name
    }
    mClasses.push_back(windowClass);
    return true;
}

WindowHandle WindowSystemBase::CreateWindow(const std::string& className, const std::wstring& title, uint32_t style,
                                            uint32_t exStyle, int32_t x, int32_t y, int32_t width, int32_t height)
{
    auto window = std::make_unique<WindowObject>();
    {
        std::lock_guard<std::mutex> hold(mLock);
        auto found = std::find_if(mClasses.begin(), mClasses.end(),
                                  [&](const WindowClass& known) { return SameClassName(known.name, className); });
        if (found == mClasses.end())
            return nullptr;
        // The class is copied into the window, so each window keeps the class as it was when the
        // window was made.
        window->windowClass = *found;
    }
    window->title = title;
    window->style = style;
    window->exStyle = exStyle;
    // The frame decides the client area inside the outer rectangle.
    window->frame = FrameFor(style);
    // A negative width or height collapses to 0: x 10 with width -5 gives right 10.
    window->outer = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    window->normalOuter = window->outer;
    // The back end prepares the window before it is listed, so other threads cannot find it half
    // made.
    NativeCreate(*window);
    WindowHandle handle = window.get();
    {
        std::lock_guard<std::mutex> hold(mLock);
        // Only the first window of the heir class made after the destroy inherits; the heir class
        // is cleared even when another window is already active.
        if (mActivationHeirClass && SameClassName(*mActivationHeirClass, className)) {
            mActivationHeirClass.reset();
            if (mActive == nullptr) {
                // Only the desktop can tell whether the focus follows: another
                // program may have taken it while the window was made again.
                mActive = handle;
                mInheritedActivation = handle;
                // The wait for the focus starts only when the window is shown, in
                // AwaitInheritedActivation.
                mInheritedActivationDueTick.reset();
            }
        }
        mWindows.push_back(std::move(window));
    }
    // WM_CREATE goes out after the window is listed so its procedure can already use the service
    // on it; it may destroy the window, so the visibility style is applied only if the window
    // survived.
    SendMessage(handle, WM_CREATE, 0, 0);
    if ((style & WS_VISIBLE) != 0 && IsWindow(handle))
        ShowWindow(handle, SW_SHOW);
    return handle;
}

bool WindowSystemBase::DestroyWindow(WindowHandle window)
{
    {
        std::lock_guard<std::mutex> hold(mLock);
        WindowObject* found = FindLocked(window);
        // The flag keeps the window findable during WM_DESTROY while a second DestroyWindow from
        // inside it returns false.
        if (found == nullptr || found->destroying)
            return false;
        found->destroying = true;
    }
    SendMessage(window, WM_DESTROY, 0, 0);
    std::unique_ptr<WindowObject> owned;
    bool releaseCapture = false;
    {
        std::lock_guard<std::mutex> hold(mLock);
        auto it = std::find_if(mWindows.begin(), mWindows.end(), [&](const auto& w) { return w.get() == window; });
        owned = std::move(*it);
        mWindows.erase(it);
        // Timers and waiting records of the window go with it, so nothing is later delivered to a
        // freed handle.
        std::erase_if(mTimers, [&](const Timer& t) { return t.window == window; });
        std::erase_if(mQueue, [&](const WindowMessage& m) { return m.hwnd == window; });
        releaseCapture = mCapture == window;
        if (releaseCapture)
            mCapture = nullptr;
        if (mInheritedActivation == window)
            mInheritedActivation = nullptr;
        if (mActive == window) {
            mActive = nullptr;
            // The program replaces its active window (the way into full
            // screen and back): the next window of the class takes the
            // activation as it is made, as Windows lets the foreground program
            // activate the window it shows next, and the program is never told
            // it lost it; told, it would mute its sound until the new window's
            // focus came. The desktop still has to hand the new window the
            // focus: until it does, the activation is given up when the
            // window shows without activation or the focus does not come.
            mActivationHeirClass = owned->windowClass.name;
            // Keys held in the window are let go with it: SDL reports their
            // releases for the window that is gone, and the Alt of Alt+Enter,
            // still held here, would keep every letter from being typed.
            mTranslator.ClearHeldState();
        }
        if (mFocus == window)
            mFocus = nullptr;
    }
    // Capture is released on the back end outside the lock; the object is freed after
    // NativeDestroy, when owned goes out of scope.
    if (releaseCapture)
        NativeCapture(nullptr);
    NativeDestroy(*owned);
    return true;
}

void WindowSystemBase::DestroyAllWindows()
{
    // The newest window is read again each round, since a WM_DESTROY handler may make or destroy
    // other windows.
    for (;;) {
        WindowHandle last = nullptr;
        {
            std::lock_guard<std::mutex> hold(mLock);
            if (mWindows.empty())
                return;
            last = mWindows.back().get();
        }
        // DestroyWindow returns false when the newest window is already inside its WM_DESTROY.
        if (!DestroyWindow(last)) {
            // A window stuck inside its own WM_DESTROY: drop it without another message.
            std::unique_ptr<WindowObject> owned;
            {
                std::lock_guard<std::mutex> hold(mLock);
                owned = std::move(mWindows.back());
                mWindows.pop_back();
            }
            NativeDestroy(*owned);
        }
    }
}

bool WindowSystemBase::IsWindow(WindowHandle window)
{
    return Find(window) != nullptr;
}

void WindowSystemBase::SetWindowUserData(WindowHandle window, void* data)
{
    std::lock_guard<std::mutex> hold(mLock);
    if (WindowObject* found = FindLocked(window))
        found->userData = data;
}

void* WindowSystemBase::GetWindowUserData(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(mLock);
    WindowObject* found = FindLocked(window);
    return found ? found->userData : nullptr;
}

bool WindowSystemBase::ShowWindow(WindowHandle window, int showCommand)
{
    WindowObject* found = nullptr;
    bool wasVisible = false;
    bool wasMinimized = false;
    {
        std::lock_guard<std::mutex> hold(mLock);
        found = FindLocked(window);
        if (found == nullptr)
            return false;
        wasVisible = found->visible;
        wasMinimized = found->minimized;
        // Any command but SW_HIDE makes the window visible; only SW_SHOWNORMAL and SW_RESTORE
        // clear the minimized and maximized flags here, the other changes arrive as input events.
        found->visible = showCommand != SW_HIDE;
        if (showCommand == SW_SHOWNORMAL || showCommand == SW_RESTORE) {
            found->minimized = false;
            found->maximized = false;
        }
    }
    NativeShow(*found, showCommand, wasMinimized);
    // Only the first showing without activation gives up an inherited activation; a window already
    // visible keeps it.
    if (showCommand == SW_SHOWNOACTIVATE && !wasVisible) {
        // The program keeps its window from the focus on purpose (another
        // program is opening); an activation it took over goes with it.
        bool inherited = false;
        {
            std::lock_guard<std::mutex> hold(mLock);
            inherited = mInheritedActivation == window;
        }
        if (inherited)
            GiveUpActivation(window);
    } else if (showCommand != SW_HIDE && showCommand != SW_SHOWNOACTIVATE) {
        // Any showing that activates starts the wait for the focus of an inherited activation.
        AwaitInheritedActivation(window);
    }
    // Returns whether the window was visible before, as Windows does.
    return wasVisible;
}

void WindowSystemBase::SetFocus(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Null clears the focus; an unknown handle leaves it unchanged.
    if (window == nullptr || FindLocked(window) != nullptr)
        mFocus = window;
}

bool WindowSystemBase::SetForegroundWindow(WindowHandle window)
{
    WindowObject* found = Find(window);
    if (found == nullptr)
        return false;
    NativeRaise(*found);
    // A hidden window does not start the wait for the focus.
    if (found->visible)
        AwaitInheritedActivation(window);
    return true;
}

WindowHandle WindowSystemBase::GetActiveWindow()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mActive;
}

bool WindowSystemBase::IsIconic(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(mLock);
    WindowObject* found = FindLocked(window);
    return found != nullptr && found->minimized;
}

bool WindowSystemBase::GetWindowPlacement(WindowHandle window, WindowPlacement& placement)
{
    std::lock_guard<std::mutex> hold(mLock);
    WindowObject* found = FindLocked(window);
    if (found == nullptr)
        return false;
    // Minimized is reported before maximized when both flags are set.
    placement.showCmd = found->minimized ? SW_SHOWMINIMIZED : found->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    placement.normalPosition = found->normalOuter;
    return true;
}

bool WindowSystemBase::MoveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height)
{
    WindowObject* found = nullptr;
    {
        std::lock_guard<std::mutex> hold(mLock);
        found = FindLocked(window);
        if (found == nullptr)
            return false;
        found->outer = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
        // The normal rectangle follows only moves made in the normal state, so a restore from
        // maximized goes back to it.
        if (!found->minimized && !found->maximized)
            found->normalOuter = found->outer;
    }
    NativeMove(*found);
    return true;
}

bool WindowSystemBase::SetWindowTitle(WindowHandle window, const std::wstring& title)
{
    WindowObject* found = nullptr;
    {
        std::lock_guard<std::mutex> hold(mLock);
        found = FindLocked(window);
        if (found == nullptr)
            return false;
        found->title = title;
    }
    NativeTitleChanged(*found);
    return true;
}

std::wstring WindowSystemBase::GetWindowTitle(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(mLock);
    WindowObject* found = FindLocked(window);
    return found != nullptr ? found->title : std::wstring();
}

bool WindowSystemBase::GetClientRect(WindowHandle window, WinRect& rect)
{
    std::lock_guard<std::mutex> hold(mLock);
    WindowObject* found = FindLocked(window);
    if (found == nullptr)
        return false;
    // A frame larger than the outer rectangle would give a negative client size, so each side
    // clamps to 0.
    rect = {0, 0, std::max(found->ClientWidth(), 0), std::max(found->ClientHeight(), 0)};
    return true;
}

void WindowSystemBase::SetClientPresented(WindowHandle window, bool presented)
{
    WindowObject* found = Find(window);
    // An unchanged value does not reach the back end.
    if (found == nullptr || found->presented == presented)
        return;
    found->presented = presented;
    NativePresentedChanged(*found);
}

void WindowSystemBase::SetDesktopFullScreen(WindowHandle window, bool fullScreen)
{
    WindowObject* found = Find(window);
    if (found == nullptr || found->desktopFullScreen == fullScreen)
        return;
    found->desktopFullScreen = fullScreen;
    NativeDesktopFullScreenChanged(*found);
}

bool WindowSystemBase::IsDesktopFullScreen(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(mLock);
    WindowObject* found = FindLocked(window);
    return found != nullptr && found->desktopFullScreen;
}

int32_t WindowSystemBase::GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return ScreenSize().x;
    case SM_CYSCREEN: return ScreenSize().y;
    case SM_CXFULLSCREEN: return FullScreenClientSize().x;
    case SM_CYFULLSCREEN: return FullScreenClientSize().y;
    default: return 0; // SM_TABLETPC among them: never a Tablet PC
    }
}

void WindowSystemBase::AdjustWindowRect(WinRect& rect, uint32_t style)
{
    // With a frame of 8, 31, 8, 8, the client rectangle {0, 0, 640, 480} grows to {-8, -31, 648,
    // 488}.
    WinRect frame = FrameFor(style);
    rect.left -= frame.left;
    rect.top -= frame.top;
    rect.right += frame.right;
    rect.bottom += frame.bottom;
}

// Direction 1 maps client to screen, -1 the reverse: with a client origin of (100, 50), client
// (10, 10) becomes screen (110, 60).
bool WindowSystemBase::OffsetByClientOrigin(WindowHandle window, WinPoint& point, int32_t direction)
{
    std::lock_guard<std::mutex> hold(mLock);
    WindowObject* found = FindLocked(window);
    if (found == nullptr)
        return false;
    WinPoint origin = found->ClientOrigin();
    point.x += direction * origin.x;
    point.y += direction * origin.y;
    return true;
}

bool WindowSystemBase::ClientToScreen(WindowHandle window, WinPoint& point)
{
    return OffsetByClientOrigin(window, point, 1);
}

bool WindowSystemBase::ScreenToClient(WindowHandle window, WinPoint& point)
{
    return OffsetByClientOrigin(window, point, -1);
}

WindowHandle WindowSystemBase::WindowFromPoint(WinPoint point)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Newest first, skipping hidden and minimized windows and those the back end says the pointer
    // cannot be over.
    for (auto it = mWindows.rbegin(); it != mWindows.rend(); ++it) {
        WindowObject& window = **it;
        if (window.visible && !window.minimized && window.outer.Contains(point) && PointerMayBeOver(window))
            return &window;
    }
    return nullptr;
}

bool WindowSystemBase::SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs)
{
    // The clock is read before the lock is taken.
    uint32_t now = mClock.GetTickCount();
    std::lock_guard<std::mutex> hold(mLock);
    if (FindLocked(window) == nullptr)
        return false;
    // Setting an existing id of the window changes its period and restarts its count instead of
    // adding a second timer.
    for (Timer& timer : mTimers) {
        if (timer.window == window && timer.id == id) {
            timer.period = periodMs;
            timer.lastTick = now;
            return true;
        }
    }
    mTimers.push_back({window, id, periodMs, now});
    return true;
}

bool WindowSystemBase::PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    std::lock_guard<std::mutex> hold(mLock);
    // A null window is accepted; a window that is not in the list is refused.
    if (window != nullptr && FindLocked(window) == nullptr)
        return false;
    mQueue.push_back(MakeRecord(window, message, wParam, lParam));
    return true;
}

// The newest main-class window that is not being destroyed receives Quit and events that name no
// window.
WindowHandle WindowSystemBase::GetMainWindow()
{
    std::lock_guard<std::mutex> hold(mLock);
    for (auto it = mWindows.rbegin(); it != mWindows.rend(); ++it) {
        if (SameClassName((*it)->windowClass.name, kMainWindowClassName) && !(*it)->destroying)
            return it->get();
    }
    return nullptr;
}

void WindowSystemBase::CollectNotifications()
{
    // Each notification number is posted as a message number to the main window; numbers taken
    // while no main window exists are dropped.
    std::vector<uint32_t> numbers = mInstance.TakeNotifications();
    if (numbers.empty())
        return;
    WindowHandle main = GetMainWindow();
    if (main == nullptr)
        return; // nothing to bring to the front yet
    for (uint32_t number : numbers)
        PostMessage(main, number, 0, 0);
}

bool WindowSystemBase::TakeGeneratedRecord(WindowMessage& message)
{
    // Called with mLock held. Paints come first, one per call, in window-list order, so a timer
    // waits until no paint is due.
    for (const auto& owned : mWindows) {
        if (owned->needsPaint) {
            owned->needsPaint = false;
            message = MakeRecord(owned.get(), WM_PAINT, 0, 0);
            return true;
        }
    }
    uint32_t now = mClock.GetTickCount();
    for (Timer& timer : mTimers) {
        // Unsigned subtraction survives the tick counter's wrap: lastTick 0xFFFFFF00 and now 0x100
        // give 0x200 elapsed.
        if (static_cast<uint32_t>(now - timer.lastTick) >= timer.period) {
            // One record however many periods passed: Windows coalesces them.
            timer.lastTick = now;
            message = MakeRecord(timer.window, WM_TIMER, timer.id, 0);
            return true;
        }
    }
    return false;
}

void WindowSystemBase::AwaitInheritedActivation(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(mLock);
    // The deadline is set once; later showings do not push it back.
    if (mInheritedActivation == window && !mInheritedActivationDueTick)
        mInheritedActivationDueTick = mClock.GetTickCount() + kInheritedActivationWaitMs;
}

void WindowSystemBase::SettleInheritedActivation()
{
    WindowObject* window = nullptr;
    {
        std::lock_guard<std::mutex> hold(mLock);
        // The signed difference handles wraparound: before the deadline it is negative and nothing
        // happens yet.
        if (mInheritedActivation == nullptr || !mInheritedActivationDueTick ||
            static_cast<int32_t>(mClock.GetTickCount() - *mInheritedActivationDueTick) < 0)
            return;
        window = FindLocked(mInheritedActivation);
        if (window == nullptr) {
            mInheritedActivation = nullptr;
            return;
        }
    }
    // The back end is asked outside the lock; if the focus came, the activation stays and the
    // program hears nothing.
    if (NativeHasFocus(*window)) {
        std::lock_guard<std::mutex> hold(mLock);
        mInheritedActivation = nullptr;
        return;
    }
    GiveUpActivation(window);
}

void WindowSystemBase::GiveUpActivation(WindowHandle window)
{
    // Told as the desktop tells a loss of the focus: held keys go with it.
    InputEvent lost;
    lost.kind = InputEventKind::FocusLost;
    lost.window = window;
    FeedInput(lost);
}

bool WindowSystemBase::PeekMessage(WindowMessage& message)
{
    // Polling first queues the back end's latest input; timeouts and notifications come next;
    // queued records are returned before paint and timer records, which are made only when nothing
    // else waits.
    PollNativeEvents();
    SettleInheritedActivation();
    CollectNotifications();
    std::lock_guard<std::mutex> hold(mLock);
    if (!mQueue.empty()) {
        message = mQueue.front();
        mQueue.pop_front();
        return true;
    }
    return TakeGeneratedRecord(message);
}

intptr_t WindowSystemBase::DispatchMessage(const WindowMessage& message)
{
    return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

intptr_t WindowSystemBase::SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowProc proc = ProcOf(window);
    // A window that is not in the list answers 0 without any procedure being called.
    return proc ? proc(window, message, wParam, lParam) : 0;
}

intptr_t WindowSystemBase::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    (void)lParam;
    // The low four bits of a WM_SYSCOMMAND wParam are masked off before comparing with SC_CLOSE.
    if ((message == WM_SYSKEYDOWN && wParam == VK_F4) ||
        (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE)) {
        PostMessage(window, WM_CLOSE, 0, 0);
    } else if (message == WM_CLOSE) {
        DestroyWindow(window);
    }
    return 0;
}

void WindowSystemBase::SetCapture(WindowHandle window)
{
    {
        std::lock_guard<std::mutex> hold(mLock);
        // Capture of an unknown window is ignored and the old capture stays.
        if (FindLocked(window) == nullptr)
            return;
        mCapture = window;
    }
    NativeCapture(window);
}

void WindowSystemBase::ReleaseCapture()
{
    {
        std::lock_guard<std::mutex> hold(mLock);
        mCapture = nullptr;
    }
    NativeCapture(nullptr);
}

WindowHandle WindowSystemBase::GetCapture()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mCapture;
}

bool WindowSystemBase::GetCursorPos(WinPoint& point)
{
    std::lock_guard<std::mutex> hold(mLock);
    point = mCursor;
    return true;
}

void WindowSystemBase::SetCursorScreenPosition(WinPoint point)
{
    std::lock_guard<std::mutex> hold(mLock);
    mCursor = point;
}

void WindowSystemBase::ForgetHeldInput()
{
    std::lock_guard<std::mutex> hold(mLock);
    mTranslator.ClearHeldState();
}

void WindowSystemBase::SetActiveState(WindowHandle window)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Setting the active window directly ends any pending inheritance.
    if (window == nullptr || FindLocked(window) != nullptr) {
        mActive = window;
        mActivationHeirClass.reset();
        mInheritedActivation = nullptr;
    }
}

void WindowSystemBase::FeedInput(const InputEvent& event)
{
    WindowHandle target = event.window;
    // Quit always goes to the main window, even when the event names another.
    if (target == nullptr || event.kind == InputEventKind::Quit)
        target = GetMainWindow();
    std::vector<InputTranslator::Output> outputs;
    bool confirmsInherited = false;
    {
        std::lock_guard<std::mutex> hold(mLock);
        WindowObject* window = FindLocked(target);
        if (window == nullptr)
            return;
        switch (event.kind) {
        case InputEventKind::MouseMotion:
        case InputEventKind::MouseButtonDown:
        case InputEventKind::MouseButtonUp: {
            WinPoint origin = window->ClientOrigin();
            // The event's client coordinates become the cursor's screen position, which later
            // records and GetCursorPos report.
            mCursor = {origin.x + event.x, origin.y + event.y};
            break;
        }
        case InputEventKind::FocusGained:
            // The focus an inherited activation waited for: the program,
            // active throughout, hears nothing.
            confirmsInherited = mInheritedActivation == target;
            // The focus goes to the target and any pending inheritance ends.
            mActive = target;
            mActivationHeirClass.reset();
            mInheritedActivation = nullptr;
            break;
        case InputEventKind::FocusLost:
            mActive = nullptr;
            mActivationHeirClass.reset();
            mInheritedActivation = nullptr;
            break;
        case InputEventKind::Minimized:
            window->minimized = true;
            break;
        case InputEventKind::Maximized:
            window->minimized = false;
            window->maximized = true;
            // The event gives the client size and the frame is added back: left 0, client width
            // 1920 and side frames of 8 give right 1936.
            window->outer.right = window->outer.left + event.x + window->frame.left + window->frame.right;
            window->outer.bottom = window->outer.top + event.y + window->frame.top + window->frame.bottom;
            break;
        case InputEventKind::Restored:
            // Restoring from maximized returns to the normal rectangle; restoring from minimized
            // keeps the current one.
            if (window->maximized)
                window->outer = window->normalOuter;
            window->minimized = false;
            window->maximized = false;
            break;
        case InputEventKind::Moved: {
            // Stored before the context is built, so the motion the translator adds for the moved
            // window uses the new position.
            if (event.pointer)
                mCursor = *event.pointer;
            int32_t width = window->outer.Width();
            int32_t height = window->outer.Height();
            // The event gives the new outer corner; the size is kept.
            window->outer = {event.x, event.y, event.x + width, event.y + height};
            if (!window->minimized && !window->maximized)
                window->normalOuter = window->outer;
            break;
        }
        case InputEventKind::Exposed:
            // The WM_PAINT record is made later, by TakeGeneratedRecord.
            window->needsPaint = true;
            break;
        default:
            break;
        }
        InputTranslator::Context context;
        context.window = target;
        context.clientWidth = window->ClientWidth();
        context.clientHeight = window->ClientHeight();
        context.clientOrigin = window->ClientOrigin();
        context.cursor = mCursor;
        context.pointerOver = PointerMayBeOver(*window);
        context.doubleClicks = (window->windowClass.style & CS_DBLCLKS) != 0;
        // Translating under mLock keeps the translator's state consistent with ClearHeldState
        // calls from DestroyWindow and ForgetHeldInput.
        outputs = mTranslator.Translate(event, context);
    }
    // The awaited focus of an inherited activation has arrived: the records, including its
    // WM_ACTIVATEAPP, are discarded.
    if (confirmsInherited)
        return;
    for (InputTranslator::Output& output : outputs) {
        if (output.dispatchNow) {
            // Sent without the lock, so the WM_SETCURSOR reaches the procedure before the
            // WM_MOUSEMOVE queued right after it is read.
            SendMessage(output.record.hwnd, output.record.message, output.record.wParam, output.record.lParam);
        } else {
            std::lock_guard<std::mutex> hold(mLock);
            // Stamped when queued, with the cursor position this event just stored.
            WindowMessage record = MakeRecord(output.record.hwnd, output.record.message, output.record.wParam,
                                              output.record.lParam);
            mQueue.push_back(record);
        }
    }
}

} // namespace Platform
