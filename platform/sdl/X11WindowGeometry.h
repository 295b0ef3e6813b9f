// What the X server itself knows of an SDL window, for what SDL cannot tell:
// SDL reports the size it asked for, and without a window manager a request
// for desktop full screen changes nothing on the server while SDL takes the
// screen's size. The window service reads the window's real place back,
// asks whether a window manager that puts windows in full screen runs, and
// places the window itself when none does. Off X11 every answer is empty.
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
};

} // namespace Platform
