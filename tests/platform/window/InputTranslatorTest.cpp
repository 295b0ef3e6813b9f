/*
 * Checks that back-end input events become the window records Windows would queue, using the test
 * desktop. Each case injects a list of InputEvent values into the main window and compares what
 * Drain returns against the expected records, in order. Two parameterised suites share one test
 * body: one of single events, and one of modifier chords built by Chord, which presses the
 * modifiers, then the key and optional text, and releases them in reverse. Other tests drive the
 * translator alone with a hand-filled Context, or pump records through dispatch to see what
 * reaches the window procedure, which Sent lists in order.
 */
#include "platform/window/InputTranslator.h"

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace Platform;
using namespace WindowTestSupport;

namespace {

// One record the translation should give. wParam is always compared; lParam only when it is not
// negative.
struct ExpectedRecord {
    uint32_t message;
    uintptr_t wParam;
    int64_t lParam = -1; // -1: not checked
};

// A named input sequence and the full ordered list of records it must leave in the queue. The name
// also names the gtest instance.
struct TranslationCase {
    const char* name;
    std::vector<InputEvent> events;
    std::vector<ExpectedRecord> records; // WM_SETCURSOR, dispatched at once, is not among them
};

// Keystroke lParam values. Bits 0 to 15 hold the repeat count 1, bit 29 marks Alt held, bit 30 a
// key that was already down, and bit 31 a release. So kKeyUp sets bits 30 and 31, and the Alt
// forms add bit 29.
constexpr int64_t kKeyDown = 1;
constexpr int64_t kKeyUp = 1 | (1u << 30) | (1u << 31);
constexpr int64_t kAltDown = 1 | (1u << 29);
constexpr int64_t kAltUp = kKeyUp | (1u << 29);

// Ctrl with a letter gives the letter's code minus 64 even without text: 'C' (67) gives 3, and V,
// X and Z give 22, 24 and 26. Backspace, Enter, Tab and Escape give 8, 13, 9 and 27. With Alt
// held, key records become WM_SYSKEYDOWN/UP and the character becomes WM_SYSCHAR with bit 29 set.
// Alt+F4 gives no character, and F10 alone is a system key. Text loses its control characters, and
// a focus loss forgets a held Alt.
std::vector<TranslationCase> Cases()
{
    using K = InputEventKind;
    // lParam 0x0014000A packs y 20 in the high word and x 10 in the low word. The captured drag to
    // (-5, -7) keeps both as 16-bit words, 0xFFF9 and 0xFFFB. Wheel wParam carries 120 per notch
    // in its high word: 60 for half a notch, negated when flipped, 0x8001 for an infinite flipped
    // turn and 0 for NaN. A click count of 2 gives the double-click message, while 3 gives a plain
    // down. The restore reports the 1024 by 768 client as 0x03000400.
    return {
        {"LeftClickAt10_20", {Button(MouseButton::Left, true, 1, 10, 20)},
         {{WM_LBUTTONDOWN, MK_LBUTTON, 0x0014000A}}},
        {"ClicksTwoAndThree",
         {Button(MouseButton::Left, true, 1, 5, 5), Button(MouseButton::Left, false, 1, 5, 5),
          Button(MouseButton::Left, true, 2, 5, 5), Button(MouseButton::Left, false, 2, 5, 5),
          Button(MouseButton::Left, true, 3, 5, 5)},
         {{WM_LBUTTONDOWN, MK_LBUTTON},
          {WM_LBUTTONUP, 0},
          {WM_LBUTTONDBLCLK, MK_LBUTTON},
          {WM_LBUTTONUP, 0},
          {WM_LBUTTONDOWN, MK_LBUTTON}}},
        {"RightDoubleClick", {Button(MouseButton::Right, true, 2, 1, 1)}, {{WM_RBUTTONDBLCLK, MK_RBUTTON}}},
        {"MiddleDoubleClick", {Button(MouseButton::Middle, true, 2, 1, 1)}, {{WM_MBUTTONDBLCLK, MK_MBUTTON}}},
        {"OtherButtonsIgnored", {Button(MouseButton::Other, true, 1, 1, 1)}, {}},
        {"CapturedDragOutside",
         {Button(MouseButton::Left, true, 1, 3, 3), Motion(-5, -7)},
         {{WM_LBUTTONDOWN, MK_LBUTTON}, {WM_MOUSEMOVE, MK_LBUTTON, 0xFFF9FFFB}}},
        {"ShiftHeldDuringMove", {Key(VK_SHIFT, true), Motion(1, 2)},
         {{WM_KEYDOWN, VK_SHIFT}, {WM_MOUSEMOVE, MK_SHIFT, 0x00020001}}},
        {"WheelUpOne", {Wheel(1.0f)}, {{WM_MOUSEWHEEL, 120u << 16}}},
        {"WheelDownTwo", {Wheel(-2.0f)}, {{WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(-240)) << 16}}},
        {"FlippedWheel", {Wheel(1.0f, true)},
         {{WM_MOUSEWHEEL, static_cast<uintptr_t>(static_cast<uint16_t>(-120)) << 16}}},
        {"HalfNotch", {Wheel(0.5f)}, {{WM_MOUSEWHEEL, 60u << 16}}},
        {"InfiniteFlippedWheelIsTheLargestTurnDown", {Wheel(std::numeric_limits<float>::infinity(), true)},
         {{WM_MOUSEWHEEL, 0x8001u << 16}}},
        {"WheelThatIsNotANumberIsNoTurn", {Wheel(std::numeric_limits<float>::quiet_NaN())}, {{WM_MOUSEWHEEL, 0}}},
        {"ShiftA",
         {Key(VK_SHIFT, true), Key('A', true), Text("A")},
         {{WM_KEYDOWN, VK_SHIFT, kKeyDown}, {WM_KEYDOWN, 'A', kKeyDown}, {WM_CHAR, 'A'}}},
        {"CtrlC",
         {Key(VK_CONTROL, true), Key('C', true), Text("c")},
         {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'C'}, {WM_CHAR, 3}}},
        {"CtrlControlCharacters",
         {Key(VK_CONTROL, true), Key('V', true), Key('X', true), Key('Z', true)},
         {{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'V'}, {WM_CHAR, 22}, {WM_KEYDOWN, 'X'}, {WM_CHAR, 24},
          {WM_KEYDOWN, 'Z'}, {WM_CHAR, 26}}},
        {"Backspace", {Key(VK_BACK, true)}, {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}}},
        {"KeypadEnter", {Key(VK_RETURN, true)}, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"TabAndEscape", {Key(VK_TAB, true), Key(VK_ESCAPE, true)},
         {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, 9}, {WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}}},
        {"AltR",
         {Key(VK_MENU, true), Key('R', true), Text("r"), Key('R', false), Key(VK_MENU, false)},
         {{WM_SYSKEYDOWN, VK_MENU, kAltDown},
          {WM_SYSKEYDOWN, 'R', kAltDown},
          {WM_SYSCHAR, 'r', kAltDown},
          {WM_SYSKEYUP, 'R', kAltUp},
          {WM_SYSKEYUP, VK_MENU, kAltUp}}},
        {"AltEnter", {Key(VK_MENU, true), Key(VK_RETURN, true)},
         {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_RETURN}, {WM_SYSCHAR, 13}}},
        {"AltF4", {Key(VK_MENU, true), Key(VK_F4, true)}, {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_F4}}},
        {"F10", {Key(VK_F10, true), Key(VK_F10, false)},
         {{WM_SYSKEYDOWN, VK_F10, kKeyDown}, {WM_SYSKEYUP, VK_F10, kKeyUp}}},
        {"AutoRepeatSetsBit30", {Key('Q', true), Key('Q', true, true), Key('Q', false)},
         {{WM_KEYDOWN, 'Q', kKeyDown}, {WM_KEYDOWN, 'Q', kKeyDown | (1u << 30)}, {WM_KEYUP, 'Q', kKeyUp}}},
        {"TextEAcute", {Text("\xC3\xA9")}, {{WM_CHAR, 0xE9}}},
        {"TextOutsideTheBasicPlane", {Text("\xF0\x9F\x98\x80")}, {{WM_CHAR, 0xD83D}, {WM_CHAR, 0xDE00}}},
        {"TextControlCharactersDropped", {Text("a\rb")}, {{WM_CHAR, 'a'}, {WM_CHAR, 'b'}}},
        {"FocusLoss", {Window(K::FocusLost)}, {{WM_ACTIVATEAPP, 0}}},
        {"FocusLossForgetsAlt", {Key(VK_MENU, true), Window(K::FocusLost), Text("r")},
         {{WM_SYSKEYDOWN, VK_MENU}, {WM_ACTIVATEAPP, 0}, {WM_CHAR, 'r'}}},
        {"FocusGain", {Window(K::FocusGained)}, {{WM_ACTIVATEAPP, 1}}},
        {"Minimise", {Window(K::Minimized)}, {{WM_SIZE, SIZE_MINIMIZED}}},
        {"Restore", {Window(K::Minimized), Window(K::Restored)},
         {{WM_SIZE, SIZE_MINIMIZED}, {WM_SIZE, SIZE_RESTORED, 0x03000400}}},
        {"CloseButton", {Window(K::CloseRequested)}, {{WM_CLOSE, 0, 0}}},
        {"Quit", {Window(K::Quit)}, {{WM_CLOSE, 0, 0}}},
        {"DisplayChange", {Window(K::DisplayChanged)}, {{WM_DISPLAYCHANGE, 32}}},
        {"ExposeMakesPaintAtPumpTime", {Window(K::Exposed)}, {{WM_PAINT, 0}}},
    };
}

// Presses the modifiers in order, then the key; the text, if any, comes with
// the key as SDL sends it; then everything is released in reverse order.
std::vector<InputEvent> Chord(std::vector<InputEvent> modifiers, uint32_t key, const char* text)
{
    std::vector<InputEvent> events = modifiers;
    events.push_back(Key(key, true));
    if (text != nullptr)
        events.push_back(Text(text));
    events.push_back(Key(key, false));
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        // Each release is its press copied with only the kind changed, so whatever else the press
        // carried, such as an AltGr flag, goes up with it.
        InputEvent release = *it;
        release.kind = InputEventKind::KeyUp;
        events.push_back(release);
    }
    return events;
}

// Left Alt keeps Windows' system keys; AltGr, and Ctrl with Alt, which Windows
// reports for AltGr, are ordinary keys whose character is the layout's text.
std::vector<TranslationCase> Chords()
{
    const InputEvent alt = Key(VK_MENU, true);
    const InputEvent altGr = AltGr(true);
    const InputEvent ctrl = Key(VK_CONTROL, true);
    // The text SDL may send with these chords changes nothing: the key gave the character.
    const std::vector<ExpectedRecord> leftAltQ = {{WM_SYSKEYDOWN, VK_MENU, kAltDown},
                                            {WM_SYSKEYDOWN, 'Q', kAltDown},
                                            {WM_SYSCHAR, 'q', kAltDown},
                                            {WM_SYSKEYUP, 'Q', kAltUp},
                                            {WM_SYSKEYUP, VK_MENU, kAltUp}};
    // Ctrl+Q gives control character 17, which is 'Q' (81) minus 64, with ordinary key messages
    // and no bit 29.
    const std::vector<ExpectedRecord> ctrlQ = {{WM_KEYDOWN, VK_CONTROL, kKeyDown},
                                         {WM_KEYDOWN, 'Q', kKeyDown},
                                         {WM_CHAR, 17, kKeyDown},
                                         {WM_KEYUP, 'Q', kKeyUp},
                                         {WM_KEYUP, VK_CONTROL, kKeyUp}};
    // Under AltGr the key records stay ordinary without bit 29, and a character comes only from
    // the text, with lParam 1. AltGr+Enter makes 13 as a plain WM_CHAR, so no system key can
    // change the window mode. Ctrl with Alt, in either order, also types only the text but keeps
    // bit 29 from the Alt. An Alt pressed first stays a system key for its own down and up. A
    // release whose press was never seen, or was forgotten at a focus loss, gives nothing.
    return {
        {"LeftAlt", Chord({alt}, 'Q', nullptr),
         leftAltQ},
        {"LeftAltWithText", Chord({alt}, 'Q', "q"),
         leftAltQ},
        {"AltGr", Chord({altGr}, 'Q', nullptr),
         {{WM_KEYDOWN, VK_MENU, kKeyDown}, {WM_KEYDOWN, 'Q', kKeyDown}, {WM_KEYUP, 'Q', kKeyUp},
          {WM_KEYUP, VK_MENU, kKeyUp}}},
        {"AltGrWithText", Chord({altGr}, 'Q', "@"),
         {{WM_KEYDOWN, VK_MENU, kKeyDown},
          {WM_KEYDOWN, 'Q', kKeyDown},
          {WM_CHAR, '@', 1},
          {WM_KEYUP, 'Q', kKeyUp},
          {WM_KEYUP, VK_MENU, kKeyUp}}},
        {"AltGrEuro", Chord({altGr}, 'E', "\xE2\x82\xAC"),
         {{WM_KEYDOWN, VK_MENU}, {WM_KEYDOWN, 'E'}, {WM_CHAR, 0x20AC}, {WM_KEYUP, 'E'}, {WM_KEYUP, VK_MENU}}},
        {"AltGrShiftedOutOfTheBasicPlane", Chord({altGr, Key(VK_SHIFT, true)}, 'Q', "\xF0\x9F\x98\x80"),
         {{WM_KEYDOWN, VK_MENU}, {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 'Q'}, {WM_CHAR, 0xD83D}, {WM_CHAR, 0xDE00},
          {WM_KEYUP, 'Q'}, {WM_KEYUP, VK_SHIFT}, {WM_KEYUP, VK_MENU}}},
        {"AltGrEnterKeepsTheWindowMode", Chord({altGr}, VK_RETURN, nullptr),
         {{WM_KEYDOWN, VK_MENU}, {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}, {WM_KEYUP, VK_RETURN},
          {WM_KEYUP, VK_MENU}}},
        {"CtrlAlt", Chord({ctrl, alt}, 'Q', nullptr),
         {{WM_KEYDOWN, VK_CONTROL, kKeyDown},
          {WM_KEYDOWN, VK_MENU, kAltDown},
          {WM_KEYDOWN, 'Q', kAltDown},
          {WM_KEYUP, 'Q', kAltUp},
          {WM_KEYUP, VK_MENU, kAltUp},
          {WM_KEYUP, VK_CONTROL, kKeyUp}}},
        {"CtrlAltWithText", Chord({ctrl, alt}, 'Q', "@"),
         {{WM_KEYDOWN, VK_CONTROL, kKeyDown},
          {WM_KEYDOWN, VK_MENU, kAltDown},
          {WM_KEYDOWN, 'Q', kAltDown},
          {WM_CHAR, '@', 1},
          {WM_KEYUP, 'Q', kAltUp},
          {WM_KEYUP, VK_MENU, kAltUp},
          {WM_KEYUP, VK_CONTROL, kKeyUp}}},
        {"AltThenCtrlWithText", Chord({alt, ctrl}, 'Q', "@"),
         {{WM_SYSKEYDOWN, VK_MENU, kAltDown},
          {WM_KEYDOWN, VK_CONTROL, kAltDown},
          {WM_KEYDOWN, 'Q', kAltDown},
          {WM_CHAR, '@', 1},
          {WM_KEYUP, 'Q', kAltUp},
          {WM_KEYUP, VK_CONTROL, kAltUp},
          {WM_SYSKEYUP, VK_MENU, kAltUp}}},
        {"Ctrl", Chord({ctrl}, 'Q', nullptr),
         ctrlQ},
        {"CtrlWithText", Chord({ctrl}, 'Q', "q"),
         ctrlQ},
        // The right Alt went down as Alt; the back end knew AltGr only from the key's text.
        {"AltGrKnownOnlyAtTheKey",
         {alt, [] { InputEvent q = Key('Q', true); q.altGr = true; return q; }(), Text("@"), Key('Q', false),
          Key(VK_MENU, false)},
         {{WM_SYSKEYDOWN, VK_MENU, kAltDown},
          {WM_KEYDOWN, 'Q', kAltDown},
          {WM_CHAR, '@', 1},
          {WM_KEYUP, 'Q', kAltUp},
          {WM_SYSKEYUP, VK_MENU, kAltUp}}},
        {"AltGrReleasedThenLeftAlt", {altGr, AltGr(false), alt, Key('R', true), Text("r")},
         {{WM_KEYDOWN, VK_MENU}, {WM_KEYUP, VK_MENU}, {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'R'},
          {WM_SYSCHAR, 'r'}}},
        {"ReleaseWithoutPressIsDropped", {Key('Q', false), Key(VK_MENU, false)}, {}},
        {"ReleaseAfterFocusLossIsDropped", {Key('Q', true), Window(InputEventKind::FocusLost), Key('Q', false)},
         {{WM_KEYDOWN, 'Q'}, {WM_ACTIVATEAPP, 0}}},
    };
}

// gtest prints a parameter through this overload, so failures show the case name rather than the
// struct's bytes.
void PrintTo(const TranslationCase& c, std::ostream* out)
{
    *out << c.name;
}

// Parameterised over TranslationCase; both instantiations below run the same body.
class InputTranslation : public testing::TestWithParam<TranslationCase> {};

TEST_P(InputTranslation, GivesTheRecordsWindowsGives)
{
    // A fresh desktop for each case, so no held key or click count carries over from another case.
    Desktop desktop;
    desktop.CreateMain();
    for (const InputEvent& event : GetParam().events)
        desktop.Inject(event);
    std::vector<WindowMessage> records = desktop.Drain();
    const std::vector<ExpectedRecord>& expected = GetParam().records;
    // Sizes are checked first, so the loop never reads past either list; an extra or missing
    // record fails here.
    ASSERT_EQ(records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(records[i].hwnd, desktop.main);
        EXPECT_EQ(records[i].message, expected[i].message);
        EXPECT_EQ(records[i].wParam, expected[i].wParam);
        // Only the low 32 bits are compared, so 0xFFF9FFFB matches however the record's wider
        // value is extended.
        if (expected[i].lParam >= 0) {
            EXPECT_EQ(static_cast<uint32_t>(records[i].lParam), static_cast<uint32_t>(expected[i].lParam));
        }
    }
}

// Gives each instance its case's name. gtest needs these names unique within a suite and made only
// of letters, digits and underscores, as all the case names are.
std::string CaseName(const testing::TestParamInfo<TranslationCase>& test)
{
    return test.param.name;
}

// The Cases and Chords prefixes keep the two lists' instances apart.
INSTANTIATE_TEST_SUITE_P(Cases, InputTranslation, testing::ValuesIn(Cases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Chords, InputTranslation, testing::ValuesIn(Chords()), CaseName);

TEST(InputTranslator, MoveInsideTheClientAreaDispatchesSetCursorBeforeQueueingTheMove)
{
    Desktop desktop;
    desktop.CreateMain();
    // (1023, 767) is the last pixel of the 1024 by 768 client area. WM_SETCURSOR reaches the
    // window procedure at once, before the move is queued: HTCLIENT in the low word, the
    // triggering message in the high word.
    InputEvent inside = Motion(1023, 767);
    desktop.Inject(inside);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].message, WM_SETCURSOR);
    EXPECT_EQ(Sent()[0].lParam, MakeLParam(HTCLIENT, WM_MOUSEMOVE));

    // One past the right edge: no further WM_SETCURSOR is sent, yet both moves are queued.
    InputEvent outside = inside;
    outside.x = 1024;
    desktop.Inject(outside);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(desktop.Drain().size(), 2u);
}

// Windows tells a window that moved under a still pointer where the pointer
// now lies in it, so that hover and cursor follow; nothing when the pointer
// is outside the client area or over another window.
TEST(InputTranslator, AWindowMovedUnderAStillPointerHearsWhereThePointerNowLies)
{
    // cursor is in screen coordinates. x and y are the expected client position of the move, read
    // only when a WM_MOUSEMOVE is expected.
    struct MoveCase {
        const char* name;
        WinPoint cursor;
        bool pointerOver;
        std::vector<uint32_t> messages;
        int x, y;
    };
    // The client area's corner lands at (200, 150).
    const MoveCase cases[] = {
        {"inside", {260, 190}, true, {WM_MOVE, WM_SETCURSOR, WM_MOUSEMOVE}, 60, 40},
        {"corner", {200, 150}, true, {WM_MOVE, WM_SETCURSOR, WM_MOUSEMOVE}, 0, 0},
        {"left of it", {199, 190}, true, {WM_MOVE}, 0, 0},
        {"below it", {260, 150 + 768}, true, {WM_MOVE}, 0, 0},
        {"over another window", {260, 190}, false, {WM_MOVE}, 0, 0},
    };
    // (260, 190) minus the origin (200, 150) gives (60, 40). (199, 190) is one left of the client,
    // and y 918 is one past its 768 rows. For those, as for a pointer over another window, only
    // WM_MOVE is given.
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        InputTranslator translator;
        InputTranslator::Context context;
        context.clientWidth = 1024;
        context.clientHeight = 768;
        context.clientOrigin = {200, 150};
        context.cursor = c.cursor;
        context.pointerOver = c.pointerOver;
        std::vector<uint32_t> messages;
        for (const InputTranslator::Output& output : translator.Translate(Window(InputEventKind::Moved), context)) {
            messages.push_back(output.record.message);
            // Only WM_SETCURSOR is dispatched at once; WM_MOVE and WM_MOUSEMOVE are queued.
            EXPECT_EQ(output.dispatchNow, output.record.message == WM_SETCURSOR);
            if (output.record.message == WM_MOUSEMOVE) {
                EXPECT_EQ(output.record.lParam, MakeLParam(c.x, c.y));
            }
        }
        EXPECT_EQ(messages, c.messages);
    }
}

// The move made for a window that moved goes to where the pointer is: the
// back end asks, because while a window manager drags the window it holds
// the pointer, which moves with the window and reports no motion. Where the
// back end cannot ask, the last position it reported stands.
TEST(InputTranslator, AWindowMovedUnderThePointerQueuesAMoveWhereThePointerIs)
{
    // pointer is empty when the back end could not ask. x and y are the expected client position
    // of the queued move.
    struct MovedCase {
        const char* name;
        std::optional<WinPoint> pointer; // what the back end found, in screen coordinates
        std::vector<uint32_t> messages;
        int x, y;
    };
    // The client area's corner goes from (103, 76) to (103, 66); the pointer
    // was last reported at the client point (10, 20), the screen point (113, 96).
    const MovedCase cases[] = {
        {"resting pointer, not asked", std::nullopt, {WM_MOVE, WM_MOUSEMOVE}, 10, 30},
        {"resting pointer, asked", WinPoint{113, 96}, {WM_MOVE, WM_MOUSEMOVE}, 10, 30},
        {"pointer dragged with the window", WinPoint{113, 86}, {WM_MOVE, WM_MOUSEMOVE}, 10, 20},
        {"pointer on the caption", WinPoint{113, 60}, {WM_MOVE}, 0, 0},
    };
    // The outer corner goes to (100, 40), and the 3 by 26 frame puts the client at (103, 66). Not
    // asked, or asked and unmoved, the pointer stays at screen (113, 96), which is client (10,
    // 30). Dragged to (113, 86), it is client (10, 20). At (113, 60) it lies above the client, on
    // the caption, so no move is queued.
    for (const MovedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop desktop;
        desktop.CreateMain();
        // The last reported pointer: client (10, 20), which is screen (113, 96) while the client's
        // corner is at (103, 76).
        desktop.Inject(Motion(10, 20));
        desktop.Drain();
        InputEvent moved = Window(InputEventKind::Moved);
        moved.window = desktop.main;
        moved.x = 100;
        moved.y = 40;
        moved.pointer = c.pointer;
        desktop.Inject(moved);
        std::vector<WindowMessage> records = desktop.Drain();
        std::vector<uint32_t> messages;
        for (const WindowMessage& record : records)
            messages.push_back(record.message);
        ASSERT_EQ(messages, c.messages);
        // records[1] is the move, present only in the cases that expect one.
        if (records.size() > 1) {
            EXPECT_EQ(records[1].lParam, MakeLParam(c.x, c.y));
        }
        // The pointer the back end found is where the system says it is.
        WinPoint cursor;
        ASSERT_TRUE(desktop.windows.GetCursorPos(cursor));
        EXPECT_EQ(cursor, c.pointer.value_or(WinPoint{113, 96}));
    }
}

TEST(InputTranslator, WheelCarriesTheCursorScreenPosition)
{
    Desktop desktop;
    desktop.CreateMain();
    desktop.Inject(Motion(10, 20));
    // WM_MOUSEWHEEL carries screen coordinates in lParam, unlike moves: the client point (10, 20)
    // becomes (113, 96).
    desktop.Inject(Wheel(1.0f));
    std::vector<WindowMessage> records = desktop.Drain();
    ASSERT_EQ(records.size(), 2u);
    // The window's outer corner is (100, 50) and its frame 3 wide and 26 high on top.
    EXPECT_EQ(LowWordSigned(records[1].lParam), 100 + 3 + 10);
    EXPECT_EQ(HighWordSigned(records[1].lParam), 50 + 26 + 20);
}

// The InvisWindow class gives no double-click messages, so a click counted 2 arrives as
// WM_LBUTTONDOWN. The event is injected straight into the window system with its window named.
TEST(InputTranslator, WindowWithoutDoubleClickClassGetsPlainDowns)
{
    Desktop desktop;
    WindowHandle invisible = desktop.windows.CreateWindow("InvisWindow", L"", 0, 0, 0, 0, 10, 10);
    InputEvent click = Button(MouseButton::Left, true, 2, 0, 0);
    click.window = invisible;
    desktop.windows.Inject(click);
    std::vector<WindowMessage> records = desktop.Drain();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, WM_LBUTTONDOWN);
}

TEST(InputTranslator, AltF4ThroughDefaultProcessingEndsInCloseAndDestroy)
{
    Desktop desktop;
    desktop.CreateMain();
    desktop.Inject(Key(VK_MENU, true));
    desktop.Inject(Key(VK_F4, true));
    WindowMessage record;
    std::vector<uint32_t> dispatched;
    // Pumps as a message loop does. Records queued during dispatch are picked up too, so the
    // WM_CLOSE that default processing makes from Alt+F4 is dispatched in turn. Its own processing
    // then destroys the window and sends WM_DESTROY.
    while (desktop.windows.PeekMessage(record)) {
        dispatched.push_back(record.message);
        desktop.windows.DispatchMessage(record);
    }
    EXPECT_EQ(dispatched, (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_CLOSE}));
    EXPECT_EQ(Sent().back().message, WM_DESTROY);
    EXPECT_FALSE(desktop.windows.IsWindow(desktop.main));
}

// What the window procedure of an edit field receives, pumped as the game
// pumps: the AltGr character as WM_CHAR, and nothing a system key would start,
// so AltGr+F4 does not close the window as Alt+F4 does.
TEST(InputTranslator, AltGrTextReachesTheWindowProcedureAsACharacter)
{
    // The AltGr press, the '@' chord, then F4 while AltGr is still held, and the AltGr release
    // last.
    Desktop desktop;
    desktop.CreateMain();
    for (const InputEvent& event : {AltGr(true), Key('Q', true), Text("@"), Key('Q', false), Key(VK_F4, true),
                                    Key(VK_F4, false), AltGr(false)})
        desktop.Inject(event);
    WindowMessage record;
    while (desktop.windows.PeekMessage(record))
        desktop.windows.DispatchMessage(record);
    std::vector<uint32_t> messages;
    std::vector<uintptr_t> characters;
    // Sent lists what reached the window procedure, in order; only WM_CHAR's wParam is kept as a
    // character.
    for (const WindowMessage& sent : Sent()) {
        messages.push_back(sent.message);
        if (sent.message == WM_CHAR)
            characters.push_back(sent.wParam);
    }
    // F4 under AltGr gives plain WM_KEYDOWN and WM_KEYUP and no WM_CLOSE, so the window is still
    // there.
    EXPECT_EQ(messages, (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_KEYUP,
                                               WM_KEYUP}));
    EXPECT_EQ(characters, (std::vector<uintptr_t>{'@'}));
    EXPECT_TRUE(desktop.windows.IsWindow(desktop.main));
}

} // namespace
