// SPDX-License-Identifier: MIT
// The graphics in memory: the Direct3D object, the device, textures read from image files,
// the sprite and fonts. Nothing is drawn: each frame's quads and texts are recorded
// (Draws(), since the latest BeginScene), and a test can lose the device.
//
// Log lines:   Direct3DCreate <sdk>   CreateTextureFromFile "<file>" 0x<colorKey>
//              CreateSprite   CreateGdiFont <height> "<face>"   DeleteObject <font>
//              CreateFont <font>
// Direct3D:    GetAdapterDisplayMode <adapter>
//              CreateDevice Hardware|Reference 0x<behaviourFlags>
// The device's, the sprite's and the fonts' lines are in their headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "platform/graphics.h"
#include "platform/memory/call_log.h"
#include "platform/memory/graphics/draw_record.h"
#include "platform/memory/graphics/memory_device.h"
#include "platform/memory/graphics/memory_font.h"
#include "platform/memory/graphics/memory_sprite.h"
#include "platform/memory/graphics/memory_texture.h"

namespace platform::memory {

// What a missing, unreadable or malformed image file gives.
constexpr Result InvalidData = static_cast<Result>(0x88760B59u);

class MemoryGraphics;

class MemoryDirect3D final : public gfx::Direct3D, public MemoryObject {
 public:
  MemoryDirect3D(CallLog* log, int id, MemoryGraphics* graphics)
      : MemoryObject(log, "Direct3D", id), graphics_(graphics) {}
  Result GetAdapterDisplayMode(uint32_t adapter, gfx::DisplayModeInfo& mode) override;
  Result CreateDevice(uint32_t adapter, gfx::DeviceType type, WindowHandle focusWindow,
                      uint32_t behaviorFlags, const gfx::PresentParameters& parameters,
                      gfx::Device** device) override;
  void Release() override;

 private:
  MemoryGraphics* graphics_;
};

class MemoryGraphics final : public GraphicsService {
 public:
  explicit MemoryGraphics(CallLog& log) : log_(log) {}

  // What GetAdapterDisplayMode answers; default 1920 x 1080, 60 Hz, X8R8G8B8.
  void SetAdapterDisplayMode(const gfx::DisplayModeInfo& mode) { displayMode_ = mode; }
  const gfx::DisplayModeInfo& AdapterDisplayMode() const { return displayMode_; }
  MemoryDevice* Device() const;  // the latest device created, null when none
  const std::vector<std::unique_ptr<MemoryDevice>>& Devices() const { return devices_; }
  const std::vector<std::unique_ptr<MemoryDirect3D>>& Direct3Ds() const { return d3ds_; }
  MemoryTexture* Texture(int id) const;  // null when unknown
  const std::vector<std::unique_ptr<MemoryTexture>>& Textures() const { return textures_; }
  const std::vector<std::unique_ptr<MemorySprite>>& Sprites() const { return sprites_; }
  const std::vector<std::unique_ptr<MemoryFont>>& Fonts() const { return fonts_; }
  // GDI font descriptions still alive (not deleted), by handle.
  const std::map<FontHandle, gfx::FontDescription>& GdiFonts() const { return gdiFonts_; }
  void LoseDevice(int pollsUntilResettable);  // the latest device
  // The draws since the latest BeginScene, in call order.
  std::span<const DrawRecord> Draws() const { return {draws_.data(), drawCount_}; }
  uint64_t Frame() const { return frame_; }  // BeginScene calls on any device

  gfx::Direct3D* Direct3DCreate(uint32_t sdkVersion) override;
  Result CreateTextureFromFile(gfx::Device* device, const char* fileName, uint32_t colorKey,
                               gfx::Texture** texture) override;
  Result CreateSprite(gfx::Device* device, gfx::Sprite** sprite) override;
  FontHandle CreateGdiFont(const gfx::FontDescription& description) override;
  void DeleteObject(FontHandle font) override;
  Result CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out) override;

 private:
  friend class MemoryDirect3D;
  friend class MemoryDevice;
  friend class MemoryFont;

  // A device began a scene: the next frame, with no draws yet.
  void BeginFrame() {
    ++frame_;
    drawCount_ = 0;
  }
  DrawRecord& NextDraw();

  CallLog& log_;
  gfx::DisplayModeInfo displayMode_{1920, 1080, 60, gfx::Format::X8R8G8B8};
  std::vector<std::unique_ptr<MemoryDirect3D>> d3ds_;
  std::vector<std::unique_ptr<MemoryDevice>> devices_;
  std::vector<std::unique_ptr<MemoryTexture>> textures_;
  std::vector<std::unique_ptr<MemorySprite>> sprites_;
  std::vector<std::unique_ptr<MemoryFont>> fonts_;
  std::map<FontHandle, gfx::FontDescription> gdiFonts_;
  FontHandle nextFont_ = 1;
  std::vector<DrawRecord> draws_;
  size_t drawCount_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace platform::memory
