/*
 * Exercises the shared window-system layer through the test desktop: timers and the record queue,
 * creating and destroying windows, default processing, frame geometry and coordinate conversion,
 * placement, titles, metrics, capture, activation, focus delays and cursor warps. Each test builds
 * a fresh Desktop and acts through its window system, injected back-end events or its fake clock.
 * Results are read from Drain, which empties the queue, and from Sent, which lists what reached a
 * window procedure at once. Time moves only when the clock is advanced, so periods and waits are
 * checked to the millisecond.
 */
#include "platform/window/WindowSystemBase.h"

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using namespace Platform;
using namespace WindowTestSupport;

namespace {

// Reduces records to their message numbers, so whole sequences can be compared.
std::vector<uint32_t> Messages(const std::vector<WindowMessage>& records)
{
    std::vector<uint32_t> numbers;
    for (const WindowMessage& record : records)
        numbers.push_back(record.message);
    return numbers;
}

TEST(WindowSystemBase, TimerCoalescesMissedPeriodsIntoOneRecord)
{
    Desktop desktop;
    desktop.CreateMain();
    ASSERT_TRUE(desktop.windows.SetTimer(desktop.main, 100, 10));
    // A 10 ms timer left for 35 ms has missed three periods, yet gives one WM_TIMER, for the main
    // window with its id 100 in wParam.
    desktop.platform.Clock().Advance(35);
    std::vector<WindowMessage> records = desktop.Drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, WM_TIMER);
    EXPECT_EQ(records[0].wParam, 100u);
    EXPECT_EQ(records[0].hwnd, desktop.main);
    // The next one comes a full period after the one just made, not after the missed ones.
    desktop.platform.Clock().Advance(9);
    // Made at 35 ms, the next timer record is due at 45 ms: 44 gives nothing, and 45 gives one.
    EXPECT_TRUE(desktop.Drain().empty());
    desktop.platform.Clock().Advance(1);
    EXPECT_EQ(desktop.Drain().size(), 1u);
}

TEST(WindowSystemBase, TimerWaitsWhileOtherRecordsAreQueued)
{
    Desktop desktop;
    desktop.CreateMain();
    // Due twice by 20 ms, the timer record still comes only once, after the two records posted
    // later.
    desktop.windows.SetTimer(desktop.main, 100, 10);
    desktop.platform.Clock().Advance(20);
    desktop.windows.PostMessage(desktop.main, WM_KEYDOWN, 'A', 1);
    desktop.windows.PostMessage(desktop.main, WM_KEYUP, 'A', 1);
    EXPECT_EQ(Messages(desktop.Drain()), (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP, WM_TIMER}));
}

TEST(WindowSystemBase, DestroyingAWindowEndsItsTimersAndDropsItsRecords)
{
    Desktop desktop;
    desktop.CreateMain();
    WindowHandle other = desktop.windows.CreateWindow("InvisWindow", L"", 0, 0, 0, 0, 0, 0);
    desktop.windows.SetTimer(desktop.main, 100, 10);
    desktop.windows.PostMessage(desktop.main, WM_KEYDOWN, 0, 0);
    // The other window's WM_CLOSE must survive the main window's destruction. The main window's
    // WM_KEYDOWN and its 10 ms timer, due five times by 50 ms, give nothing.
    desktop.windows.PostMessage(other, WM_CLOSE, 0, 0);
    ASSERT_TRUE(desktop.windows.DestroyWindow(desktop.main));
    desktop.platform.Clock().Advance(50);
    std::vector<WindowMessage> records = desktop.Drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].hwnd, other);
    // A destroyed handle is refused, so no timer can be set on it.
    EXPECT_FALSE(desktop.windows.SetTimer(desktop.main, 100, 10));
}

TEST(WindowSystemBase, CreateAndDestroySendTheirMessages)
{
    Desktop desktop;
    // WM_CREATE reaches the window procedure before CreateWindow returns.
    WindowHandle window = desktop.windows.CreateWindow("InvisWindow", L"Moorglen", 0, 0, 0, 0, 0, 0);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].message, WM_CREATE);
    desktop.windows.SetWindowUserData(window, &desktop);
    EXPECT_EQ(desktop.windows.GetWindowUserData(window), &desktop);
    EXPECT_TRUE(desktop.windows.DestroyWindow(window));
    EXPECT_EQ(Sent().back().message, WM_DESTROY);
    // A second destroy of the same handle fails, and its user data reads as null afterwards.
    EXPECT_FALSE(desktop.windows.DestroyWindow(window));
    EXPECT_EQ(desktop.windows.GetWindowUserData(window), nullptr);
    // An unregistered class name yields no window.
    EXPECT_EQ(desktop.windows.CreateWindow("NoSuchClass", L"", 0, 0, 0, 0, 0, 0), nullptr);
}

TEST(WindowSystemBase, DefaultProcessingClosesOnSystemCloseAndAnswersZeroOtherwise)
{
    Desktop desktop;
    desktop.CreateMain();
    // SC_CLOSE with the bit 0x2 set still counts as close. The close is queued as WM_CLOSE rather
    // than destroying the window here.
    EXPECT_EQ(desktop.windows.DefWindowProc(desktop.main, WM_SYSCOMMAND, SC_CLOSE | 0x2, 0), 0);
    // Neither a system key nor WM_SETCURSOR queues anything, and each answers 0.
    EXPECT_EQ(desktop.windows.DefWindowProc(desktop.main, WM_SYSKEYDOWN, 'X', 0), 0);
    EXPECT_EQ(desktop.windows.DefWindowProc(desktop.main, WM_SETCURSOR, 0, 0), 0);
    // Only the close is queued, and the window stays until that WM_CLOSE is handled.
    std::vector<WindowMessage> records = desktop.Drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, WM_CLOSE);
    EXPECT_TRUE(desktop.windows.IsWindow(desktop.main));
}

TEST(WindowSystemBase, OuterRectangleOfA1024By768ClientAreaAndItsConversions)
{
    Desktop desktop;
    WinRect rect{0, 0, 1024, 768};
    // The caption frame adds 6 to the width (3 a side) and 29 to the height (26 on top, 3 below),
    // so 1024 by 768 becomes 1030 by 797. A plain popup gets no frame.
    desktop.windows.AdjustWindowRect(rect, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(rect.Width(), 1030);
    EXPECT_EQ(rect.Height(), 797);
    WinRect popup{0, 0, 1024, 768};
    desktop.windows.AdjustWindowRect(popup, WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(popup, (WinRect{0, 0, 1024, 768}));

    desktop.CreateMain();
    WinRect client;
    ASSERT_TRUE(desktop.windows.GetClientRect(desktop.main, client));
    EXPECT_EQ(client, (WinRect{0, 0, 1024, 768}));
    WinPoint point{0, 0};
    desktop.windows.ClientToScreen(desktop.main, point);
    // (103, 76) is the outer corner (100, 50) plus the frame's 3 and 26.
    EXPECT_EQ(point, (WinPoint{103, 76}));
    desktop.windows.ScreenToClient(desktop.main, point);
    EXPECT_EQ(point, (WinPoint{0, 0}));
    // The outer corner itself belongs to the window; one pixel to its left, no window is hit.
    EXPECT_EQ(desktop.windows.WindowFromPoint({100, 50}), desktop.main);
    EXPECT_EQ(desktop.windows.WindowFromPoint({99, 50}), nullptr);
}

TEST(WindowSystemBase, PlacementReportsShowStateAndNormalPosition)
{
    Desktop desktop;
    desktop.CreateMain();
    // MoveWindow takes the outer rectangle, so 1030 by 797 at (125, 86) ends at (1155, 883).
    ASSERT_TRUE(desktop.windows.MoveWindow(desktop.main, 125, 86, 1030, 797));
    WindowPlacement placement;
    ASSERT_TRUE(desktop.windows.GetWindowPlacement(desktop.main, placement));
    EXPECT_EQ(placement.showCmd, SW_SHOWNORMAL);
    EXPECT_EQ(placement.normalPosition, (WinRect{125, 86, 1155, 883}));

    // Minimising changes the show state only; the normal position is kept for the restore.
    desktop.Inject(Window(InputEventKind::Minimized));
    EXPECT_TRUE(desktop.windows.IsIconic(desktop.main));
    desktop.windows.GetWindowPlacement(desktop.main, placement);
    EXPECT_EQ(placement.showCmd, SW_SHOWMINIMIZED);
    EXPECT_EQ(placement.normalPosition, (WinRect{125, 86, 1155, 883}));
}

TEST(WindowSystemBase, TitleIsKeptUntilChangedAndUnknownWindowsAreRefused)
{
    Desktop desktop;
    desktop.CreateMain();
    // The title given at creation is only checked to have changed, not compared by value.
    const std::wstring created = desktop.windows.GetWindowTitle(desktop.main);
    ASSERT_TRUE(desktop.windows.SetWindowTitle(desktop.main, L"Mo\u00f6rglen: \u263c"));
    EXPECT_EQ(desktop.windows.GetWindowTitle(desktop.main), L"Mo\u00f6rglen: \u263c");
    EXPECT_NE(created, desktop.windows.GetWindowTitle(desktop.main));

    Platform::WindowHandle gone = desktop.windows.CreateWindow("InvisWindow", L"x", 0, 0, 0, 0, 0, 0);
    desktop.windows.DestroyWindow(gone);
    // A destroyed window's title cannot be set and reads as empty.
    EXPECT_FALSE(desktop.windows.SetWindowTitle(gone, L"y"));
    EXPECT_EQ(desktop.windows.GetWindowTitle(gone), L"");
}

TEST(WindowSystemBase, SystemMetricsOfTheDesktop)
{
    Desktop desktop;
    // The full-screen height is the work area's 994 less the caption of 23, the frame's 26 on top
    // beyond the 3 below; the full-screen width stays 1280.
    desktop.windows.SetScreenSize(1280, 1024);
    desktop.windows.SetWorkArea({0, 0, 1280, 994});
    EXPECT_EQ(desktop.windows.GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(desktop.windows.GetSystemMetrics(SM_CYSCREEN), 1024);
    EXPECT_EQ(desktop.windows.GetSystemMetrics(SM_CXFULLSCREEN), 1280);
    EXPECT_EQ(desktop.windows.GetSystemMetrics(SM_CYFULLSCREEN), 994 - 23);
    // Reported as not a tablet.
    EXPECT_EQ(desktop.windows.GetSystemMetrics(SM_TABLETPC), 0);
    EXPECT_EQ(desktop.windows.GetWorkArea(), (WinRect{0, 0, 1280, 994}));
}

TEST(WindowSystemBase, CaptureIsKeptAndRecorded)
{
    Desktop desktop;
    desktop.CreateMain();
    desktop.windows.SetCapture(desktop.main);
    EXPECT_EQ(desktop.windows.GetCapture(), desktop.main);
    desktop.windows.ReleaseCapture();
    EXPECT_EQ(desktop.windows.GetCapture(), nullptr);
    // Each SetCapture and ReleaseCapture call is logged in order, the release as a null handle.
    EXPECT_EQ(desktop.windows.GetCaptureCalls(), (std::vector<WindowHandle>{desktop.main, nullptr}));
}

TEST(WindowSystemBase, ShowingActivatesOnceAndHidingDeactivates)
{
    Desktop desktop;
    WinRect outer{0, 0, 640, 480};
    WindowHandle window = desktop.windows.CreateWindow("MainWindow", L"Moorglen", WS_POPUP | WS_CAPTION, 0, 10, 10,
                                                       outer.Width(), outer.Height());
    EXPECT_EQ(desktop.windows.GetActiveWindow(), nullptr);
    // The second SW_SHOW of a shown, active window adds no activation, so one WM_ACTIVATEAPP with
    // wParam 1 is queued.
    desktop.windows.ShowWindow(window, SW_SHOW);
    desktop.windows.ShowWindow(window, SW_SHOW);
    EXPECT_EQ(desktop.windows.GetActiveWindow(), window);
    std::vector<WindowMessage> records = desktop.Drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, WM_ACTIVATEAPP);
    EXPECT_EQ(records[0].wParam, 1u);

    // Hiding the active window leaves no window active and queues WM_ACTIVATEAPP with 0.
    desktop.windows.ShowWindow(window, SW_HIDE);
    EXPECT_EQ(desktop.windows.GetActiveWindow(), nullptr);
    records = desktop.Drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].wParam, 0u);

    // Shown without activation, the window stays inactive and nothing is queued.
    desktop.windows.ShowWindow(window, SW_SHOWNOACTIVATE);
    EXPECT_EQ(desktop.windows.GetActiveWindow(), nullptr);
    EXPECT_TRUE(desktop.Drain().empty());
}

// The way into full screen and back destroys the active window and makes
// another of its class: the application keeps the activation throughout and
// hears nothing of it, whether the new window is made hidden (and shown
// later) or visible. Only the activation it had can go to the new window.
TEST(WindowSystemBase, ReplacingTheActiveWindowKeepsTheApplicationActive)
{
    const uint32_t hidden = WS_POPUP | WS_CAPTION;
    const uint32_t visible = WS_POPUP | WS_VISIBLE;
    struct Case {
        const char* name;
        bool otherProgramActive; // another program took the activation before the window went
        bool invisibleWindowFirst;
        uint32_t style;
        bool activeWhenMade;
        size_t activationsWhenShown; // WM_ACTIVATEAPP records once the new window is shown
    };
    // A window of another class made in between does not take the activation, and the next
    // main-class window still does. Once another program had it there is nothing to inherit: the
    // window becomes active only when shown, with one WM_ACTIVATEAPP 1.
    const Case cases[] = {
        {"made again hidden", false, false, hidden, true, 0},
        {"made again visible", false, false, visible, true, 0},
        {"another class made first", false, true, hidden, true, 0},
        {"another program had the activation", true, false, hidden, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop desktop;
        desktop.CreateMain();
        if (c.otherProgramActive)
            desktop.Inject(Window(InputEventKind::FocusLost));
        // Drained so that only the records from making and showing the new window are counted.
        desktop.Drain();
        ASSERT_TRUE(desktop.windows.DestroyWindow(desktop.main));
        if (c.invisibleWindowFirst) {
            WindowHandle other = desktop.windows.CreateWindow("InvisWindow", L"", 0, 0, 0, 0, 0, 0);
            EXPECT_NE(desktop.windows.GetActiveWindow(), other);
        }
        WindowHandle made = desktop.windows.CreateWindow("MainWindow", L"Moorglen", c.style, 0, 0, 0, 1024, 768);
        EXPECT_EQ(desktop.windows.GetActiveWindow() == made, c.activeWhenMade);
        // Records from creation and from showing are gathered into one list before the activations
        // are counted.
        std::vector<WindowMessage> records = desktop.Drain();
        desktop.windows.ShowWindow(made, SW_SHOWNORMAL);
        EXPECT_EQ(desktop.windows.GetActiveWindow(), made);
        for (const WindowMessage& record : desktop.Drain())
            records.push_back(record);
        std::vector<WindowMessage> activations;
        for (const WindowMessage& record : records) {
            if (record.message == WM_ACTIVATEAPP)
                activations.push_back(record);
        }
        ASSERT_EQ(activations.size(), c.activationsWhenShown);
        if (!activations.empty()) {
            EXPECT_EQ(activations[0].wParam, 1u);
        }
    }
}

// The activation a new window takes over from the active one it replaces
// is the desktop's to confirm. Shown without activation, the window gives it
// up at once. When another program took the focus during the switch (its
// loss reported for the window that is gone), the desktop never hands it
// over, and the window gives it up once the wait for it has passed. Either
// way the program hears it lost the activation, and hears again when the
// focus comes back; with nothing else taking the focus it hears nothing.
TEST(WindowSystemBase, AnInheritedActivationTheDesktopDoesNotConfirmIsGivenUp)
{
    // The desktop's wait for an inherited activation; the clock is stepped just short of it and
    // then onto it.
    constexpr uint32_t kWait = WindowSystemBase::kInheritedActivationWaitMs;
    struct Case {
        const char* name;
        bool anotherProgramTakesTheFocus;
        int showCommand;
        std::optional<uint32_t> lostAfterMs; // none: kept
    };
    // Kept: nothing is heard even ten waits on. Shown without activation: the 0 comes with the
    // show. With the focus taken: the 0 comes at the wait's end, not a millisecond before.
    const Case cases[] = {
        {"nothing else takes the focus", false, SW_SHOWNORMAL, std::nullopt},
        {"shown without activation", false, SW_SHOWNOACTIVATE, 0},
        {"another program took the focus", true, SW_SHOWNORMAL, kWait},
        {"another program took it, shown without activation", true, SW_SHOWNOACTIVATE, 0},
    };
    const auto activations = [](const std::vector<WindowMessage>& records) {
        std::vector<uintptr_t> found;
        for (const WindowMessage& record : records) {
            if (record.message == WM_ACTIVATEAPP)
                found.push_back(record.wParam);
        }
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop desktop;
        desktop.CreateMain();
        desktop.Drain();
        // Taken before the destroy, so the loss is reported for the window that goes.
        if (c.anotherProgramTakesTheFocus)
            desktop.windows.GiveFocusToAnotherProgram();
        ASSERT_TRUE(desktop.windows.DestroyWindow(desktop.main));
        WindowHandle made = desktop.windows.CreateWindow("MainWindow", L"Moorglen", WS_POPUP | WS_CAPTION, 0, 0, 0,
                                                         1024, 768);
        // The program's set-up reads it active, so that nothing stops for a switch.
        EXPECT_EQ(desktop.windows.GetActiveWindow(), made);
        desktop.windows.ShowWindow(made, c.showCommand);
        // Only a normal show also asks to be the foreground window.
        if (c.showCommand == SW_SHOWNORMAL)
            desktop.windows.SetForegroundWindow(made);
        std::vector<WindowMessage> records = desktop.Drain();
        // The kept case and the waited case both pass here, since value_or(1) is not 0 for either:
        // nothing by kWait - 1, then the records at kWait.
        if (c.lostAfterMs.value_or(1) != 0) {
            EXPECT_EQ(activations(records), std::vector<uintptr_t>{});
            EXPECT_EQ(desktop.windows.GetActiveWindow(), made);
            desktop.platform.Clock().Advance(kWait - 1);
            EXPECT_EQ(activations(desktop.Drain()), std::vector<uintptr_t>{});
            desktop.platform.Clock().Advance(1);
            records = desktop.Drain();
        }
        // Kept: still nothing ten waits later, and the window stays active.
        if (!c.lostAfterMs) {
            EXPECT_EQ(activations(records), std::vector<uintptr_t>{});
            desktop.platform.Clock().Advance(10 * kWait);
            EXPECT_EQ(activations(desktop.Drain()), std::vector<uintptr_t>{});
            EXPECT_EQ(desktop.windows.GetActiveWindow(), made);
            continue;
        }
        // Lost: one WM_ACTIVATEAPP 0 and no active window.
        EXPECT_EQ(activations(records), std::vector<uintptr_t>{0});
        EXPECT_EQ(desktop.windows.GetActiveWindow(), nullptr);
        // Given up once only.
        desktop.platform.Clock().Advance(10 * kWait);
        EXPECT_EQ(activations(desktop.Drain()), std::vector<uintptr_t>{});

        // The focus coming back to the new window reactivates the program with one WM_ACTIVATEAPP
        // 1.
        InputEvent back = Window(InputEventKind::FocusGained);
        back.window = made;
        desktop.Inject(back);
        EXPECT_EQ(activations(desktop.Drain()), std::vector<uintptr_t>{1});
        EXPECT_EQ(desktop.windows.GetActiveWindow(), made);
    }
}

// A window manager that hands the new window the focus a while after it
// shows confirms the activation it inherited: nothing is heard of it.
TEST(WindowSystemBase, AnInheritedActivationTheDesktopConfirmsLateIsKeptSilently)
{
    Desktop desktop;
    desktop.CreateMain();
    desktop.Drain();
    ASSERT_TRUE(desktop.windows.DestroyWindow(desktop.main));
    WindowHandle made =
        desktop.windows.CreateWindow("MainWindow", L"Moorglen", WS_POPUP | WS_CAPTION, 0, 0, 0, 1024, 768);
    desktop.windows.ShowWindow(made, SW_SHOWNORMAL);
    // The focus arrives at half the wait, which confirms the inherited activation, so nothing is
    // queued even a full wait later.
    desktop.platform.Clock().Advance(WindowSystemBase::kInheritedActivationWaitMs / 2);
    InputEvent gained = Window(InputEventKind::FocusGained);
    gained.window = made;
    desktop.Inject(gained);
    desktop.platform.Clock().Advance(WindowSystemBase::kInheritedActivationWaitMs);
    EXPECT_TRUE(desktop.Drain().empty());
    EXPECT_EQ(desktop.windows.GetActiveWindow(), made);
}

// SDL reports the releases of the keys held in a window that is destroyed for
// that window, which is gone when they are read: the keys are let go with
// the window, or an Alt held for Alt+Enter stays down and no letter is typed.
TEST(WindowSystemBase, KeysHeldInTheDestroyedActiveWindowAreLetGo)
{
    Desktop desktop;
    WindowHandle old = desktop.CreateMain();
    // Alt, Enter and Shift go down in the old window and are never released there.
    desktop.Inject(Key(VK_MENU, true));
    desktop.Inject(Key(VK_RETURN, true));
    desktop.Inject(Key(VK_SHIFT, true));
    desktop.Drain();
    ASSERT_TRUE(desktop.windows.DestroyWindow(old));
    desktop.main = desktop.windows.CreateWindow("MainWindow", L"Moorglen", WS_POPUP | WS_VISIBLE, 0, 0, 0, 1024, 768);
    // The releases arrive tagged with the window that is gone.
    for (uint32_t key : {VK_MENU, VK_RETURN, VK_SHIFT}) {
        InputEvent release = Key(key, false);
        release.window = old;
        desktop.windows.Inject(release);
    }
    desktop.Inject(Key('B', true));
    desktop.Inject(Text("b"));
    std::vector<WindowMessage> records = desktop.Drain();
    // The releases give no records. B comes as an ordinary key with bit 29 clear and a plain
    // WM_CHAR, so the Alt no longer counts as held.
    ASSERT_EQ(Messages(records), (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(records[0].wParam, static_cast<uintptr_t>('B'));
    EXPECT_EQ(records[0].lParam & (1 << 29), 0);
    EXPECT_EQ(records[1].wParam, static_cast<uintptr_t>('b'));
}

// A window manager hands the focus to a window it shows a while later.
TEST(WindowSystemBase, WithAFocusDelayShowingActivatesOnceTheDelayHasPassed)
{
    Desktop desktop;
    // The focus is handed to a shown window 40 ms after it shows.
    desktop.windows.SetFocusDelay(40);
    WindowHandle window =
        desktop.windows.CreateWindow("MainWindow", L"Moorglen", WS_POPUP | WS_CAPTION, 0, 10, 10, 640, 480);
    desktop.windows.ShowWindow(window, SW_SHOW);
    EXPECT_EQ(desktop.windows.GetActiveWindow(), nullptr);
    // At 39 ms still nothing; at 40 ms the window becomes active with one WM_ACTIVATEAPP 1.
    desktop.platform.Clock().Advance(39);
    EXPECT_TRUE(desktop.Drain().empty());
    desktop.platform.Clock().Advance(1);
    std::vector<WindowMessage> records = desktop.Drain();
    ASSERT_EQ(Messages(records), (std::vector<uint32_t>{WM_ACTIVATEAPP}));
    EXPECT_EQ(records[0].wParam, 1u);
    EXPECT_EQ(desktop.windows.GetActiveWindow(), window);

    // A window hidden or destroyed before its focus came never gets it.
    desktop.windows.ShowWindow(window, SW_HIDE);
    desktop.Drain();
    desktop.windows.ShowWindow(window, SW_SHOW);
    desktop.windows.ShowWindow(window, SW_HIDE);
    desktop.platform.Clock().Advance(40);
    EXPECT_TRUE(desktop.Drain().empty());
    // Destroyed before 40 ms too: no record and no active window.
    desktop.windows.ShowWindow(window, SW_SHOW);
    desktop.windows.DestroyWindow(window);
    desktop.platform.Clock().Advance(40);
    EXPECT_TRUE(desktop.Drain().empty());
    EXPECT_EQ(desktop.windows.GetActiveWindow(), nullptr);
}

TEST(WindowSystemBase, RestoringAMinimisedWindowReportsTheRestoredSize)
{
    Desktop desktop;
    desktop.CreateMain();
    desktop.Inject(Window(InputEventKind::Minimized));
    // Clears the activation so that the restore has one to give.
    desktop.windows.SetActiveWindowForTest(nullptr);
    desktop.Drain();
    desktop.windows.ShowWindow(desktop.main, SW_RESTORE);
    EXPECT_FALSE(desktop.windows.IsIconic(desktop.main));
    std::vector<WindowMessage> records = desktop.Drain();
    // The restore reports the size first, with SIZE_RESTORED, and then the activation.
    ASSERT_EQ(Messages(records), (std::vector<uint32_t>{WM_SIZE, WM_ACTIVATEAPP}));
    EXPECT_EQ(records[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(records[1].wParam, 1u);
}

TEST(WindowSystemBase, RecordsCarryTimeAndCursorPosition)
{
    Desktop desktop;
    desktop.CreateMain();
    // Each record carries the clock time when it was made and the cursor's screen position. The
    // move to client (4, 5) puts the cursor at (107, 81), and the WM_CLOSE posted 7 ms later
    // carries both.
    desktop.Inject(Motion(4, 5));
    desktop.platform.Clock().Advance(7);
    desktop.windows.PostMessage(desktop.main, WM_CLOSE, 0, 0);
    std::vector<WindowMessage> records = desktop.Drain();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].time, records[0].time + 7);
    EXPECT_EQ(records[1].pt, (WinPoint{107, 81}));
    WinPoint cursor;
    desktop.windows.GetCursorPos(cursor);
    EXPECT_EQ(cursor, (WinPoint{107, 81}));
}

TEST(WindowSystemBase, SetCursorPosMovesThePointerAsAMoveOverTheMainWindow)
{
    Desktop desktop;
    WinPoint cursor;
    // Without a window of ours the position is kept and nothing is queued.
    desktop.windows.SetCursorPos({40, 50});
    desktop.windows.GetCursorPos(cursor);
    EXPECT_EQ(cursor, (WinPoint{40, 50}));
    desktop.CreateMain();
    desktop.Drain();

    // The client area starts at (103, 76).
    desktop.windows.SetCursorPos({203, 186});
    desktop.windows.GetCursorPos(cursor);
    EXPECT_EQ(cursor, (WinPoint{203, 186}));
    std::vector<WindowMessage> records = desktop.Drain();
    ASSERT_EQ(Messages(records), (std::vector<uint32_t>{WM_MOUSEMOVE}));
    EXPECT_EQ(records[0].hwnd, desktop.main);
    // (203, 186) less the client's corner (103, 76) gives the move's client point (100, 110), in
    // lParam's low and high words; pt keeps the screen point.
    EXPECT_EQ(records[0].lParam & 0xFFFF, 100);
    EXPECT_EQ((records[0].lParam >> 16) & 0xFFFF, 110);
    EXPECT_EQ(records[0].pt, (WinPoint{203, 186}));
    // Every call is logged, the one made before any window existed included.
    EXPECT_EQ(desktop.windows.GetSetCursorPosCalls(), (std::vector<WinPoint>{{40, 50}, {203, 186}}));
}

} // namespace
