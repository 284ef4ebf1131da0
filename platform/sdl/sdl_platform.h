// The real platform over SDL2, SDL2_ttf, fontconfig and iconv: one object per service, each
// in its folder of platform/sdl (window/, dialog/, clock/, cursor/, com/, graphics/, input/,
// audio/), with the text support they share (text/) and what only the desktop or only the
// browser has (desktop/, web/; the build takes the one of its target). Only files in
// platform/sdl include SDL headers; this header does not, so the program's main and the
// tools can use it.
#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/sdl/audio/sdl_sound.h"
#include "platform/sdl/graphics/sdl_graphics.h"
#include "platform/sdl/input/sdl_input.h"
#include "platform/sdl/text/text.h"

namespace platform::sdl {

// How the picture is shown larger than 640 x 480 (full screen, or a window made larger).
struct DisplayOptions {
  bool integerScale = false;  // whole-number enlargements only, with wider black borders
};

// SDL started, with every service of the game over it. Create it once in main, install its
// Services(), and destroy it after WinMain returns.
class SdlPlatform {
 public:
  virtual ~SdlPlatform() = default;
  virtual Platform Services() = 0;
};
std::unique_ptr<SdlPlatform> CreatePlatform(const DisplayOptions& options = {});

// The graphics service alone, with offscreen devices (SDL's software renderer, no window and
// no display): for the replay tool's screenshots and the graphics tests, beside services of
// another platform.
std::unique_ptr<GraphicsService> CreateOffscreenGraphics();

}  // namespace platform::sdl
