// SPDX-License-Identifier: MIT
// Small BMP files written byte by byte for the decoder and texture tests.
#pragma once

#include <cstdint>
#include <vector>

namespace bmptest {

struct Bmp {
  uint32_t headerSize = 40;  // 12 writes the core header
  int32_t width = 1, height = 1;
  uint16_t bpp = 24;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  std::vector<uint32_t> masks;    // red, green, blue (, alpha)
  std::vector<uint8_t> pixels;    // the pixel data as stored
  int64_t offsetDelta = 0;        // added to the true pixel data offset

  std::vector<uint8_t> Build() const {
    std::vector<uint8_t> out;
    auto u16 = [&out](uint32_t v) {
      out.push_back(static_cast<uint8_t>(v));
      out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
      u16(v & 0xFFFF);
      u16(v >> 16);
    };
    auto mask = [this](size_t i) { return i < masks.size() ? masks[i] : 0u; };
    out.push_back('B');
    out.push_back('M');
    u32(0);  // file size, patched below
    u32(0);
    u32(0);  // pixel offset, patched below
    const size_t headerStart = out.size();
    u32(headerSize);
    if (headerSize == 12) {
      u16(static_cast<uint16_t>(width));
      u16(static_cast<uint16_t>(height));
      u16(1);
      u16(bpp);
    } else {
      u32(static_cast<uint32_t>(width));
      u32(static_cast<uint32_t>(height));
      u16(1);
      u16(bpp);
      u32(compression);
      u32(static_cast<uint32_t>(pixels.size()));
      u32(2835);
      u32(2835);
      u32(colorsUsed);
      u32(0);
      if (headerSize >= 52)
        for (size_t i = 0; i < (headerSize >= 56 ? 4u : 3u); ++i) u32(mask(i));
      while (out.size() < headerStart + headerSize) out.push_back(0);
      if (headerSize == 40 && (compression == 3 || compression == 6))
        for (size_t i = 0; i < (compression == 6 ? 4u : 3u); ++i) u32(mask(i));
    }
    for (uint32_t rgb : palette) {
      out.push_back(static_cast<uint8_t>(rgb));
      out.push_back(static_cast<uint8_t>(rgb >> 8));
      out.push_back(static_cast<uint8_t>(rgb >> 16));
      if (headerSize != 12) out.push_back(0);
    }
    const uint32_t offset = static_cast<uint32_t>(static_cast<int64_t>(out.size()) + offsetDelta);
    out.insert(out.end(), pixels.begin(), pixels.end());
    const uint32_t fileSize = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) {
      out[2 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
      out[10 + i] = static_cast<uint8_t>(offset >> (8 * i));
    }
    return out;
  }
};

// Rows as stored: each padded with zeros to a multiple of four bytes.
inline std::vector<uint8_t> Rows(const std::vector<std::vector<uint8_t>>& rows) {
  std::vector<uint8_t> out;
  for (const auto& row : rows) {
    out.insert(out.end(), row.begin(), row.end());
    for (size_t n = row.size(); n % 4 != 0; ++n) out.push_back(0);
  }
  return out;
}

}  // namespace bmptest
