// SPDX-License-Identifier: MIT
// Reading the generated data files back, independently of the generator's own code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assets_test {

using Bytes = std::vector<uint8_t>;

inline std::filesystem::path ResDir() { return std::filesystem::path(NAKRULEN_SOURCE_DIR) / "res"; }
inline std::filesystem::path GeneratorPath() {
  return std::filesystem::path(NAKRULEN_BINARY_DIR) / "nakrulen-assetgen";
}

// The sizes of the desktop's icons, icon-N.png (NAKRULEN_ICON_SIZES in CMakeLists.txt).
inline const std::vector<int>& IconSizes() {
  static const std::vector<int> sizes = {NAKRULEN_ICON_SIZES};
  return sizes;
}

// Every file the generator writes.
inline const std::vector<std::string>& GeneratedNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list = {"image.bmp", "icon.ico", "icon-32.bmp", "icon-16.bmp",
                                     "piko.wav",  "ban.wav",  "syu.wav",     "gogo.wav",
                                     "ga.wav"};
    for (const int size : IconSizes()) list.push_back("icon-" + std::to_string(size) + ".png");
    return list;
  }();
  return names;
}

Bytes ReadFile(const std::filesystem::path& path);  // empty when missing

inline uint32_t Le16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
inline uint32_t Le32(const Bytes& b, size_t at) {
  return Le16(b, at) | static_cast<uint32_t>(Le16(b, at + 2)) << 16;
}
inline uint32_t Be32(const Bytes& b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
  bool Black() const { return r == 0 && g == 0 && b == 0; }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> texels;  // top row first
  Rgb At(int x, int y) const { return texels[static_cast<size_t>(y) * width + x]; }
};

// A 24-bit uncompressed bottom-up DIB (BITMAPINFOHEADER) at `at`; pixelRows is how many
// rows of pixels follow the header (for icons, half the height the header declares).
std::optional<Picture> DecodeDib(const Bytes& file, size_t at, int pixelRows);
// A whole 24-bit BMP file; nullopt if it is not one.
std::optional<Picture> DecodeBmp(const Bytes& file);

uint32_t Crc32(const uint8_t* data, size_t size);
uint32_t Adler32(const uint8_t* data, size_t size);

}  // namespace assets_test
