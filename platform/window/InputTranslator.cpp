/*
 * Turns each InputEvent into the Windows message records one window should get, and keeps
 * modifier, key and mouse-button state between calls so that later records carry the right MK_
 * bits, system-key choice and lParam flags. Translate branches on the event kind; key and text
 * events go to TranslateKey and TranslateText, which share the Alt, Ctrl and AltGr state. A
 * key-down yields its key record plus any character TranslateMessage would make, while text events
 * yield WM_CHAR only when no character came from the key. Records are returned, not queued;
 * dispatchNow marks the WM_SETCURSOR the caller must send at once.
 */
#include "platform/window/InputTranslator.h"

#include "platform/codepage/CodePages.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// Windows' key lParam flags: bit 29 is the context code (Alt held), bit 30 the previous key state,
// bit 31 the transition state (set on release).
constexpr uint32_t kAltHeldBit = 1u << 29;
constexpr uint32_t kPreviousDownBit = 1u << 30;
constexpr uint32_t kReleaseBit = 1u << 31;

// Only window, message and parameters are filled; the time and pointer position of a record are
// stamped by whoever queues it.
InputTranslator::Output Record(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                               bool dispatchNow = false)
{
    InputTranslator::Output out;
    out.record.hwnd = window;
    out.record.message = message;
    out.record.wParam = wParam;
    out.record.lParam = lParam;
    out.dispatchNow = dispatchNow;
    return out;
}

bool IsLetter(uint32_t vk) { return vk >= 'A' && vk <= 'Z'; }
bool IsDigit(uint32_t vk) { return vk >= '0' && vk <= '9'; }

// The unshifted US-layout character of a key that types one, 0 for the others.
uint32_t UnshiftedCharacter(uint32_t vk)
{
    // Letter codes are the upper-case ASCII letters, so 'A' (0x41) gives 'a' (0x61); digit codes
    // and space are their own characters.
    if (IsLetter(vk))
        return vk + ('a' - 'A');
    if (IsDigit(vk) || vk == VK_SPACE)
        return vk;
    // The number-pad digits map by offset: VK_NUMPAD5 gives '5'.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_1: return ';';
    case VK_OEM_PLUS: return '=';
    case VK_OEM_COMMA: return ',';
    case VK_OEM_MINUS: return '-';
    case VK_OEM_PERIOD: return '.';
    case VK_OEM_2: return '/';
    case VK_OEM_3: return '`';
    case VK_OEM_4: return '[';
    case VK_OEM_5: return '\\';
    case VK_OEM_6: return ']';
    case VK_OEM_7: return '\'';
    default: return 0;
    }
}

} // namespace

void InputTranslator::ClearHeldState()
{
    mShift = mControl = mAlt = mAltGr = mAltGrChord = false;
    mKeysDown.reset();
    mKeysDownWithAltGr.reset();
    mLeft = mRight = mMiddle = false;
}

// Built from the tracked state, not from the event, so a button's bit appears in every mouse
// record while it is held; there is no MK_ bit for Alt.
uintptr_t InputTranslator::MouseKeyBits() const
{
    uintptr_t bits = 0;
    if (mLeft)
        bits |= MK_LBUTTON;
    if (mRight)
        bits |= MK_RBUTTON;
    if (mShift)
        bits |= MK_SHIFT;
    if (mControl)
        bits |= MK_CONTROL;
    if (mMiddle)
        bits |= MK_MBUTTON;
    return bits;
}

// Half-open on the right and bottom: with a client width of 640, x 639 is inside and x 640 is not;
// negative points seen during capture are outside.
bool InputTranslator::InClientArea(int32_t x, int32_t y, const Context& context)
{
    return x >= 0 && y >= 0 && x < context.clientWidth && y < context.clientHeight;
}

void InputTranslator::AppendMotion(int32_t x, int32_t y, const Context& context, std::vector<Output>& out) const
{
    WindowHandle window = context.window;
    // wParam is the window under the pointer and lParam packs HTCLIENT in the low word and the
    // triggering message in the high word.
    if (InClientArea(x, y, context)) {
        out.push_back(Record(window, WM_SETCURSOR, reinterpret_cast<uintptr_t>(window),
                             MakeLParam(HTCLIENT, WM_MOUSEMOVE), true));
    }
    out.push_back(Record(window, WM_MOUSEMOVE, MouseKeyBits(), MakeLParam(x, y)));
}

std::vector<InputTranslator::Output> InputTranslator::Translate(const InputEvent& event, const Context& context)
{
    std::vector<Output> out;
    WindowHandle window = context.window;
    switch (event.kind) {
    case InputEventKind::MouseMotion:
        AppendMotion(event.x, event.y, context, out);
        break;
    case InputEventKind::MouseButtonDown:
    case InputEventKind::MouseButtonUp: {
        bool down = event.kind == InputEventKind::MouseButtonDown;
        // Windows reports the second click of a pair as a double click and the third as a new single one.
        bool doubleClick = context.doubleClicks && down && event.clicks > 0 && event.clicks % 2 == 0;
        // Stays 0 only on the Other path, which returns before anything is pushed. With double
        // clicks on, a click count of 2 or 4 gives a double click and 1 or 3 a plain down.
        uint32_t message = 0;
        switch (event.button) {
        case MouseButton::Left:
            // The state changes before MouseKeyBits is read, so a left-button down carries
            // MK_LBUTTON and its release no longer does.
            mLeft = down;
            message = !down ? WM_LBUTTONUP : doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
            break;
        case MouseButton::Right:
            mRight = down;
            message = !down ? WM_RBUTTONUP : doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
            break;
        case MouseButton::Middle:
            mMiddle = down;
            message = !down ? WM_MBUTTONUP : doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
            break;
        case MouseButton::Other:
            // Extra buttons yield no record and leave the held state untouched.
            return out;
        }
        out.push_back(Record(window, message, MouseKeyBits(), MakeLParam(event.x, event.y)));
        break;
    }
    case InputEventKind::MouseWheel: {
        // Clamped before rounding: a driver's infinity or not-a-number has no long to round to.
        double units = static_cast<double>(event.wheelY) * 120.0;
        // One notch of 1.0 gives 120 and -0.5 gives -60; NaN becomes 0 and an infinity clamps to
        // 32767 or -32768 before lround.
        long delta = std::isnan(units) ? 0 : std::lround(std::clamp(units, -32768.0, 32767.0));
        if (event.flipped)
            delta = -delta;
        // Clamped again because negating -32768 gives 32768, which would not fit the signed 16-bit
        // high word.
        delta = std::clamp(delta, -32768L, 32767L);
        // The delta goes in the high word as a 16-bit two's-complement value, so -120 becomes
        // 0xFF88; the low word holds the MK_ bits.
        uintptr_t wParam = (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) | MouseKeyBits();
        // Wheel records carry the cursor in screen coordinates, not client coordinates.
        out.push_back(Record(window, WM_MOUSEWHEEL, wParam, MakeLParam(context.cursor.x, context.cursor.y)));
        break;
    }
    case InputEventKind::KeyDown:
    case InputEventKind::KeyUp:
        TranslateKey(event, window, out);
        break;
    case InputEventKind::Text:
        TranslateText(event, window, out);
        break;
    case InputEventKind::FocusGained:
        out.push_back(Record(window, WM_ACTIVATEAPP, 1, 0));
        break;
    case InputEventKind::FocusLost:
        // Cleared first, so releases of keys held before the focus went are dropped later by
        // TranslateKey.
        ClearHeldState();
        out.push_back(Record(window, WM_ACTIVATEAPP, 0, 0));
        break;
    case InputEventKind::Minimized:
        out.push_back(Record(window, WM_SIZE, SIZE_MINIMIZED, 0));
        break;
    case InputEventKind::Maximized:
        out.push_back(Record(window, WM_SIZE, SIZE_MAXIMIZED, MakeLParam(context.clientWidth, context.clientHeight)));
        break;
    case InputEventKind::Restored:
        out.push_back(Record(window, WM_SIZE, SIZE_RESTORED, MakeLParam(context.clientWidth, context.clientHeight)));
        break;
    case InputEventKind::Moved: {
        // WM_MOVE reports the client area's origin on the screen, not the outer corner given by
        // the event.
        out.push_back(Record(window, WM_MOVE, 0, MakeLParam(context.clientOrigin.x, context.clientOrigin.y)));
        // As Windows does, a window that moved under a still pointer hears
        // where the pointer now lies in it: hover and cursor follow.
        const int32_t x = context.cursor.x - context.clientOrigin.x;
        const int32_t y = context.cursor.y - context.clientOrigin.y;
        // Example: cursor (500, 400) and client origin (100, 100) give the client point (400,
        // 300). No motion when the pointer lies outside the client area or may be over another
        // window.
        if (context.pointerOver && InClientArea(x, y, context))
            AppendMotion(x, y, context, out);
        break;
    }
    case InputEventKind::DisplayChanged:
        // wParam is the bits per pixel, always 32 here; lParam packs the event's width and height.
        out.push_back(Record(window, WM_DISPLAYCHANGE, 32, MakeLParam(event.x, event.y)));
        break;
    case InputEventKind::CloseRequested:
    case InputEventKind::Quit:
        // A close button and a request to end the process both reach the program as WM_CLOSE.
        out.push_back(Record(window, WM_CLOSE, 0, 0));
        break;
    case InputEventKind::Exposed:
        break; // paint records are made at pump time
    }
    return out;
}

void InputTranslator::TranslateKey(const InputEvent& event, WindowHandle window, std::vector<Output>& out)
{
    uint32_t vk = event.virtualKey;
    // Keys without a code, or with one above 255, are dropped; this also keeps the index inside
    // the 256-bit sets.
    if (vk == 0 || vk > 0xFF)
        return;
    bool down = event.kind == InputEventKind::KeyDown;
    // The values before this event let a release report the modifiers as they were while the key
    // was down: releasing Alt itself still comes as WM_SYSKEYUP with bit 29 set.
    bool altBefore = mAlt;
    bool altGrBefore = mAltGr;
    bool controlBefore = mControl;
    // Modifier flags change before the check below, so a modifier released after being pressed
    // elsewhere still clears its flag.
    if (vk == VK_SHIFT)
        mShift = down;
    else if (vk == VK_CONTROL)
        mControl = down;
    else if (vk == VK_MENU && event.altGr)
        mAltGr = down;
    else if (vk == VK_MENU)
        mAlt = down;

    // A key pressed before the window had focus is released there, not here.
    if (!down && !mKeysDown[vk])
        return;
    bool altHeld = down ? mAlt : altBefore;
    bool control = down ? mControl : controlBefore;
    // A release counts as AltGr if AltGr is held, was held just before, or was held when this key
    // went down, so a key pressed with AltGr stays an ordinary key even if AltGr is let go first.
    bool altGr = event.altGr || (down ? mAltGr : altGrBefore || mKeysDownWithAltGr[vk]);
    mKeysDown[vk] = down;
    mKeysDownWithAltGr[vk] = down && altGr;
    if (down)
        mAltGrChord = altGr;

    // Alt without Ctrl or AltGr makes a system key; F10 is a system key with or without modifiers.
    bool system = (altHeld && !control && !altGr) || vk == VK_F10;
    // Repeat count 1 in the low word; the scan-code bits stay zero. Example: Alt+X gives
    // WM_SYSKEYDOWN with 0x20000001 and its release WM_SYSKEYUP with 0xE0000001.
    uint32_t lParam = 1;
    if (altHeld)
        lParam |= kAltHeldBit;
    if (!down || event.repeat)
        lParam |= kPreviousDownBit;
    if (!down)
        lParam |= kReleaseBit;
    uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    out.push_back(Record(window, message, vk, static_cast<intptr_t>(lParam)));
    if (!down)
        return;

    // The characters TranslateMessage makes right after the key record. The
    // layout's AltGr characters are not known here; they come as text.
    if (altHeld && !control && !altGr) {
        // Alt+Enter types 13; Shift only changes letters, so Alt+Shift+A types 'A' while
        // Alt+Shift+1 still types '1'.
        uint32_t character = vk == VK_RETURN ? 13u : UnshiftedCharacter(vk);
        if (character != 0 && mShift && IsLetter(vk))
            character = vk;
        if (character != 0)
            out.push_back(Record(window, WM_SYSCHAR, character, static_cast<intptr_t>(lParam)));
        return;
    }
    uint32_t controlCharacter = 0;
    // Ctrl with a letter gives its control code: Ctrl+A gives 1 and Ctrl+Z 26.
    if (control && !altHeld && !altGr && IsLetter(vk))
        controlCharacter = vk - 'A' + 1;
    else if (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)
        controlCharacter = vk;
    if (controlCharacter != 0)
        out.push_back(Record(window, WM_CHAR, controlCharacter, static_cast<intptr_t>(lParam)));
}

void InputTranslator::TranslateText(const InputEvent& event, WindowHandle window, std::vector<Output>& out)
{
    // Alt alone and Ctrl alone already gave their character (or none) from the
    // key itself; AltGr and Ctrl with Alt type what the layout gives them.
    bool altGr = mAltGr || mAltGrChord || event.altGr;
    // Returns when exactly one of Alt and Ctrl is held without AltGr; plain typing (neither) and
    // Ctrl+Alt (both) pass.
    if (!altGr && mAlt != mControl)
        return;
    std::wstring units = MultiByteToWideChar(CP_UTF8, event.text);
    for (wchar_t unit : units) {
        // The mask keeps each value in the 16 bits of a UTF-16 unit even where wchar_t is wider; a
        // character outside the basic plane comes as two surrogate units, each its own WM_CHAR.
        uint32_t value = static_cast<uint32_t>(unit) & 0xFFFFu;
        if (value < 0x20 || value == 0x7F)
            continue; // control characters come from their keys
        // lParam is a repeat count of 1 with no other flags.
        out.push_back(Record(window, WM_CHAR, value, 1));
    }
}

} // namespace Platform
