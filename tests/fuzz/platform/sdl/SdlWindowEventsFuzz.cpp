// SDL's events as the window service turns them into message records: what
// the X server (or another of SDL's video back ends) reports, through SDL,
// with any window id, button, click count, wheel amount, key and scan code,
// modifiers, text of up to 31 bytes, window event and event data, and
// pointer positions as far out as a back end reports them. The events go
// into SDL's own queue on the dummy driver and come out through the
// service's pump, each record dispatched to a window procedure that does
// what the default one does (a close request destroys the window); a window
// in desktop full screen maps the pointer through its scaling. Every record
// must name a live window of ours or none. Each input makes its windows and
// ends with them gone, SDL's queue empty and no key held.
#include "platform/Platform.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlTestSupport.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/window/WindowMessages.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using namespace Platform;

constexpr size_t kMaxEvents = 512;
// Pointer positions reach this far each way: further than any back end
// reports (X11 gives 16 bits, Wayland 24).
constexpr int32_t kFarthest = 1 << 24;

intptr_t DefaultProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return GetPlatform().GetWindows().DefWindowProc(window, message, wParam, lParam);
}

SdlWindowSystem& Desktop()
{
    // Made once and kept: SDL starts once per process.
    static SdlWindowSystem* windows = [] {
        SdlTestSupport::UseDummyDrivers();
        setenv("SDL_RENDER_DRIVER", "software", 1);
        // Nothing of the run goes to the caller's data or settings folders.
        const std::string scratch = FuzzScratchFolder::Path().string();
        setenv("XDG_DATA_HOME", scratch.c_str(), 1);
        setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
        auto platform = kSdlBootstrap.create({"Hollowmere", "MoorglenFuzz" + std::to_string(getpid()), {}});
        if (platform == nullptr)
            std::abort();
        auto* made = dynamic_cast<SdlWindowSystem*>(&platform->GetWindows());
        if (made == nullptr)
            std::abort();
        InstallPlatform(std::move(platform));
        made->RegisterWindowClass({"MainWindow", CS_DBLCLKS, &DefaultProc, 0});
        return made;
    }();
    return *windows;
}

int32_t Int32(FuzzBytes& bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | bytes.Byte();
    return static_cast<int32_t>(value);
}

int32_t Position(FuzzBytes& bytes)
{
    return bytes.Bool() ? Int32(bytes) % kFarthest : bytes.Range(-64, 1100);
}

// A window id: one of ours (the first two), none, or any.
uint32_t WindowId(FuzzBytes& bytes, SdlWindowSystem& windows, WindowHandle main, WindowHandle second)
{
    switch (bytes.Byte() % 5) {
    case 0:
    case 1: return SDL_GetWindowID(windows.NativeWindow(main));
    case 2: return SDL_GetWindowID(windows.NativeWindow(second));
    case 3: return 0;
    default: return static_cast<uint32_t>(Int32(bytes));
    }
}

SDL_Event MakeEvent(FuzzBytes& bytes, SdlWindowSystem& windows, WindowHandle main, WindowHandle second)
{
    static constexpr uint32_t kTypes[] = {
        SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_KEYDOWN,
        SDL_KEYUP,       SDL_TEXTINPUT,       SDL_WINDOWEVENT,   SDL_DISPLAYEVENT, SDL_QUIT,
    };
    SDL_Event event{};
    const uint8_t kind = bytes.Byte();
    event.type = kind < 200 ? kTypes[kind % (sizeof kTypes / sizeof kTypes[0])] : SDL_USEREVENT + kind;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        event.motion.windowID = WindowId(bytes, windows, main, second);
        event.motion.x = Position(bytes);
        event.motion.y = Position(bytes);
        event.motion.state = bytes.Byte();
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        event.button.windowID = WindowId(bytes, windows, main, second);
        event.button.button = bytes.Byte() % 8;
        event.button.state = event.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = bytes.Byte();
        event.button.x = Position(bytes);
        event.button.y = Position(bytes);
        break;
    case SDL_MOUSEWHEEL:
        event.wheel.windowID = WindowId(bytes, windows, main, second);
        event.wheel.y = bytes.Range(-300, 300);
        event.wheel.preciseY = bytes.Float(-300, 300);
        event.wheel.direction = bytes.Bool() ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.key.windowID = WindowId(bytes, windows, main, second);
        event.key.state = event.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = bytes.Byte() & 1;
        // Any scan code SDL knows, and mostly the key the layout gives it,
        // now and then any key code.
        event.key.keysym.scancode = static_cast<SDL_Scancode>(bytes.Range(0, SDL_NUM_SCANCODES - 1));
        event.key.keysym.sym = bytes.Bool() ? Int32(bytes) : SDL_GetKeyFromScancode(event.key.keysym.scancode);
        event.key.keysym.mod = static_cast<uint16_t>(bytes.Range(0, 0xFFFF));
        break;
    case SDL_TEXTINPUT: {
        event.text.windowID = WindowId(bytes, windows, main, second);
        // SDL ends the text within its 32 bytes.
        const size_t length = bytes.Byte() % sizeof event.text.text;
        for (size_t i = 0; i < length; ++i)
            event.text.text[i] = static_cast<char>(bytes.Byte());
        break;
    }
    case SDL_WINDOWEVENT:
        event.window.windowID = WindowId(bytes, windows, main, second);
        event.window.event = static_cast<uint8_t>(bytes.Byte() % (SDL_WINDOWEVENT_DISPLAY_CHANGED + 2));
        event.window.data1 = Position(bytes);
        event.window.data2 = Position(bytes);
        break;
    case SDL_DISPLAYEVENT:
        event.display.display = bytes.Byte();
        event.display.event = bytes.Byte();
        break;
    default:
        break;
    }
    return event;
}

// Takes every waiting record off the queue and dispatches it.
void Drain(SdlWindowSystem& windows)
{
    WindowMessage record;
    while (windows.PeekMessage(record)) {
        FuzzCheck(record.hwnd == nullptr || windows.IsWindow(record.hwnd));
        windows.DispatchMessage(record);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SdlWindowSystem& windows = Desktop();
    FuzzBytes bytes(data, size);
    const uint8_t setup = bytes.Byte();
    const uint32_t captioned = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const uint32_t style = (setup & 1) != 0 ? captioned : WS_POPUP;
    const WindowHandle main =
        windows.CreateWindow("MainWindow", L"Moorglen", style, 0, 20, 30, 64 + (setup >> 4) * 8, 48 + (setup >> 4) * 6);
    const WindowHandle second = windows.CreateWindow("MainWindow", L"", captioned, 0, 100, 100, 32, 32);
    windows.ShowWindow(main, SW_SHOW);
    if ((setup & 2) != 0)
        windows.ShowWindow(second, SW_SHOW);
    if ((setup & 4) != 0)
        windows.SetDesktopFullScreen(main, true);
    Drain(windows);

    for (size_t events = 0; !bytes.Empty() && events < kMaxEvents; ++events) {
        SDL_Event event = MakeEvent(bytes, windows, main, second);
        SDL_PushEvent(&event);
        if ((bytes.Byte() & 3) == 0)
            Drain(windows);
    }
    Drain(windows);

    // The close requests may have taken a window already.
    if (windows.IsWindow(second))
        windows.DestroyWindow(second);
    if (windows.IsWindow(main))
        windows.DestroyWindow(main);
    windows.DropPendingInput();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    WindowMessage record;
    while (windows.PeekMessage(record)) {
    }
    return 0;
}
