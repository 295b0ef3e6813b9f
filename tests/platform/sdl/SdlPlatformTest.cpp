/*
 * Drives the SDL platform under dummy drivers and checks that SDL events pushed through
 * SdlTestSupport come out of PeekMessage as Windows-style message records, with the expected
 * virtual keys, characters, packed coordinates and flags. The fixture builds one platform per
 * test, installs it globally, registers "MainWindow" with a procedure that forwards to
 * DefWindowProc, and resets the platform in TearDown. Drain empties the queue and Only keeps the
 * records of the chosen kinds in arrival order, so each test drains before pushing and reads
 * indexes from zero. Further tests cover the key table, placement and timers, clipboard
 * conversion, cursors and dialogs without a display, and the single-instance mutex and broadcast.
 */
#include "platform/sdl/SdlPlatform.h"

#include "platform/Platform.h"
#include "platform/sdl/SdlTestSupport.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Platform;
namespace Support = Platform::SdlTestSupport;

namespace {

intptr_t QuietProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return GetPlatform().GetWindows().DefWindowProc(window, message, wParam, lParam);
}

// Unique per process, so parallel test processes never share a mutex or a socket.
std::string TestProduct()
{
    return "MoorglenTest" + std::to_string(getpid());
}

// The dummy drivers are selected before create, so SDL starts without real video or audio devices.
std::unique_ptr<::Platform::ServiceBundle> MakeSdlPlatform()
{
    Support::UseDummyDrivers();
    return kSdlBootstrap.create({"Hollowmere", TestProduct(), {}});
}

class SdlPlatformTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto platform = MakeSdlPlatform();
        ASSERT_NE(platform, nullptr);
        // The raw pointer is taken before the move; it stays valid until ResetPlatform in
        // TearDown.
        mPlatform = platform.get();
        InstallPlatform(std::move(platform));
        mWindows = &mPlatform->GetWindows();
        // CS_DBLCLKS is set on the class, and one test expects a press with a click count of 2 to
        // come out as WM_LBUTTONDBLCLK.
        mWindows->RegisterWindowClass({"MainWindow", CS_DBLCLKS, QuietProc, kProgramIconResource});
    }
    void TearDown() override { ResetPlatform(); }

    WindowHandle CreateMain(int32_t x, int32_t y)
    {
        WinRect outer{0, 0, 1024, 768};
        // The outer rectangle is grown from a 1024 x 768 client area, so GetClientRect later gives
        // back exactly 1024 x 768.
        mWindows->AdjustWindowRect(outer, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
        // The title holds a non-ASCII character, so the wide-string title goes through conversion.
        return mWindows->CreateWindow("MainWindow", L"Moorglen \u00e9", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, x, y,
                                      outer.Width(), outer.Height());
    }

    std::vector<WindowMessage> Drain()
    {
        std::vector<WindowMessage> records;
        WindowMessage record;
        // PeekMessage returns false once the queue is empty; the loop collects every record the
        // pump produced, in order.
        while (mWindows->PeekMessage(record))
            records.push_back(record);
        return records;
    }

    // The records of one kind, in order.
    static std::vector<WindowMessage> Only(const std::vector<WindowMessage>& records, std::vector<uint32_t> kinds)
    {
        std::vector<WindowMessage> picked;
        for (const WindowMessage& record : records) {
            if (std::find(kinds.begin(), kinds.end(), record.message) != kinds.end())
                picked.push_back(record);
        }
        return picked;
    }

    ::Platform::ServiceBundle* mPlatform = nullptr;
    WindowSystem* mWindows = nullptr;
};

TEST(SdlKeyTable, MapsSdlKeysToUsLayoutVirtualKeys)
{
    auto platform = MakeSdlPlatform();
    ASSERT_NE(platform, nullptr);
    struct Case {
        const char* name;
        uint32_t vk;
    };
    // A code of 0 means the key has no virtual key. ModeSwitch is expected to give the same code
    // as Right Alt, and Right Shift the same as any Shift.
    const Case cases[] = {{"A", 0x41},           {"Keypad +", 0x6B},   {"F11", 0x7A},
                          {";", 0xBA},           {"Right Shift", 0x10}, {"Right Alt", 0x12},
                          {"Keypad Enter", 0x0D}, {"Left Ctrl", 0x11},  {"Keypad 0", 0x60},
                          {"'", 0xDE},           {"Escape", 0x1B},     {"Application", 0},
                          {"ModeSwitch", 0x12}};
    for (const Case& c : cases)
        EXPECT_EQ(Support::VirtualKeyForKeyName(c.name), c.vk) << c.name;
}

// A key counts as held when a held physical key translates to it, so the
// keypad's own keys are told from the main block's and both Shift keys are Shift.
TEST(SdlKeyTable, HeldKeysAreReadThroughTheSameTranslation)
{
    auto platform = MakeSdlPlatform();
    ASSERT_NE(platform, nullptr);
    struct Case {
        std::vector<std::string> held;
        uint32_t vk;
        bool expected;
    };
    const Case cases[] = {
        {{"Keypad +"}, VK_ADD, true},
        {{"="}, VK_ADD, false}, // the main block's "+" is VK_OEM_PLUS
        {{"Keypad 0"}, VK_NUMPAD0, true},
        {{"Keypad 8"}, VK_NUMPAD0 + 8, true},
        {{"Keypad 8"}, VK_NUMPAD0 + 7, false},
        {{"8"}, VK_NUMPAD0 + 8, false},
        {{"Right Shift"}, VK_SHIFT, true},
        {{"A", "Keypad +"}, 0x41, true},
        {{}, VK_ADD, false},
        {{"Application"}, 0, false}, // a key without a code holds nothing
    };
    for (const Case& c : cases) {
        std::string names;
        // The held names are joined with ';' only to label a failing case.
        for (const std::string& name : c.held)
            names += name + ";";
        EXPECT_EQ(Support::VirtualKeyHeldWithKeys(c.held, c.vk), c.expected) << names << " vk " << c.vk;
    }
}

TEST_F(SdlPlatformTest, NoKeyIsHeldWithoutAKeyboard)
{
    CreateMain(0, 0);
    // The key-down is pushed with no window; it is queued as an event record and never updates the
    // keyboard state.
    ASSERT_TRUE(Support::PushKey(nullptr, "Keypad +", true));
    Drain();
    // Pushed events are records, not the keyboard: the state stays empty.
    EXPECT_FALSE(mWindows->IsKeyHeld(VK_ADD));
    // Code 0 is never held.
    EXPECT_FALSE(mWindows->IsKeyHeld(0));
}

TEST_F(SdlPlatformTest, MainWindowPlacementShowHideAndTimer)
{
    WindowHandle main = CreateMain(100, 60);
    ASSERT_NE(main, nullptr);
    WinRect client;
    // The client rectangle stays 1024 x 768 although the window was placed at (100, 60); only the
    // normal position carries the offset.
    ASSERT_TRUE(mWindows->GetClientRect(main, client));
    EXPECT_EQ(client, (WinRect{0, 0, 1024, 768}));
    WindowPlacement placement;
    ASSERT_TRUE(mWindows->GetWindowPlacement(main, placement));
    EXPECT_EQ(placement.showCmd, SW_SHOWNORMAL);
    EXPECT_EQ(placement.normalPosition.left, 100);
    EXPECT_EQ(placement.normalPosition.top, 60);
    WinRect outer{0, 0, 1024, 768};
    mWindows->AdjustWindowRect(outer, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(placement.normalPosition.Width(), outer.Width());
    EXPECT_EQ(placement.normalPosition.Height(), outer.Height());

    // ShowWindow returns whether the window was visible before the call. A new window is hidden,
    // so SW_SHOW gives false, SW_HIDE then gives true, and SW_SHOWNORMAL on the hidden window
    // gives false.
    EXPECT_FALSE(mWindows->ShowWindow(main, SW_SHOW));
    EXPECT_TRUE(mWindows->ShowWindow(main, SW_HIDE));
    EXPECT_FALSE(mWindows->ShowWindow(main, SW_SHOWNORMAL));

    // Timer id 100 with a 10 ms period. The queue is drained first, so the 15 ms sleep covers
    // exactly one period and yields one WM_TIMER for main.
    ASSERT_TRUE(mWindows->SetTimer(main, 100, 10));
    Drain();
    mPlatform->GetClock().Sleep(15);
    std::vector<WindowMessage> timers = Only(Drain(), {WM_TIMER});
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].wParam, 100u);
    EXPECT_EQ(timers[0].hwnd, main);
}

TEST_F(SdlPlatformTest, PushedKeyAndClickComeOutOfThePumpAsWindowsRecords)
{
    WindowHandle main = CreateMain(0, 0);
    mWindows->ShowWindow(main, SW_SHOW);
    // Records from showing the window are drained so that index 0 is the first pushed event.
    Drain();
    ASSERT_TRUE(Support::PushKey(main, "Left Shift", true));
    ASSERT_TRUE(Support::PushKey(main, "A", true));
    // The character comes from a separate text event, which becomes the WM_CHAR after the
    // key-down.
    ASSERT_TRUE(Support::PushText(main, "A"));
    ASSERT_TRUE(Support::PushMouseButton(main, 1, true, 1, 10, 20));
    ASSERT_TRUE(Support::PushMouseButton(main, 1, false, 1, 10, 20));
    // The same button with a click count of 2 becomes the double-click record rather than a second
    // WM_LBUTTONDOWN.
    ASSERT_TRUE(Support::PushMouseButton(main, 1, true, 2, 10, 20));
    std::vector<WindowMessage> records =
        Only(Drain(), {WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK});
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].message, WM_KEYDOWN);
    EXPECT_EQ(records[0].wParam, VK_SHIFT);
    EXPECT_EQ(records[1].wParam, 0x41u);
    EXPECT_EQ(records[2].message, WM_CHAR);
    EXPECT_EQ(records[2].wParam, static_cast<uintptr_t>('A'));
    EXPECT_EQ(records[3].message, WM_LBUTTONDOWN);
    // lParam packs y in the high word and x in the low word: (10, 20) gives 0x0014 << 16 | 0x000A.
    EXPECT_EQ(records[3].lParam, 0x0014000A);
    // Left Shift is still down from the first push, so MK_SHIFT joins MK_LBUTTON in the key-state
    // flags.
    EXPECT_EQ(records[3].wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(records[4].message, WM_LBUTTONUP);
    EXPECT_EQ(records[5].message, WM_LBUTTONDBLCLK);
    for (const WindowMessage& record : records)
        EXPECT_EQ(record.hwnd, main);
}

TEST_F(SdlPlatformTest, EditingNavigationKeypadAndPunctuationKeysBecomeTheirKeysAndCharacters)
{
    WindowHandle main = CreateMain(0, 0);
    mWindows->ShowWindow(main, SW_SHOW);
    Drain();
    struct Case {
        const char* key;
        // What SDL types for the key, pushed as its text event; null for none.
        const char* text;
        uint32_t vk;
        // The WM_CHAR that follows the key-down, 0 for none.
        uint32_t character;
    };
    const Case cases[] = {
        {"Backspace", nullptr, VK_BACK, 8},   {"Tab", nullptr, VK_TAB, 9},
        {"Return", nullptr, VK_RETURN, 13},   {"Escape", nullptr, VK_ESCAPE, 27},
        {"Space", " ", VK_SPACE, ' '},        {"Left", nullptr, VK_LEFT, 0},
        {"Up", nullptr, VK_UP, 0},            {"Right", nullptr, VK_RIGHT, 0},
        {"Down", nullptr, VK_DOWN, 0},        {"Home", nullptr, VK_HOME, 0},
        {"End", nullptr, VK_END, 0},          {"PageUp", nullptr, VK_PRIOR, 0},
        {"PageDown", nullptr, VK_NEXT, 0},    {"Insert", nullptr, VK_INSERT, 0},
        {"Delete", nullptr, VK_DELETE, 0},    {"Keypad 0", "0", VK_NUMPAD0, '0'},
        {"Keypad 5", "5", VK_NUMPAD0 + 5, '5'}, {"Keypad 9", "9", VK_NUMPAD9, '9'},
        {"Keypad *", "*", VK_MULTIPLY, '*'},  {"Keypad +", "+", VK_ADD, '+'},
        {"Keypad -", "-", VK_SUBTRACT, '-'},  {"Keypad .", ".", VK_DECIMAL, '.'},
        {"Keypad /", "/", VK_DIVIDE, '/'},    {"Keypad Enter", nullptr, VK_RETURN, 13},
        {";", ";", VK_OEM_1, ';'},            {"=", "=", VK_OEM_PLUS, '='},
        {",", ",", VK_OEM_COMMA, ','},        {"-", "-", VK_OEM_MINUS, '-'},
        {".", ".", VK_OEM_PERIOD, '.'},       {"/", "/", VK_OEM_2, '/'},
        {"`", "`", VK_OEM_3, '`'},            {"[", "[", VK_OEM_4, '['},
        {"\\", "\\", VK_OEM_5, '\\'},       {"]", "]", VK_OEM_6, ']'},
        {"'", "'", VK_OEM_7, '\''},
    };
    // Each case pushes down, optional text and up, then drains, so one key's records never mix
    // with the next key's.
    for (const Case& c : cases) {
        ASSERT_TRUE(Support::PushKey(main, c.key, true)) << c.key;
        if (c.text != nullptr) {
            ASSERT_TRUE(Support::PushText(main, c.text)) << c.key;
        }
        ASSERT_TRUE(Support::PushKey(main, c.key, false)) << c.key;
        const std::vector<WindowMessage> records = Only(Drain(), {WM_KEYDOWN, WM_KEYUP, WM_CHAR});
        // Backspace, Tab, Return, Escape and Keypad Enter push no text yet expect a WM_CHAR, so
        // the platform makes those characters from the key-down itself.
        ASSERT_EQ(records.size(), c.character != 0 ? 3u : 2u) << c.key;
        EXPECT_EQ(records[0].message, WM_KEYDOWN) << c.key;
        EXPECT_EQ(records[0].wParam, c.vk) << c.key;
        if (c.character != 0) {
            EXPECT_EQ(records[1].message, WM_CHAR) << c.key;
            EXPECT_EQ(records[1].wParam, c.character) << c.key;
        }
        // back() is the key-up whether two or three records came out.
        EXPECT_EQ(records.back().message, WM_KEYUP) << c.key;
        EXPECT_EQ(records.back().wParam, c.vk) << c.key;
    }
}

TEST_F(SdlPlatformTest, MaximiseMoveWheelAndMiddleButtonBecomeTheirRecords)
{
    WindowHandle main = CreateMain(40, 30);
    mWindows->ShowWindow(main, SW_SHOW);
    Drain();
    ASSERT_TRUE(Support::PushWheel(main, 2));
    ASSERT_TRUE(Support::PushWheel(main, -1));
    ASSERT_TRUE(Support::PushMouseButton(main, 2, true, 1, 7, 9));
    ASSERT_TRUE(Support::PushMouseButton(main, 2, false, 1, 7, 9));
    std::vector<WindowMessage> records = Only(Drain(), {WM_MOUSEWHEEL, WM_MBUTTONDOWN, WM_MBUTTONUP});
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].message, WM_MOUSEWHEEL);
    // The wheel delta sits in the signed high word of wParam: 2 notches give 240 and -1 gives
    // -120, so the cast back to int16_t keeps the sign.
    EXPECT_EQ(static_cast<int16_t>(records[0].wParam >> 16), 240) << "two notches of 120";
    EXPECT_EQ(static_cast<int16_t>(records[1].wParam >> 16), -120);
    EXPECT_EQ(records[2].message, WM_MBUTTONDOWN);
    // Middle button at (7, 9) packs to 0x0009 << 16 | 0x0007.
    EXPECT_EQ(records[2].lParam, 0x00090007);
    EXPECT_EQ(records[2].wParam & MK_MBUTTON, MK_MBUTTON);
    EXPECT_EQ(records[3].message, WM_MBUTTONUP);

    ASSERT_TRUE(Support::PushMaximized(main));
    records = Only(Drain(), {WM_SIZE});
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].wParam, SIZE_MAXIMIZED);
    WinRect client;
    ASSERT_TRUE(mWindows->GetClientRect(main, client));
    // The WM_SIZE lParam must match the client size read afterwards, not a fixed 1024 x 768.
    EXPECT_EQ(records[0].lParam, MakeLParam(client.Width(), client.Height()));

    ASSERT_TRUE(Support::PushWindowMoved(main, 200, 150));
    records = Only(Drain(), {WM_MOVE});
    ASSERT_EQ(records.size(), 1u);
    WinPoint origin{0, 0};
    ASSERT_TRUE(mWindows->ClientToScreen(main, origin));
    // WM_MOVE carries the client origin in screen coordinates, read through ClientToScreen, rather
    // than the pushed outer position (200, 150).
    EXPECT_EQ(records[0].lParam, MakeLParam(origin.x, origin.y));
    EXPECT_EQ(records[0].hwnd, main);
}

TEST_F(SdlPlatformTest, ModeSwitchKeyTypesTheLayoutsCharacterAsAnOrdinaryKey)
{
    WindowHandle main = CreateMain(0, 0);
    mWindows->ShowWindow(main, SW_SHOW);
    Drain();
    ASSERT_TRUE(Support::PushKey(main, "ModeSwitch", true));
    ASSERT_TRUE(Support::PushKey(main, "Q", true));
    ASSERT_TRUE(Support::PushText(main, "@"));
    ASSERT_TRUE(Support::PushKey(main, "Q", false));
    ASSERT_TRUE(Support::PushKey(main, "ModeSwitch", false));
    // The system-key kinds are included, so any WM_SYSKEYDOWN or WM_SYSCHAR would appear in the
    // sequence and fail the comparison.
    std::vector<WindowMessage> records =
        Only(Drain(), {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR});
    std::vector<uint32_t> messages;
    for (const WindowMessage& record : records)
        messages.push_back(record.message);
    // The sequence is compared before the size assertion, so a failure prints every kind that came
    // out.
    EXPECT_EQ(messages, (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYUP}));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].wParam, VK_MENU);
    EXPECT_EQ(records[2].wParam, static_cast<uintptr_t>('@'));
}

TEST_F(SdlPlatformTest, QuitBecomesCloseOfTheMainWindow)
{
    WindowHandle main = CreateMain(0, 0);
    Drain();
    // An SDL quit event becomes a single WM_CLOSE addressed to the main window.
    ASSERT_TRUE(Support::PushQuit());
    std::vector<WindowMessage> closes = Only(Drain(), {WM_CLOSE});
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].hwnd, main);
}

TEST_F(SdlPlatformTest, ClipboardConvertsBetweenWindows1252AndUtf8)
{
    ASSERT_TRUE(mPlatform->GetClipboard().SetText("caf\xE9"));
    // The Windows-1252 byte 0xE9 becomes the two-byte UTF-8 sequence C3 A9.
    EXPECT_EQ(Support::ReadClipboardUtf8(), "caf\xC3\xA9");
    ASSERT_TRUE(Support::WriteClipboardUtf8("\xE2\x82\xAC"));
    // A three-byte UTF-8 sequence that Windows-1252 can hold becomes its single byte 0x80.
    EXPECT_EQ(mPlatform->GetClipboard().GetText(), "\x80");
    ASSERT_TRUE(Support::WriteClipboardUtf8("\xC0\xAFok\xF0\x9F\x98\x80"));
    // The invalid C0 AF pair and a four-byte character each become one '?', while the ASCII
    // between them is kept.
    EXPECT_EQ(mPlatform->GetClipboard().GetText(), "?ok?");
}

TEST_F(SdlPlatformTest, CursorsAndBoxesWithoutADisplay)
{
    CursorService& cursors = mPlatform->GetCursors();
    // 32 x 32 pixels at one bit each is 128 bytes per mask.
    std::vector<uint8_t> andMask(128, 0xFF), xorMask(128, 0);
    CursorHandle hand = cursors.CreateCursor(11, 4, 32, 32, andMask.data(), xorMask.data());
    ASSERT_NE(hand, nullptr);
    // Setting a system cursor, the created cursor and null must all be accepted without a display.
    cursors.SetCursor(cursors.LoadSystemCursor(IDC_WAIT));
    cursors.SetCursor(hand);
    cursors.SetCursor(nullptr);
    EXPECT_TRUE(cursors.DestroyCursor(hand));

    // No display can show a box here: the answer is 0 and the text goes to standard error.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    int result = mPlatform->GetDialogs().MessageBoxA(nullptr, "caf\xE9", "Caption", MB_OK | MB_ICONERROR);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    // The text reaches standard error as "Caption: text", converted to UTF-8.
    EXPECT_NE(printed.find("Caption: caf\xC3\xA9"), std::string::npos);

    // With stdin reading /dev/null, PromptText meets end of input and returns nullopt instead of
    // waiting.
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    EXPECT_EQ(mPlatform->GetDialogs().PromptText(nullptr, "Jump To Time", "1:00"), std::nullopt);
}

TEST(SdlSingleInstance, SecondPlatformHandsOverToTheFirstAndTheNameIsFreedAfterward)
{
    auto first = MakeSdlPlatform();
    ASSERT_NE(first, nullptr);
    WindowSystem& windows = first->GetWindows();
    windows.RegisterWindowClass({"MainWindow", CS_DBLCLKS, QuietProc, 0});
    WindowHandle main = windows.CreateWindow("MainWindow", L"", WS_POPUP, 0, 0, 0, 64, 64);
    std::string mutexName = TestProduct() + "Mutex";
    // The second platform registers the same name and must get the same id, because only records
    // equal to notify are counted below.
    uint32_t notify = first->GetSingleInstance().RegisterWindowMessage("Notify" + TestProduct());
    // The first platform to create the name sees it as new.
    EXPECT_FALSE(first->GetSingleInstance().CreateMutex(mutexName).alreadyExisted);
    {
        auto second = MakeSdlPlatform();
        ASSERT_NE(second, nullptr);
        SingleInstance& instance = second->GetSingleInstance();
        // The second platform finds the name already taken and hands over by broadcasting.
        EXPECT_TRUE(instance.CreateMutex(mutexName).alreadyExisted);
        EXPECT_TRUE(instance.BroadcastMessage(instance.RegisterWindowMessage("Notify" + TestProduct())));
    }
    std::vector<WindowMessage> notified;
    WindowMessage record;
    while (windows.PeekMessage(record)) {
        if (record.message == notify)
            notified.push_back(record);
    }
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].hwnd, main);
    // The broadcast arrives at the first platform's only window with wParam 0.
    EXPECT_EQ(notified[0].wParam, 0u);
    // Destroying the first platform frees the mutex name, so a fresh platform sees it as new.
    first.reset();
    auto next = MakeSdlPlatform();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->GetSingleInstance().CreateMutex(mutexName).alreadyExisted);
}

} // namespace
