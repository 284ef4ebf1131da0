// SPDX-License-Identifier: MIT
// BMP decoding over bytes in memory. Every read is checked against the size first, every
// offset is worked out in 64 bits, and the pixel array is allocated only once the file is
// known to hold the data it declares (for the compressed forms: once the dimensions are
// within the limits).
#include "platform/bmp.h"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

#include "platform/little_endian.h"
#include "platform/whole_file.h"

namespace platform {

namespace {

constexpr uint32_t Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6;
constexpr uint32_t Opaque = 0xFF000000u;


// One colour channel of a bit-field pixel.
struct Channel {
  // Set derives shift and bits from the mask: 0x7C00 gives 10 and 5. With a zero mask bits stays
  // 0, which Get takes as an absent channel.
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // False for a mask whose bits are not contiguous.
  bool Set(uint32_t m) {
    mask = m;
    // Leaving here matters: countr_zero(0) is 32, and shifting a 32-bit value by 32 is undefined.
    if (m == 0) return true;
    shift = std::countr_zero(m);
    const uint32_t run = m >> shift;
    // A contiguous run moved down to bit 0 is 2^n - 1, so 0x1F & 0x20 is 0; a gap leaves bits
    // over, as 0x15 & 0x16 = 0x14.
    if ((run & (run + 1)) != 0) return false;
    bits = std::popcount(run);
    return true;
  }
  // The channel scaled to 8 bits.
  uint32_t Get(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t value = (pixel & mask) >> shift;
    // Wide channels keep their top 8 bits. Narrow ones are stretched so that full scale becomes
    // 255: of 5 bits, 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
    if (bits >= 8) return value >> (bits - 8);
    return value * 255u / ((1u << bits) - 1u);
  }
};

// Once ReadLayout returns true, the later steps rely on sides from 1 to MaxBmpSide, a depth that
// suits the compression, and paletteOffset <= pixelOffset < file size. Offsets count from the
// start of the file. The defaults serve the 12-byte header, which sets no compression, masks or
// colour count.
struct Layout {
  int64_t width = 0, height = 0;
  bool topDown = false;
  uint32_t bitsPerPixel = 0;
  uint32_t compression = Rgb;
  uint32_t masks[4] = {};  // red, green, blue, alpha
  uint64_t colorsUsed = 0;
  uint64_t paletteOffset = 0;
  uint64_t paletteEntrySize = 4;
  uint64_t pixelOffset = 0;
};

bool ReadLayout(const uint8_t* data, size_t size, int64_t maxPixels, Layout& layout) {
  if (size < 18 || data[0] != 'B' || data[1] != 'M') return false;
  const uint64_t headerSize = Little32(data + 14);
  if (14 + headerSize > size) return false;
  const uint8_t* h = data + 14;
  uint64_t headerEnd = 14 + headerSize;
  if (headerSize == 12) {
    layout.width = Little16(h + 4);
    layout.height = Little16(h + 6);
    layout.bitsPerPixel = Little16(h + 10);
    layout.paletteEntrySize = 3;
    if (layout.bitsPerPixel != 1 && layout.bitsPerPixel != 4 && layout.bitsPerPixel != 8 &&
        layout.bitsPerPixel != 24)
      return false;
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
             headerSize == 124) {
    layout.width = static_cast<int32_t>(Little32(h + 4));
    // Widened to 64 bits first, because negating the lowest 32-bit value would overflow in 32.
    const int64_t height = static_cast<int32_t>(Little32(h + 8));
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    layout.bitsPerPixel = Little16(h + 14);
    layout.compression = Little32(h + 16);
    layout.colorsUsed = Little32(h + 32);
    const int maskCount = headerSize >= 56 ? 4 : headerSize >= 52 ? 3 : 0;
    for (int i = 0; i < maskCount; ++i) layout.masks[i] = Little32(h + 40 + 4 * i);
    if (headerSize == 40 &&
        (layout.compression == BitFields || layout.compression == AlphaBitFields)) {
      // The masks follow the header.
      const int count = layout.compression == AlphaBitFields ? 4 : 3;
      if (headerEnd + 4u * count > size) return false;
      for (int i = 0; i < count; ++i) layout.masks[i] = Little32(data + headerEnd + 4 * i);
      // The palette starts behind these masks, 12 or 16 bytes further on.
      headerEnd += 4u * count;
    }
  } else {
    return false;
  }

  const uint32_t bpp = layout.bitsPerPixel;
  switch (layout.compression) {
    case Rgb:
      if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
      break;
    case Rle8:
      // DecodeRunLength places rows bottom-up without looking at topDown, so a top-down file must
      // stop here.
      if (bpp != 8 || layout.topDown) return false;
      break;
    case Rle4:
      if (bpp != 4 || layout.topDown) return false;
      break;
    case BitFields:
    case AlphaBitFields:
      if (bpp != 16 && bpp != 32) return false;
      break;
    default:
      return false;
  }
  // The side limits are tested first and bound the 64-bit product to 16384 * 16384 = 2^28.
  if (layout.width < 1 || layout.height < 1 || layout.width > MaxBmpSide ||
      layout.height > MaxBmpSide || layout.width * layout.height > maxPixels)
    return false;

  layout.paletteOffset = headerEnd;
  layout.pixelOffset = Little32(data + 10);
  // These bounds let ReadPalette subtract the two unsigned offsets without wrapping, and keep a
  // palette that ends before the pixels inside the file.
  return layout.pixelOffset >= headerEnd && layout.pixelOffset < size;
}

// The palette as opaque ARGB; false when a paletted image has none.
bool ReadPalette(const uint8_t* data, const Layout& layout, std::vector<uint32_t>& palette) {
  if (layout.bitsPerPixel > 8) return true;
  const uint64_t indices = uint64_t{1} << layout.bitsPerPixel;
  uint64_t count = layout.colorsUsed != 0 && layout.colorsUsed < indices ? layout.colorsUsed
                                                                         : indices;
  const uint64_t room = (layout.pixelOffset - layout.paletteOffset) / layout.paletteEntrySize;
  // The pixels may start before the declared palette ends: with the palette at 54 and pixels at
  // 94, 4-byte entries leave room for 10. Both decoders check indices against this real count.
  if (count > room) count = room;
  if (count == 0) return false;
  palette.resize(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* e = data + layout.paletteOffset + i * layout.paletteEntrySize;
    palette[i] = Opaque | static_cast<uint32_t>(e[2]) << 16 | static_cast<uint32_t>(e[1]) << 8 |
                 e[0];
  }
  return true;
}

// Takes every form but run-length data. The extent of all rows is checked once up front, so the
// loops read without bounds checks of their own; palette indices still have to be tested per
// pixel.
bool DecodeRows(const uint8_t* data, size_t size, const Layout& layout,
                const std::vector<uint32_t>& palette, Image& image) {
  const uint64_t w = static_cast<uint64_t>(layout.width);
  const uint64_t h = static_cast<uint64_t>(layout.height);
  const uint32_t bpp = layout.bitsPerPixel;
  // Rows are padded to 32 bits: 5 pixels of 24 bits make 120 bits, so stride is 16 bytes and
  // lastRow 15.
  const uint64_t stride = (w * bpp + 31) / 32 * 4;
  const uint64_t lastRow = (w * bpp + 7) / 8;  // the last row may go without its padding
  if (layout.pixelOffset + stride * (h - 1) + lastRow > size) return false;

  Channel channels[4];
  bool useAlpha = false;
  if (bpp == 16 || bpp == 32) {
    uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0};
    if (bpp == 32) {
      masks[0] = 0x00FF0000;
      masks[1] = 0x0000FF00;
      masks[2] = 0x000000FF;
    }
    if (layout.compression != Rgb)
      for (int i = 0; i < 4; ++i) masks[i] = layout.masks[i];
    for (int i = 0; i < 4; ++i)
      if (!channels[i].Set(masks[i])) return false;
    useAlpha = masks[3] != 0;
  }

  image.pixels.assign(w * h, 0);
  uint32_t alphaSeen = 0;
  for (uint64_t r = 0; r < h; ++r) {
    const uint8_t* row = data + layout.pixelOffset + r * stride;
    uint32_t* out = image.pixels.data() + (layout.topDown ? r : h - 1 - r) * w;
    for (uint64_t x = 0; x < w; ++x) {
      uint32_t argb = 0;
      switch (bpp) {
        case 1:
        case 4:
        case 8: {
          // The leftmost pixel sits in the highest bits: at 1 bit, pixel 10 is bit 5 of byte 1; at
          // 4 bits, pixel 3 is the low nibble of byte 1.
          uint32_t index = row[x * bpp / 8];
          if (bpp == 4) index = x % 2 ? index & 0x0F : index >> 4;
          if (bpp == 1) index = (index >> (7 - x % 8)) & 1;
          if (index >= palette.size()) return false;
          argb = palette[index];
          break;
        }
        case 24:
          argb = Opaque | static_cast<uint32_t>(row[3 * x + 2]) << 16 |
                 static_cast<uint32_t>(row[3 * x + 1]) << 8 | row[3 * x];
          break;
        default: {
          const uint32_t pixel = bpp == 16 ? Little16(row + 2 * x) : Little32(row + 4 * x);
          const uint32_t alpha = useAlpha ? channels[3].Get(pixel) : 255;
          alphaSeen |= alpha;
          argb = alpha << 24 | channels[0].Get(pixel) << 16 | channels[1].Get(pixel) << 8 |
                 channels[2].Get(pixel);
        }
      }
      out[x] = argb;
    }
  }
  // An alpha channel that is zero everywhere is unused, not a fully transparent image.
  if (useAlpha && alphaSeen == 0)
    for (uint32_t& pixel : image.pixels) pixel |= Opaque;
  return true;
}

// Follows two-byte codes with a cursor (x, y). The read position starts below size and each
// advance follows a check of size - at, so that unsigned difference cannot wrap. Between codes x
// may rest at w and y at h, one past the edge, which is why runs test both before writing.
bool DecodeRunLength(const uint8_t* data, size_t size, const Layout& layout,
                     const std::vector<uint32_t>& palette, Image& image) {
  const int64_t w = layout.width, h = layout.height;
  const bool four = layout.compression == Rle4;
  image.pixels.assign(static_cast<size_t>(w * h), Opaque);
  int64_t x = 0, y = 0;  // y counts stored rows, from the bottom
  size_t at = static_cast<size_t>(layout.pixelOffset);
  // Tests only the index; callers must have made sure that y < h and that the run fits in the row.
  auto put = [&](uint32_t index) {
    if (index >= palette.size()) return false;
    image.pixels[static_cast<size_t>((h - 1 - y) * w + x)] = palette[index];
    ++x;
    return true;
  };
  while (true) {
    if (size - at < 2) return y >= h;  // the data ended: whole only if every row was done
    const uint32_t count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {  // a run of one index, or two alternating nibbles
      // A run never spills into the next row: once x is w, even a count of 1 is refused.
      if (y >= h || x + count > w) return false;
      for (uint32_t i = 0; i < count; ++i) {
        // Value 0x12 with a count of 3 gives 1, 2, 1.
        const uint32_t index = four ? (i % 2 ? value & 0x0F : value >> 4) : value;
        if (!put(index)) return false;
      }
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        // y may reach h, since the last row can have its own end-of-line code before the end of
        // bitmap.
        if (++y > h) return false;
        break;
      case 1:  // end of bitmap
        return true;
      case 2:  // move right and up
        if (size - at < 2) return false;
        x += data[at];
        y += data[at + 1];
        at += 2;
        if (x > w || y > h) return false;
        break;
      default: {  // absolute: `value` indices, padded to a 16-bit boundary
        // Five 4-bit indices take 3 bytes and are padded to 4.
        const size_t bytes = four ? (value + 1) / 2 : value;
        const size_t padded = bytes + (bytes & 1);
        if (size - at < padded) return false;
        if (y >= h || x + value > w) return false;
        for (uint32_t i = 0; i < value; ++i) {
          const uint32_t index =
              four ? (i % 2 ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4) : data[at + i];
          if (!put(index)) return false;
        }
        at += padded;
      }
    }
  }
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, Image& out, int64_t maxPixels) {
  out = Image{};
  if (data == nullptr) return false;
  Layout layout;
  if (!ReadLayout(data, size, std::min(maxPixels, MaxBmpPixels), layout)) return false;
  std::vector<uint32_t> palette;
  if (!ReadPalette(data, layout, palette)) return false;
  // Decoding goes into a local image that is moved to out only on success, so a failure halfway
  // leaves out empty.
  Image image;
  image.width = static_cast<int32_t>(layout.width);
  image.height = static_cast<int32_t>(layout.height);
  const bool ok = layout.compression == Rle8 || layout.compression == Rle4
                      ? DecodeRunLength(data, size, layout, palette, image)
                      : DecodeRows(data, size, layout, palette, image);
  if (!ok) return false;
  out = std::move(image);
  return true;
}

// Four times the bytes of the largest image loaded at 32 bits a pixel: room enough for any
// header, palette and gap before the pixels.
constexpr size_t MaxBmpFileBytes = size_t{16} * 1024 * 1024;

bool LoadBmpFile(const char* fileName, uint32_t colorKey, Image& out) {
  out = Image{};
  std::string bytes;
  int ignored = 0;
  if (!ReadWholeFile(fileName, MaxBmpFileBytes, bytes, ignored) ||
      !DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out,
                 MaxLoadedPixels)) {
    return false;
  }
  if (colorKey != 0) {
    for (uint32_t& pixel : out.pixels) {
      // The comparison includes alpha: a key without 0xFF on top matches no texel of an opaque
      // image.
      if (pixel == colorKey) pixel = 0x00000000u;
    }
  }
  return true;
}

}  // namespace platform
