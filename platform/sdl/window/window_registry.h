// SPDX-License-Identifier: MIT
// Between the SDL window code and the SDL graphics code: the SDL window behind a handle.
#pragma once

#include <SDL.h>

#include "platform/window.h"

namespace platform::sdl {
SDL_Window* WindowFromHandle(WindowHandle window);  // null when unknown
}
