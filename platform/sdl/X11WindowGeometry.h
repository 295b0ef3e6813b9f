// What the X server itself knows of an SDL window, for what SDL cannot tell:
// SDL reports the size it asked for, and without a window manager a request
// for desktop full screen changes nothing on the server while SDL takes the
// screen's size. The window service reads the window's real place back,
// asks whether a window manager that puts windows in full screen runs, and
// places the window itself when none does; it also asks where the focus and
// the pointer are. Off X11 every answer is empty.
// What another client put in a property is read by two small readers that
// need no server, so that they can be tried on any reply.
#pragma once

#include "platform/window/WindowTypes.h"

#include <optional>

struct SDL_Window;

namespace Platform {

class X11WindowGeometry {
public:
    // The window's client area on the screen, as the server has it.
    static std::optional<WinRect> RealClientRect(SDL_Window* window);
    // A window manager runs and announces full screen (the EWMH way SDL asks for it).
    static bool ManagerDoesFullScreen(SDL_Window* window);
    // Moves and sizes the window at once and raises it; false off X11.
    static bool Place(SDL_Window* window, const WinRect& rect);
    // Whether the server has the keyboard focus on the window now, whatever
    // SDL has read of it so far.
    static std::optional<bool> HasInputFocus(SDL_Window* window);
    // Where the pointer lies on the screen, which the server tells also while
    // a window manager holds the pointer and SDL hears no motion.
    static std::optional<WinPoint> PointerOnScreen(SDL_Window* window);
    // Asks the window manager not to hand the window the focus when it is
    // next shown (a last user action at time 0); false off X11.
    static bool ShowWithoutFocus(SDL_Window* window);

    // A property as XGetWindowProperty hands it over: count items of format
    // bits (8, 16 or 32; Xlib keeps each 32-bit item in a long) of the type
    // atom, whatever the client that set it put there.
    // The protocol's predefined atoms of the types read (XA_ATOM, XA_WINDOW).
    static constexpr unsigned long kAtomType = 4;
    static constexpr unsigned long kWindowType = 33;
    struct PropertyReply {
        unsigned long type = 0;
        int format = 0;
        unsigned long count = 0;
        const unsigned char* data = nullptr;
    };
    // The one window a WINDOW property names, or 0.
    static unsigned long NamedWindow(const PropertyReply& reply);
    // Whether an ATOM property lists the atom.
    static bool ListsAtom(const PropertyReply& reply, unsigned long atom);
};

} // namespace Platform
