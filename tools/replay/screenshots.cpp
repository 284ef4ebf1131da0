/*
 * Repeats the game's drawing on SDL's offscreen graphics through TeeGraphics and reads the picture
 * back from that second device.
 */
#include "tools/replay/screenshots.h"

#include "platform/sdl/sdl_platform.h"
#include "tools/replay/tee_graphics.h"

namespace replay {

struct Screenshots::Mirror {
  explicit Mirror(platform::GraphicsService& memory)
      : offscreen(platform::sdl::CreateOffscreenGraphics("nakrulen-replay")),
        graphics(memory, *offscreen) {}
  // Has to stay declared before graphics: members are initialised in declaration order, and
  // graphics is given *offscreen.
  std::unique_ptr<platform::GraphicsService> offscreen;
  TeeGraphics graphics;
};

bool ScreenshotsBuilt() { return true; }

Screenshots::Screenshots(platform::GraphicsService& memory)
    : mirror_(std::make_unique<Mirror>(memory)) {}

Screenshots::~Screenshots() = default;

platform::GraphicsService& Screenshots::Graphics() { return mirror_->graphics; }

bool Screenshots::Frame(std::vector<uint32_t>& pixels, int& width, int& height) {
  platform::gfx::Device* mirror = mirror_->graphics.MirrorDevice();
  if (mirror == nullptr || !platform::sdl::ReadBackBuffer(mirror, pixels)) return false;
  // The game's back buffer.
  width = 640;
  height = 480;
  // A buffer of another size is no frame: 640 * 480 = 307200 pixels are expected.
  return pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace replay
