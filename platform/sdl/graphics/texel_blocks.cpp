/*
 * Prepares whole texel blocks for drawing by applying the row routines OpaqueBits and PrepareRow
 * to successive rows.
 */
#include "platform/sdl/graphics/texel_blocks.h"

namespace platform::sdl {

bool BinaryAlpha(const std::vector<uint32_t>& pixels) {
  // An empty image passes as binary.
  for (uint32_t pixel : pixels) {
    const uint32_t alpha = pixel >> 24;
    if (alpha != 0 && alpha != 255) return false;
  }
  return true;
}

std::vector<uint64_t> OpaqueBitsOf(const uint32_t* pixels, int width, int height, int& wordsPerRow) {
  // Rounded up, so each row starts on a fresh word: 64 texels take one word, 65 take two.
  wordsPerRow = (width + 63) / 64;
  std::vector<uint64_t> bits(static_cast<size_t>(wordsPerRow) * height);
  for (int row = 0; row < height; ++row) {
    OpaqueBits(pixels + static_cast<size_t>(row) * width, width,
               &bits[static_cast<size_t>(row) * wordsPerRow]);
  }
  return bits;
}

void PrepareBlock(const SdlTexture& texture, const SDL_Rect& source, uint32_t color,
                  SDL_BlendMode mode, uint32_t* out) {
  // Source rows lie a texture width apart, output rows source.w apart. Nothing is clipped, so the
  // rectangle must lie inside the texture.
  const int width = texture.width();
  for (int row = 0; row < source.h; ++row) {
    PrepareRow(&out[static_cast<size_t>(row) * source.w],
               &texture.pixels()[static_cast<size_t>(source.y + row) * width + source.x], source.w,
               color, mode);
  }
}

}  // namespace platform::sdl
