// SPDX-License-Identifier: MIT
// The graphics service over SDL_Renderer, and the factories it is made of, which tools and
// tests also call on their own (the replay tool's screenshots, the benchmark).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"

struct SDL_Window;

namespace platform::sdl {

// A Direct3D object whose devices draw into a back buffer of the size their present
// parameters give. With a window handle from this platform the back buffer is presented into
// the window, as large as fits with its shape kept, black around it; their renderer is picked
// through the environment variable rendererVariable, where it is set (renderer_choice.h). The
// offscreen variant has no window at all and draws with SDL's software renderer (pixel tests,
// the replay tool's screenshots, the benchmark).
gfx::Direct3D* CreateDirect3D(const std::string& rendererVariable = {});
gfx::Direct3D* CreateOffscreenDirect3D();
Result CreateTextureFromFile(gfx::Device* device, const char* fileName, uint32_t colorKey,
                             gfx::Texture** texture);
Result CreateSprite(gfx::Device* device, gfx::Sprite** sprite);
FontHandle CreateGdiFont(const gfx::FontDescription& description);
void DeleteGdiFont(FontHandle font);
Result CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out);
// The back buffer of a device as pixels 0xAARRGGBB, row by row from the top.
bool ReadBackBuffer(gfx::Device* device, std::vector<uint32_t>& pixels);
// Called by the event pump when SDL reports that render targets or the device were reset.
void NotifyRenderReset();
// Called by the event pump when a window's pixels were lost (it was exposed or shown again):
// the devices presenting into it send their whole picture next time.
void NotifyWindowExposed(SDL_Window* window);

class SdlGraphics final : public GraphicsService {
 public:
  // Devices on the platform's windows, or offscreen ones that need no window nor display.
  // The windowed devices' renderer is picked through the environment variable of that name,
  // where it is set (renderer_choice.h).
  enum class Devices { Windowed, Offscreen };
  explicit SdlGraphics(Devices devices, std::string rendererVariable = {})
      : devices_(devices), rendererVariable_(std::move(rendererVariable)) {}

  gfx::Direct3D* Direct3DCreate(uint32_t sdkVersion) override;
  Result CreateTextureFromFile(gfx::Device* device, const char* fileName, uint32_t colorKey,
                               gfx::Texture** texture) override;
  Result CreateSprite(gfx::Device* device, gfx::Sprite** sprite) override;
  FontHandle CreateGdiFont(const gfx::FontDescription& description) override;
  void DeleteObject(FontHandle font) override;
  Result CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out) override;

 private:
  Devices devices_;
  std::string rendererVariable_;
};

}  // namespace platform::sdl
