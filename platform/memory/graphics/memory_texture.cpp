/*
 * Holds a texture's name, size and pixels, taken over by move, and looks single pixels up by
 * coordinate.
 */
#include "platform/memory/graphics/memory_texture.h"

#include <utility>

namespace platform::memory {

MemoryTexture::MemoryTexture(CallLog* log, int id, std::string fileName, int32_t width,
                             int32_t height, std::vector<uint32_t> pixels)
    : MemoryObject(log, "Texture", id),
      fileName_(std::move(fileName)),
      width_(width),
      height_(height),
      pixels_(std::move(pixels)) {}

void MemoryTexture::Release() { LogRelease(id_); }

uint32_t MemoryTexture::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Rows follow one another: with width_ 4, pixel (1, 2) is at 2 * 4 + 1 = 9.
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

}  // namespace platform::memory
