// SPDX-License-Identifier: MIT
// The render device, the frame sprite and the texture table, and the per-step frame cycle.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct TextureSlot {
  platform::gfx::Texture* texture;
  uint32_t width;
  uint32_t height;
};

constexpr int TextureSlotCount = 1;

// A colour from its four 8-bit channels, alpha in the top byte (ARGB).
constexpr uint32_t PackColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
         (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

extern platform::gfx::Direct3D* direct3D;
extern platform::gfx::Device* renderDevice;
extern platform::gfx::DisplayModeInfo desktopMode;
extern platform::gfx::PresentParameters presentParameters;
extern platform::gfx::Sprite* frameSprite;
extern TextureSlot textureSlots[TextureSlotCount];

bool CreateRenderDevice();
void LoadTextures();
void LoadTexture(const char* fileName, int slot);
void ClearFrame();
bool BeginFrame();
void EndFrame();
void PresentFrame();
bool IsDeviceLost(bool anyFailure);
void ResetRenderDevice();
void ReleaseRenderDevice();
