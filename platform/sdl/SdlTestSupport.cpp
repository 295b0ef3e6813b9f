/*
 * Test helpers that drive the SDL back end the way a user would. Each Push function fills an
 * SDL_Event and puts it into SDL's own queue, so SdlWindowSystem reads it through its normal
 * polling and conversion. Events are addressed by the SDL window ID of the WindowObject's native
 * window. Beside these come lookups in the key table by SDL key name, clipboard access, and
 * painting over a window's surface.
 */
#include "platform/sdl/SdlTestSupport.h"

#include "platform/Platform.h"
#include "platform/sdl/SdlKeyTable.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/window/WindowObject.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace Platform::SdlTestSupport {
namespace {

uint32_t SdlIdOf(WindowHandle window)
{
    // 0 when the handle or its native window is missing; SDL numbers real windows from 1, so an ID
    // of 0 matches no window.
    if (window == nullptr || window->native == nullptr)
        return 0;
    return SDL_GetWindowID(static_cast<SDL_Window*>(window->native));
}

bool PushWindowEvent(WindowHandle window, uint8_t what, int data1, int data2)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SdlIdOf(window);
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    // A window without an SDL window gives false instead of queueing. SDL_PushEvent returns 1 when
    // the event was queued and 0 when a filter dropped it.
    return event.window.windowID != 0 && SDL_PushEvent(&event) == 1;
}

} // namespace

void UseDummyDrivers()
{
    // The 1 overwrites any inherited value; this must run before SDL starts its subsystems, and
    // ShowsNothing then treats "dummy" as asked for by name.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

uint32_t VirtualKeyForKeyName(const char* keyName)
{
    SDL_Keycode key = SDL_GetKeyFromName(keyName);
    if (key == SDLK_UNKNOWN)
        return 0;
    // The scancode that SDL maps the key to on the current layout takes the place of the physical
    // key a real press would carry.
    return VirtualKeyFromSdl(key, SDL_GetScancodeFromKey(key));
}

bool VirtualKeyHeldWithKeys(const std::vector<std::string>& heldKeyNames, uint32_t virtualKey)
{
    // Built from scratch, because SDL's own keyboard state follows only real devices; names SDL
    // cannot resolve are skipped.
    std::vector<Uint8> state(SDL_NUM_SCANCODES, 0);
    for (const std::string& name : heldKeyNames) {
        const SDL_Scancode scancode = SDL_GetScancodeFromKey(SDL_GetKeyFromName(name.c_str()));
        if (scancode != SDL_SCANCODE_UNKNOWN)
            state[scancode] = 1;
    }
    return VirtualKeyHeldIn(state.data(), static_cast<int>(state.size()), virtualKey);
}

bool PushKey(WindowHandle window, const char* keyName, bool down, bool repeat)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SdlIdOf(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = SDL_GetKeyFromName(keyName);
    event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
    // An unknown key name gives false without anything being queued.
    return event.key.keysym.sym != SDLK_UNKNOWN && SDL_PushEvent(&event) == 1;
}

bool PushText(WindowHandle window, const std::string& utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SdlIdOf(window);
    // Longer strings are refused, not cut mid-character: the text array must also hold the
    // terminating zero that memcpy copies.
    if (utf8.size() >= sizeof event.text.text)
        return false;
    std::memcpy(event.text.text, utf8.c_str(), utf8.size() + 1);
    return SDL_PushEvent(&event) == 1;
}

bool PushWindowMoved(WindowHandle window, int x, int y)
{
    return PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, x, y);
}

WinPoint NativeWindowPosition(WindowHandle window)
{
    if (window == nullptr || window->native == nullptr)
        return {-1, -1};
    WinPoint position;
    SDL_GetWindowPosition(static_cast<SDL_Window*>(window->native), &position.x, &position.y);
    return position;
}

void AssumeWindowBorders(const WinRect& borders)
{
    // Only acts when the installed platform's window service is the SDL one; otherwise nothing
    // happens.
    if (auto* windows = dynamic_cast<SdlWindowSystem*>(&GetPlatform().GetWindows()))
        windows->AssumeBorders(borders);
}

bool PushMouseButton(WindowHandle window, int button, bool down, int clicks, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SdlIdOf(window);
    event.button.button = static_cast<uint8_t>(button);
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = static_cast<uint8_t>(clicks);
    event.button.x = x;
    event.button.y = y;
    return SDL_PushEvent(&event) == 1;
}

bool PushMouseMotion(WindowHandle window, int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SdlIdOf(window);
    event.motion.x = x;
    event.motion.y = y;
    return SDL_PushEvent(&event) == 1;
}

bool PushWheel(WindowHandle window, int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SdlIdOf(window);
    event.wheel.y = notches;
    // Both fields are set, because the window system reads preciseY for the wheel amount.
    event.wheel.preciseY = static_cast<float>(notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return SDL_PushEvent(&event) == 1;
}

bool PushMaximized(WindowHandle window)
{
    return PushWindowEvent(window, SDL_WINDOWEVENT_MAXIMIZED, 0, 0);
}

bool LosePicture(WindowHandle window, uint32_t rgb)
{
    if (window == nullptr || window->native == nullptr)
        return false;
    SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(window->native));
    // The colour is unpacked by shifts: 0x336699 gives red 0x33, green 0x66 and blue 0x99. The
    // exposed event that follows lets the presenter's hook mark the window for a whole redraw.
    if (surface == nullptr ||
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)) !=
            0)
        return false;
    return PushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED, 0, 0);
}

bool PushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    return SDL_PushEvent(&event) == 1;
}

std::string ReadClipboardUtf8()
{
    // SDL's copy is allocated by SDL and freed with SDL_free once it has been copied; a null
    // result becomes an empty string.
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

bool WriteClipboardUtf8(const std::string& utf8)
{
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

} // namespace Platform::SdlTestSupport
