// SPDX-License-Identifier: MIT
// Blocks of texels for our own drawing into the software devices' 32-bit pixels: a texel
// rectangle multiplied by a quad's colour once, and an unturned rectangle stretched from such
// a block exactly as SDL's scaled copy would (pixel_rows.h does the arithmetic).
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/graphics/opaque_map.h"
#include "platform/sdl/graphics/pixel_rows.h"
#include "platform/sdl/graphics/texture.h"

namespace platform::sdl {

// Where our own drawing goes: rows top to bottom (not included) of a picture of 32-bit
// pixels, width wide; row top at pixels. The whole picture, or one band of its rows. Where
// columns are given, a pair [first, end) for each row of the band, a draw draws only those
// columns of the row (none where first >= end): what it would draw elsewhere does not show.
struct Band {
  uint32_t* pixels;
  int pitch;  // in pixels
  int width;
  int top, bottom;
  const int16_t* columns = nullptr;
  uint32_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y - top) * pitch; }
  bool Hides(int y) const {
    return columns != nullptr && columns[2 * (y - top)] >= columns[2 * (y - top) + 1];
  }
  // Narrows [x0, x1) of row y to the columns drawn there; false when none are left.
  bool Narrow(int y, int& x0, int& x1) const {
    if (columns != nullptr) {
      x0 = std::max<int>(x0, columns[2 * (y - top)]);
      x1 = std::min<int>(x1, columns[2 * (y - top) + 1]);
    }
    return x0 < x1;
  }
};
inline Band SurfaceBand(SDL_Surface* surface) {
  return {static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, 0, surface->h};
}

// True when every pixel's alpha is 0 or 255.
bool BinaryAlpha(const std::vector<uint32_t>& pixels);

// The bits of width x height texels (OpaqueBits, row by row), wordsPerRow words a row.
std::vector<uint64_t> OpaqueBitsOf(const uint32_t* pixels, int width, int height, int& wordsPerRow);

// The texel rectangle times the colour, ready for Put (premultiplied when blending): source.w x
// source.h texels into out.
void PrepareBlock(const SdlTexture& texture, const SDL_Rect& source, uint32_t color,
                  SDL_BlendMode mode, uint32_t* out);

// An unturned rectangle from a prepared texel block, stepping through the texels the way
// SDL's scaling blitter does (16.16 fixed point from the middle of the first pixel), so
// that the pixels are exactly those of SDL's scaled copy.
template <SDL_BlendMode Mode>
void StretchBlock(const Band& band, const uint32_t* texels, int sw, int sh, int x, int y,
                  int w, int h, std::vector<uint32_t>& row) {
  const uint32_t incx = static_cast<uint32_t>((static_cast<uint64_t>(sw) << 16) / w);
  const uint32_t incy = static_cast<uint32_t>((static_cast<uint64_t>(sh) << 16) / h);
  const int firstX = std::max(x, 0), lastX = std::min(x + w, band.width);
  const int firstY = std::max(y, band.top), lastY = std::min(y + h, band.bottom);
  if (firstX >= lastX) return;
  const int n = lastX - firstX;
  row.resize(static_cast<size_t>(n));
  int rowFrom = -1;  // the texel row the row buffer holds
  for (int line = firstY; line < lastY; ++line) {
    if (band.Hides(line)) continue;
    const uint32_t posy = incy / 2 + static_cast<uint32_t>(line - y) * incy;
    const int texelRow = std::min<int>(posy >> 16, sh - 1);
    uint32_t* out = band.Row(line) + firstX;
    uint32_t* stretched = Mode == SDL_BLENDMODE_NONE ? out : row.data();
    if (texelRow != rowFrom || Mode == SDL_BLENDMODE_NONE) {
      const uint32_t* source = texels + static_cast<size_t>(texelRow) * sw;
      uint32_t posx = incx / 2 + static_cast<uint32_t>(firstX - x) * incx;
      for (int i = 0; i < n; ++i, posx += incx) stretched[i] = source[std::min<int>(posx >> 16, sw - 1)];
      rowFrom = texelRow;
    }
    if constexpr (Mode != SDL_BLENDMODE_NONE) PutRow<Mode>(out, stretched, n);
  }
}

}  // namespace platform::sdl
