// SPDX-License-Identifier: MIT
// Screenshots of chosen steps: the game's graphics mirrored onto SDL's offscreen graphics
// with the real sprite sheet and fonts (tee_graphics.h), the frame read back. A build without
// SDL (a cross build of the replay tool alone) has none.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics.h"

namespace replay {

// Whether this build can take screenshots.
bool ScreenshotsBuilt();

class Screenshots {
 public:
  // memory: the graphics whose results the game sees (the memory platform's).
  explicit Screenshots(platform::GraphicsService& memory);
  ~Screenshots();

  // The graphics to install in place of the memory platform's.
  platform::GraphicsService& Graphics();

  // The frame last drawn, as 0xAARRGGBB pixels row by row from the top, and its size; false
  // when there is none.
  bool Frame(std::vector<uint32_t>& pixels, int& width, int& height);

 private:
  struct Mirror;  // the graphics the game is given: the mirroring ones, where the build has them
  std::unique_ptr<Mirror> mirror_;
};

}  // namespace replay
