// SDL keys to Windows' US-layout virtual-key codes. The key code is tried
// first, so letters follow the user's layout as Windows' codes do; keys whose
// code has no Windows counterpart on this layout fall back to the physical
// key's US meaning. 0 for keys without a code.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace Platform {

uint32_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode);

// Whether a scancode held in a keyboard state array laid out as
// SDL_GetKeyboardState's (count entries, non-zero when held) translates to
// the virtual key through the table above; never for the code 0.
bool VirtualKeyHeldIn(const Uint8* keyState, int count, uint32_t virtualKey);

} // namespace Platform
