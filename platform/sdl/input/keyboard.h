// SPDX-License-Identifier: MIT
// The keyboard over SDL: SDL's scancodes mapped to the game's 256 key codes.
#pragma once

#include <cstdint>

namespace platform::sdl {

// The game's key code for an SDL scancode; 0 for a scancode without one.
uint8_t KeyCodeForScancode(int scancode);
// The same for the key SDL names so ("Keypad 8", "Up", "Left Shift"); 0 for an unknown name.
uint8_t KeyCodeForScancodeName(const char* name);
// How many scancodes SDL knows (the size of its keyboard state array).
int ScancodeCount();

}  // namespace platform::sdl
