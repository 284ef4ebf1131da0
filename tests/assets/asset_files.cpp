/*
 * Turns the bytes of a generated file into values the asset tests can compare: pictures with the
 * top row first, and the two checksums that PNG data carries. DecodeBmp checks the 14-byte file
 * header, then leaves the rest to DecodeDib, which also reads the images inside an icon file.
 */
#include "tests/assets/asset_files.h"

#include <fstream>
#include <iterator>

namespace assets_test {

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<Picture> DecodeDib(const Bytes& file, size_t at, int pixelRows) {
  if (file.size() < at + 40 || Le32(file, at) != 40) return std::nullopt;
  const int width = static_cast<int32_t>(Le32(file, at + 4));
  if (width <= 0 || pixelRows <= 0 || Le16(file, at + 12) != 1 || Le16(file, at + 14) != 24 ||
      Le32(file, at + 16) != 0) {
    return std::nullopt;
  }
  // Rows are padded to a multiple of 4 bytes: width 16 needs 48 and stays, width 17 needs 51 and
  // takes 52.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const size_t pixels = at + 40;
  if (file.size() < pixels + rowBytes * pixelRows) return std::nullopt;
  Picture picture{width, pixelRows, std::vector<Rgb>(static_cast<size_t>(width) * pixelRows)};
  for (int y = 0; y < pixelRows; ++y) {
    const size_t row = pixels + rowBytes * (pixelRows - 1 - y);  // bottom-up
    for (int x = 0; x < width; ++x) {
      const size_t p = row + 3 * static_cast<size_t>(x);
      picture.texels[static_cast<size_t>(y) * width + x] = {file[p + 2], file[p + 1], file[p]};
    }
  }
  return picture;
}

std::optional<Picture> DecodeBmp(const Bytes& file) {
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || Le32(file, 2) != file.size() ||
      Le32(file, 10) != 54) {
    return std::nullopt;
  }
  // Read as signed, so a top-down file's negative height fails DecodeDib's pixelRows check.
  const auto height = static_cast<int32_t>(Le32(file, 22));
  return DecodeDib(file, 14, height);
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1) is all ones or zero, which applies the polynomial without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

uint32_t Adler32(const uint8_t* data, size_t size) {
  uint64_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return static_cast<uint32_t>(b << 16 | a);
}

}  // namespace assets_test
