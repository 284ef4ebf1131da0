// SPDX-License-Identifier: MIT
// The BMP encoder beside the decoder (bmp.h): pictures as uncompressed 24-bit BMP, the form
// of the sprite sheet and the icons that the asset generator makes, of the replay tool's
// screenshots and of the pictures tests write. Pixels are as Image holds them: 0xAARRGGBB
// (the alpha is not written), width x height, the top row first.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// The largest width and height written (the reader takes MaxBmpSide).
constexpr int32_t MaxBmpWriteSide = 32768;

// A whole BMP file: the file header, a 40-byte info header (72 dpi) and the rows bottom-up,
// each padded to a multiple of 4 bytes. Empty when the sizes are not between 1 and
// MaxBmpWriteSide or the pixels are not width x height.
std::vector<uint8_t> EncodeBmp24(std::span<const uint32_t> pixels, int32_t width, int32_t height);

// The same picture without the file header, appended to out, as an icon file holds its
// images: the info header says heightField is the height and counts extraBytes more into the
// image's size (for the mask that the caller appends). Nothing is appended for sizes that
// EncodeBmp24 refuses; false then.
bool AppendBmp24Image(std::vector<uint8_t>& out, std::span<const uint32_t> pixels, int32_t width,
                      int32_t height, int32_t heightField, uint32_t extraBytes);

// Writes EncodeBmp24's file; false, with nothing left behind, when the picture is refused or
// the file cannot be written completely.
bool SaveBmp24(const char* fileName, std::span<const uint32_t> pixels, int32_t width,
               int32_t height);

}  // namespace platform
