/*
 * Turns 32-bit pixels into 24-bit BMP bytes, in memory or on disk. SaveBmp24 writes what
 * EncodeBmp24 returns; EncodeBmp24 puts the file header in front and lets AppendBmp24Image add the
 * info header and the rows, a step that can also be called alone. Both encoders run the same size
 * check before their first byte, so a refused picture adds nothing to the output.
 */
#include "platform/bmp_writer.h"

#include <cstdio>

namespace platform {

namespace {

constexpr uint32_t FileHeaderBytes = 14;
constexpr uint32_t InfoHeaderBytes = 40;
constexpr uint32_t PixelsPerMetre = 2835;  // 72 dpi

void PutLittle16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutLittle32(std::vector<uint8_t>& out, uint32_t value) {
  // The low half goes first, so the bytes come out little-endian on any host.
  PutLittle16(out, value & 0xFFFF);
  PutLittle16(out, value >> 16);
}

bool Accepted(std::span<const uint32_t> pixels, int32_t width, int32_t height) {
  return width > 0 && height > 0 && width <= MaxBmpWriteSide && height <= MaxBmpWriteSide &&
         pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
}

// Rounds up to a multiple of 4: width 5 gives 15 + 3 = 18, masked to 16. At the largest side,
// 98304 bytes times 32768 rows is 3221225472, which still fits in 32 bits.
uint32_t RowBytes(int32_t width) { return (static_cast<uint32_t>(width) * 3 + 3) & ~3u; }

}  // namespace

bool AppendBmp24Image(std::vector<uint8_t>& out, std::span<const uint32_t> pixels, int32_t width,
                      int32_t height, int32_t heightField, uint32_t extraBytes) {
  if (!Accepted(pixels, width, height)) return false;
  const uint32_t rowBytes = RowBytes(width);
  PutLittle32(out, InfoHeaderBytes);
  PutLittle32(out, static_cast<uint32_t>(width));
  // Only this field takes heightField; the size and the row loop use height, the number of rows
  // really present in pixels.
  PutLittle32(out, static_cast<uint32_t>(heightField));  // positive: rows bottom-up
  PutLittle16(out, 1);   // planes
  PutLittle16(out, 24);  // bits per pixel
  PutLittle32(out, 0);   // no compression
  PutLittle32(out, rowBytes * static_cast<uint32_t>(height) + extraBytes);
  PutLittle32(out, PixelsPerMetre);
  PutLittle32(out, PixelsPerMetre);
  PutLittle32(out, 0);  // no palette
  PutLittle32(out, 0);
  out.reserve(out.size() + static_cast<size_t>(rowBytes) * static_cast<size_t>(height));
  for (int32_t y = height - 1; y >= 0; --y) {
    const uint32_t* row = &pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
    for (int32_t x = 0; x < width; ++x) {
      out.push_back(static_cast<uint8_t>(row[x]));        // blue
      out.push_back(static_cast<uint8_t>(row[x] >> 8));   // green
      out.push_back(static_cast<uint8_t>(row[x] >> 16));  // red
    }
    out.insert(out.end(), rowBytes - static_cast<uint32_t>(width) * 3, 0);
  }
  return true;
}

std::vector<uint8_t> EncodeBmp24(std::span<const uint32_t> pixels, int32_t width, int32_t height) {
  std::vector<uint8_t> out;
  if (!Accepted(pixels, width, height)) return out;
  const uint32_t headers = FileHeaderBytes + InfoHeaderBytes;
  out.push_back('B');
  out.push_back('M');
  PutLittle32(out, headers + RowBytes(width) * static_cast<uint32_t>(height));
  PutLittle32(out, 0);  // reserved
  PutLittle32(out, headers);
  // The result needs no check, as the same sizes passed Accepted above.
  AppendBmp24Image(out, pixels, width, height, height, 0);
  return out;
}

bool SaveBmp24(const char* fileName, std::span<const uint32_t> pixels, int32_t width,
               int32_t height) {
  if (fileName == nullptr) return false;
  const std::vector<uint8_t> bytes = EncodeBmp24(pixels, width, height);
  if (bytes.empty()) return false;
  std::FILE* file = std::fopen(fileName, "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered bytes, so a full disk may only show up here.
  if (std::fclose(file) != 0) ok = false;
  if (!ok) std::remove(fileName);  // no half-written picture left behind
  return ok;
}

}  // namespace platform
