// SPDX-License-Identifier: MIT
// How a window shows the picture: its client area through LayoutFor, with the one display
// option that shapes the picture (whole-number enlargements only), which the window carries
// from its making, and the size of the picture, which the device presenting into it sets. The
// devices' present and the cursor both ask here, so the cursor maps through the very picture
// that is shown. (The windows are not high-DPI ones: their size in pixels, which renderers
// and window surfaces have, is their size in window coordinates, which the cursor is given
// in.)
#pragma once

#include <SDL.h>

#include "platform/sdl/graphics/present_layout.h"

namespace platform::sdl {

void SetWholeNumbersOnly(SDL_Window* window, bool wholeNumbersOnly);
// The back buffer's size of the device that presents into the window.
void SetPictureSize(SDL_Window* window, int width, int height);

// The layout of a picture of this size in the window's client area as it is now, and the
// client area's size (for a null window, the picture's).
PresentLayout WindowLayout(SDL_Window* window, int pictureWidth, int pictureHeight,
                           int& clientWidth, int& clientHeight);
// The layout of the picture the window shows (SetPictureSize); before any is set, the client
// area shows its own pixels.
PresentLayout WindowLayout(SDL_Window* window);

}  // namespace platform::sdl
