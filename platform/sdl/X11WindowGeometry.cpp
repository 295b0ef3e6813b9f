#include "platform/sdl/X11WindowGeometry.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

namespace Platform {
namespace {

struct X11Handles {
    Display* display = nullptr;
    Window window = 0;
};

std::optional<X11Handles> HandlesOf(SDL_Window* window)
{
    if (window == nullptr)
        return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    return X11Handles{info.info.x11.display, info.info.x11.window};
}

// A window named by a property may be gone by the time it is asked about:
// its errors are swallowed instead of ending the process.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The one window a property of `owner` names, or 0.
Window WindowProperty(Display* display, Window owner, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data != nullptr)
        named = static_cast<Window>(reinterpret_cast<unsigned long*>(data)[0]);
    if (data != nullptr)
        XFree(data);
    return named;
}

bool AtomListed(Display* display, Window owner, Atom property, Atom wanted)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool listed = false;
    if (XGetWindowProperty(display, owner, property, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_ATOM && format == 32 && data != nullptr) {
        const auto* atoms = reinterpret_cast<unsigned long*>(data);
        listed = std::find(atoms, atoms + count, wanted) != atoms + count;
    }
    if (data != nullptr)
        XFree(data);
    return listed;
}

} // namespace

std::optional<WinRect> X11WindowGeometry::RealClientRect(SDL_Window* window)
{
    const std::optional<X11Handles> x = HandlesOf(window);
    if (!x)
        return std::nullopt;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x->display, x->window, &attributes) == 0)
        return std::nullopt;
    // A reparenting window manager puts the window inside its frame: the
    // place on the screen is the root's view of the window's origin.
    int left = 0, top = 0;
    Window child = 0;
    if (XTranslateCoordinates(x->display, x->window, attributes.root, 0, 0, &left, &top, &child) == 0)
        return std::nullopt;
    return WinRect{left, top, left + attributes.width, top + attributes.height};
}

bool X11WindowGeometry::ManagerDoesFullScreen(SDL_Window* window)
{
    const std::optional<X11Handles> x = HandlesOf(window);
    if (!x)
        return false;
    Display* display = x->display;
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(IgnoreError);
    // A manager names a window of its own that names itself; one that ended
    // leaves the root's property naming a window that is gone.
    const Window manager = WindowProperty(display, root, check);
    const bool running = manager != 0 && WindowProperty(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running && AtomListed(display, root, XInternAtom(display, "_NET_SUPPORTED", False),
                                 XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

bool X11WindowGeometry::Place(SDL_Window* window, const WinRect& rect)
{
    const std::optional<X11Handles> x = HandlesOf(window);
    if (!x || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    XMoveResizeWindow(x->display, x->window, rect.left, rect.top, static_cast<unsigned int>(rect.Width()),
                      static_cast<unsigned int>(rect.Height()));
    XRaiseWindow(x->display, x->window);
    XSync(x->display, False);
    return true;
}

} // namespace Platform
