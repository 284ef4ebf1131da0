// SPDX-License-Identifier: MIT
// The BMP decoder both platforms load the sprite sheet with, so the game sees the same
// texels everywhere. It takes the forms real files hold: the 12-byte core header and the
// 40-byte header with its larger successors (52, 56, 108 and 124 bytes); 1, 4, 8, 16, 24
// and 32 bits per pixel; palettes; 8- and 4-bit run-length compression; bit-field masks for
// 16 and 32 bits; rows stored bottom-up or top-down.
//
// Any bytes are safe to hand it: what it cannot decode completely (truncated data, sizes
// or offsets that point outside the file, palette indices past the palette, runs past the
// edges, images wider or taller than MaxBmpSide or with more than MaxBmpPixels pixels, or
// more than the caller takes) gives false and an empty image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

constexpr int32_t MaxBmpSide = 16384;
constexpr int64_t MaxBmpPixels = 64 * 1024 * 1024;

struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // ARGB, width x height, top row first
};

// The most pixels an image loaded from a file may have (LoadBmpFile): 1024 x 1024, or as
// many in another shape. The game's images are far smaller (its sprite sheet is 256 x 256,
// its icon 32 x 32), while an image declared larger, which a file of a few bytes can do with
// run-length compression, would cost hundreds of megabytes as texels and as much again as a
// texture.
constexpr int64_t MaxLoadedPixels = 1024 * 1024;

// Palette, 24-bit and 32-bit plain images are opaque (alpha 255); an alpha mask in a
// bit-field image gives the alpha, unless every pixel's alpha is 0 (an unused channel),
// when the image is opaque too. Pixels a run-length image skips are opaque black. An image
// of more than maxPixels pixels is refused before any memory is taken for it.
bool DecodeBmp(const uint8_t* data, size_t size, Image& out, int64_t maxPixels = MaxBmpPixels);

// Reads and decodes a BMP file the way both platforms load a texture (and the SDL platform
// its window icon): with a colour key other than 0, texels of exactly that colour
// (0xFF000000 is opaque black) become fully transparent black. False and an empty image when
// the file cannot be read (a regular file only, platform/whole_file.h) or decoded, or holds
// more than MaxLoadedPixels pixels.
bool LoadBmpFile(const char* fileName, uint32_t colorKey, Image& out);

}  // namespace platform
