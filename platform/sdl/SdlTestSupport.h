// What tests of the SDL back end need without including SDL: the dummy
// drivers, SDL events pushed into SDL's own queue (so they take the same way
// as real ones), the key table looked up by SDL key name, and the clipboard's
// UTF-8 as SDL holds it.
#pragma once

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::SdlTestSupport {

// Sets SDL_VIDEODRIVER and SDL_AUDIODRIVER to "dummy", so no display is needed.
void UseDummyDrivers();

// The virtual key of an SDL key name ("A", "Keypad +", "Right Alt"), 0 when unknown.
uint32_t VirtualKeyForKeyName(const char* keyName);
// Whether the virtual key counts as held in a keyboard state where exactly
// the physical keys of these SDL key names are down (SDL's own state only
// follows real devices, which the dummy driver has none of).
bool VirtualKeyHeldWithKeys(const std::vector<std::string>& heldKeyNames, uint32_t virtualKey);

bool PushKey(WindowHandle window, const char* keyName, bool down, bool repeat = false);
bool PushText(WindowHandle window, const std::string& utf8);
// button: 1 left, 2 middle, 3 right (SDL's numbers).
bool PushMouseButton(WindowHandle window, int button, bool down, int clicks, int x, int y);
bool PushMouseMotion(WindowHandle window, int x, int y);
// The window manager moved the window: (x, y) is where its client area went.
bool PushWindowMoved(WindowHandle window, int x, int y);
// Where the SDL window's client area lies on the screen; (-1, -1) without one.
WinPoint NativeWindowPosition(WindowHandle window);
// The borders a window manager would report for captioned windows (the dummy
// driver reports none), on the installed platform's window service.
void AssumeWindowBorders(const WinRect& borders);
// Notches away from the user are positive, as SDL counts them.
bool PushWheel(WindowHandle window, int notches);
// The window was maximised by the user or the window manager.
bool PushMaximized(WindowHandle window);
// The window lost what it showed: its surface, which SDL's software renderer
// draws into, is painted over with one colour (0xRRGGBB) and the window is
// told it was exposed.
bool LosePicture(WindowHandle window, uint32_t rgb);
bool PushQuit();

std::string ReadClipboardUtf8();
bool WriteClipboardUtf8(const std::string& utf8);

} // namespace Platform::SdlTestSupport
