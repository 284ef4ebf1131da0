// SPDX-License-Identifier: MIT
// The real platform over SDL2, SDL2_ttf, fontconfig and iconv: one object per service, each
// in its folder of platform/sdl (window/, dialog/, clock/, cursor/, com/, graphics/, input/,
// audio/), with the text support they share (text/) and what only the desktop or only the
// browser has (desktop/, web/; the build takes the one of its target). Only files in
// platform/sdl include SDL headers; this header does not, so the program's main and the
// tools can use it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/audio/sdl_sound.h"
#include "platform/sdl/graphics/sdl_graphics.h"
#include "platform/sdl/input/sdl_input.h"
#include "platform/sdl/text/messages.h"
#include "platform/sdl/text/text.h"

namespace platform::sdl {

// What the program that installs the platform tells it.
struct PlatformOptions {
  // The beginning of the platform's lines on standard error ("<programName>: ...").
  std::string programName{};
  // The environment variable through which a user picks the renderer of the windowed
  // devices (renderer_choice.h); empty: none, the choice is automatic.
  std::string rendererVariable{};
  // The picture shown larger than the back buffer (full screen, or a window made larger)
  // with whole-number enlargements only, and wider black borders.
  bool integerScale = false;
  // The icon resources LoadIcon knows: the BMP file of each id (the working directory's).
  std::map<int32_t, std::string> iconFiles{};
};

// SDL started, with every service of platform.h over it. Create it once in main, install its
// Services(), and destroy it after WinMain returns.
class SdlPlatform {
 public:
  virtual ~SdlPlatform() = default;
  virtual Platform Services() = 0;
};
std::unique_ptr<SdlPlatform> CreatePlatform(const PlatformOptions& options = {});

// The graphics service alone, with offscreen devices (SDL's software renderer, no window and
// no display): for the replay tool's screenshots and the graphics tests, beside services of
// another platform. Its lines on standard error begin with programName.
std::unique_ptr<GraphicsService> CreateOffscreenGraphics(const std::string& programName = {});

}  // namespace platform::sdl
