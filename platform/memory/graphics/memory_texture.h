// SPDX-License-Identifier: MIT
// A texture in memory: the pixels of its image file, colour key applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/memory/call_log.h"

namespace platform::memory {

class MemoryTexture final : public gfx::Texture, public MemoryObject {
 public:
  MemoryTexture(CallLog* log, int id, std::string fileName, int32_t width, int32_t height,
                std::vector<uint32_t> pixels);
  void Release() override;

  const std::string& fileName() const { return fileName_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint32_t Pixel(int32_t x, int32_t y) const;  // ARGB; 0 outside the texture
  const std::vector<uint32_t>& pixels() const { return pixels_; }

 private:
  std::string fileName_;
  int32_t width_, height_;
  std::vector<uint32_t> pixels_;
};

}  // namespace platform::memory
