// How a game window shows the picture: its client area through LayoutFor, with the one
// display option that shapes the picture (whole-number enlargements only), which the window
// carries from its making. The devices' present and the cursor both ask here, so the cursor
// maps through the very picture that is shown. (The windows are not high-DPI ones: their
// size in pixels, which renderers and window surfaces have, is their size in window
// coordinates, which the cursor is given in.)
#pragma once

#include <SDL.h>

#include "platform/sdl/graphics/present_layout.h"

namespace platform::sdl {

void SetWholeNumbersOnly(SDL_Window* window, bool wholeNumbersOnly);

// The layout in the window's client area as it is now, and the client area's size.
PresentLayout WindowLayout(SDL_Window* window, int& clientWidth, int& clientHeight);
PresentLayout WindowLayout(SDL_Window* window);

}  // namespace platform::sdl
