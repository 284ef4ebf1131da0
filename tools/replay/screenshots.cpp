#include "tools/replay/screenshots.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "tools/replay/tee_graphics.h"

namespace replay {

struct Screenshots::Mirror {
  explicit Mirror(platform::GraphicsService& memory) : graphics(memory) {}
  TeeGraphics graphics;
};

bool ScreenshotsBuilt() { return true; }

Screenshots::Screenshots(platform::GraphicsService& memory)
    : mirror_(std::make_unique<Mirror>(memory)) {}

Screenshots::~Screenshots() = default;

platform::GraphicsService& Screenshots::Graphics() { return mirror_->graphics; }

Screenshots::Outcome Screenshots::Write(const std::string& file) {
  std::vector<uint32_t> pixels;
  platform::gfx::Device* mirror = mirror_->graphics.MirrorDevice();
  if (mirror == nullptr || !platform::sdl::ReadBackBuffer(mirror, pixels)) return Outcome::NoFrame;
  if (!platform::sdl::SaveBmp24(file.c_str(), pixels, 640, 480)) {
    std::remove(file.c_str());
    return Outcome::NotWritten;
  }
  return Outcome::Written;
}

}  // namespace replay
