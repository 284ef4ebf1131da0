// SPDX-License-Identifier: MIT
// For screenshots: graphics that are the memory graphics in every respect, except that the
// objects they hand out also drive a mirror, the offscreen SDL graphics, with the real sprite
// sheet and fonts. Every call goes to both sides; the game sees the memory side's results, so
// the trace is the same with or without screenshots. The replay tool installs the memory
// platform's services with these graphics in place of its own.
#pragma once

#include <map>

#include "platform/graphics.h"

namespace replay {

class TeeGraphics final : public platform::GraphicsService {
 public:
  // memory: the graphics whose results the game sees (the memory platform's); mirror: the
  // graphics whose devices draw the pictures (offscreen ones, for reading back).
  TeeGraphics(platform::GraphicsService& memory, platform::GraphicsService& mirror)
      : memory_(memory), mirror_(mirror) {}

  // The offscreen SDL device of the latest device the game created, null when none.
  platform::gfx::Device* MirrorDevice() const { return latestMirror_; }

  platform::gfx::Direct3D* Direct3DCreate(uint32_t sdkVersion) override;
  platform::Result CreateTextureFromFile(platform::gfx::Device* device, const char* fileName,
                                         uint32_t colorKey,
                                         platform::gfx::Texture** texture) override;
  platform::Result CreateSprite(platform::gfx::Device* device,
                                platform::gfx::Sprite** sprite) override;
  platform::FontHandle CreateGdiFont(const platform::gfx::FontDescription& description) override;
  void DeleteObject(platform::FontHandle font) override;
  platform::Result CreateFont(platform::gfx::Device* device, platform::FontHandle font,
                              platform::gfx::Font** out) override;

  // Called by the tee device when it is created and released.
  void SetLatestDevice(platform::gfx::Device* mirror) { latestMirror_ = mirror; }

 private:
  platform::GraphicsService& memory_;
  platform::GraphicsService& mirror_;
  std::map<platform::FontHandle, platform::FontHandle> mirrorFonts_;  // memory -> SDL handle
  platform::gfx::Device* latestMirror_ = nullptr;
};

}  // namespace replay
