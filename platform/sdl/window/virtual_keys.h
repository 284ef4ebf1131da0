// SPDX-License-Identifier: MIT
// The virtual key codes of the key messages, from SDL's keys.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// The virtual key code of a key, 0 for a key that has none. Letters and digits follow the
// keyboard layout (as the character on the key), every other key its position.
uint32_t VirtualKeyOf(const SDL_Keysym& key);

}  // namespace platform::sdl
