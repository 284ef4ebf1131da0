// SPDX-License-Identifier: MIT
// A window's pixels as the X server has them, whoever drew them (an OpenGL renderer's
// picture included, which SDL's window surface does not hold).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace gfxsdl {

// The client area of a mapped window on an X display as 0xRRGGBB pixels, row by row, and its
// size; empty (and 0 x 0) where the window is not on X or cannot be read.
std::vector<uint32_t> XWindowPixels(SDL_Window* window, int& width, int& height);

}  // namespace gfxsdl
