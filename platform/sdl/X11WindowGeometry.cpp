#include "platform/sdl/X11WindowGeometry.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace Platform {

static_assert(X11WindowGeometry::kAtomType == XA_ATOM && X11WindowGeometry::kWindowType == XA_WINDOW);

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

// A property of owner, at most length items of type, as the server has it;
// an empty reply when it cannot be read.
class Property {
public:
    Property(Display* display, Window owner, Atom property, long length, Atom type)
    {
        int format = 0;
        Atom actual = 0;
        unsigned long count = 0, after = 0;
        if (XGetWindowProperty(display, owner, property, 0, length, False, type, &actual, &format, &count, &after,
                               &mData) == Success)
            mReply = {actual, format, count, mData};
    }
    ~Property()
    {
        if (mData != nullptr)
            XFree(mData);
    }
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    const X11WindowGeometry::PropertyReply& Reply() const { return mReply; }

private:
    unsigned char* mData = nullptr;
    X11WindowGeometry::PropertyReply mReply;
};

// The 32-bit item at index of a reply, which Xlib keeps in a long.
unsigned long Item32(const X11WindowGeometry::PropertyReply& reply, unsigned long index)
{
    unsigned long item = 0;
    std::memcpy(&item, reply.data + index * sizeof item, sizeof item);
    return item;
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
    const Window manager = NamedWindow(Property(display, root, check, 1, XA_WINDOW).Reply());
    const bool running =
        manager != 0 && NamedWindow(Property(display, manager, check, 1, XA_WINDOW).Reply()) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!running)
        return false;
    const Property supported(display, root, XInternAtom(display, "_NET_SUPPORTED", False), 4096, XA_ATOM);
    return ListsAtom(supported.Reply(), XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

unsigned long X11WindowGeometry::NamedWindow(const PropertyReply& reply)
{
    if (reply.type != kWindowType || reply.format != 32 || reply.count != 1 || reply.data == nullptr)
        return 0;
    return Item32(reply, 0);
}

bool X11WindowGeometry::ListsAtom(const PropertyReply& reply, unsigned long atom)
{
    if (reply.type != kAtomType || reply.format != 32 || reply.data == nullptr)
        return false;
    for (unsigned long i = 0; i < reply.count; ++i) {
        if (Item32(reply, i) == atom)
            return true;
    }
    return false;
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

std::optional<bool> X11WindowGeometry::HasInputFocus(SDL_Window* window)
{
    const std::optional<X11Handles> x = HandlesOf(window);
    if (!x)
        return std::nullopt;
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(x->display, &focus, &revertTo);
    return focus == x->window;
}

std::optional<WinPoint> X11WindowGeometry::PointerOnScreen(SDL_Window* window)
{
    const std::optional<X11Handles> x = HandlesOf(window);
    if (!x)
        return std::nullopt;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(x->display, DefaultRootWindow(x->display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                      &buttons) == 0)
        return std::nullopt; // on another screen
    return WinPoint{rootX, rootY};
}

bool X11WindowGeometry::ShowWithoutFocus(SDL_Window* window)
{
    const std::optional<X11Handles> x = HandlesOf(window);
    if (!x)
        return false;
    const Atom userTime = XInternAtom(x->display, "_NET_WM_USER_TIME", False);
    const long never = 0;
    XChangeProperty(x->display, x->window, userTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&never), 1);
    XFlush(x->display);
    return true;
}

} // namespace Platform
