// Screenshots of chosen steps: the game's graphics mirrored onto SDL's software renderer
// with the real sprite sheet and fonts (tee_graphics.h), the frame written as a BMP. A
// build without SDL (a cross build of the replay tool alone) has none.
#pragma once

#include <memory>
#include <string>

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

  enum class Outcome { Written, NoFrame, NotWritten };
  // The frame last drawn, as a 24-bit BMP file (none left behind when it cannot be written).
  Outcome Write(const std::string& file);

 private:
  struct Mirror;  // the graphics the game is given: the mirroring ones, where the build has them
  std::unique_ptr<Mirror> mirror_;
};

}  // namespace replay
