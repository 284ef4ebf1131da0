// SPDX-License-Identifier: MIT
// The icon in its three forms: the icon file with both sizes, the BMPs the window loads and
// the PNGs of the desktop entry, all holding the same pictures: the larger PNGs are the
// 32 x 32 art (or the 16 x 16 one, where 32 does not divide the size) enlarged by a whole
// number, each texel a square block.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/assets/asset_files.h"

using namespace assets_test;

namespace {

Picture IconBmp(int size) {
  auto picture = DecodeBmp(ReadFile(ResDir() / ("icon-" + std::to_string(size) + ".bmp")));
  EXPECT_TRUE(picture) << "icon-" << size << ".bmp";
  return picture.value_or(Picture{});
}

// Decodes an 8-bit RGB PNG whose zlib stream holds stored blocks, checking every CRC and
// the Adler-32 on the way.
std::optional<Picture> DecodeStoredPng(const Bytes& file) {
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) return std::nullopt;
  size_t at = 8;
  int width = 0, height = 0;
  Bytes zlib;
  bool ended = false;
  std::vector<std::string> order;
  while (at + 12 <= file.size() && !ended) {
    const uint32_t length = Be32(file, at);
    if (at + 12 + length > file.size()) return std::nullopt;
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    if (Crc32(file.data() + at + 4, length + 4) != Be32(file, at + 8 + length)) {
      ADD_FAILURE() << "bad CRC on " << type;
      return std::nullopt;
    }
    const size_t data = at + 8;
    order.push_back(type);
    if (type == "IHDR") {
      if (length != 13) return std::nullopt;
      width = static_cast<int>(Be32(file, data));
      height = static_cast<int>(Be32(file, data + 4));
      if (file[data + 8] != 8 || file[data + 9] != 2 || file[data + 10] != 0 ||
          file[data + 11] != 0 || file[data + 12] != 0) {
        return std::nullopt;
      }
    } else if (type == "IDAT") {
      zlib.insert(zlib.end(), file.begin() + data, file.begin() + data + length);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  EXPECT_EQ(at, file.size()) << "bytes after IEND";
  if (!ended || order.front() != "IHDR" || zlib.size() < 6) return std::nullopt;
  // zlib header: deflate, and the check bits.
  if ((zlib[0] & 0x0F) != 8 || (zlib[0] << 8 | zlib[1]) % 31 != 0 || (zlib[1] & 0x20)) {
    return std::nullopt;
  }
  Bytes raw;
  size_t z = 2;
  for (bool last = false; !last;) {
    if (z + 5 > zlib.size() || (zlib[z] & 0x06) != 0) return std::nullopt;  // stored only
    last = zlib[z] & 1;
    const uint32_t len = Le16(zlib, z + 1), nlen = Le16(zlib, z + 3);
    if ((len ^ 0xFFFF) != nlen || z + 5 + len > zlib.size()) return std::nullopt;
    raw.insert(raw.end(), zlib.begin() + z + 5, zlib.begin() + z + 5 + len);
    z += 5 + len;
  }
  if (z + 4 != zlib.size() || Be32(zlib, z) != Adler32(raw.data(), raw.size())) {
    return std::nullopt;
  }
  if (raw.size() != static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width))) {
    return std::nullopt;
  }
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(y) * (1 + 3 * width);
    if (raw[row] != 0) return std::nullopt;  // no filter
    for (int x = 0; x < width; ++x) {
      const size_t p = row + 1 + 3 * static_cast<size_t>(x);
      picture.texels.push_back({raw[p], raw[p + 1], raw[p + 2]});
    }
  }
  return picture;
}

TEST(Icon, BmpsAreSquare24BitPictures) {
  for (int size : {32, 16}) {
    const Picture icon = IconBmp(size);
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
    // The submarine is on it: its yellow hull.
    int yellow = 0;
    for (const Rgb& c : icon.texels) yellow += c.r > 200 && c.g > 150 && c.b < 170;
    EXPECT_GE(yellow, size * size / 16) << size;
  }
}

TEST(Icon, PngsAreValidAndShowTheArtEnlargedByWholeNumbers) {
  const std::set<int> sizes(IconSizes().begin(), IconSizes().end());
  for (int size : {16, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.count(size)) << size;
  for (int size : IconSizes()) {
    SCOPED_TRACE(size);
    const auto png = DecodeStoredPng(ReadFile(ResDir() / ("icon-" + std::to_string(size) + ".png")));
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, size);
    ASSERT_EQ(png->height, size);
    const int base = size % 32 == 0 ? 32 : 16;
    const int factor = size / base;
    const Picture art = IconBmp(base);
    int wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) wrong += !(png->At(x, y) == art.At(x / factor, y / factor));
    EXPECT_EQ(wrong, 0) << "texels that are not their block's";
  }
}

TEST(Icon, LargePngsAreThe32PixelPictureEnlarged) {
  const Picture small = IconBmp(32);
  for (int size : {192, 512}) {
    SCOPED_TRACE(size);
    const auto png =
        DecodeStoredPng(ReadFile(ResDir() / ("icon-" + std::to_string(size) + ".png")));
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, size);
    ASSERT_EQ(png->height, size);
    const int factor = size / 32;
    int unlike = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) unlike += !(png->At(x, y) == small.At(x / factor, y / factor));
    EXPECT_EQ(unlike, 0);
  }
}

TEST(Icon, IcoHoldsBoth24BitImagesWithMasks) {
  const Bytes ico = ReadFile(ResDir() / "icon.ico");
  ASSERT_GE(ico.size(), 6u + 2 * 16u);
  EXPECT_EQ(Le16(ico, 0), 0u);
  EXPECT_EQ(Le16(ico, 2), 1u);  // icon
  ASSERT_EQ(Le16(ico, 4), 2u);
  size_t end = 6 + 2 * 16;
  const int sizes[] = {32, 16};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(sizes[i]);
    const size_t entry = 6 + 16 * static_cast<size_t>(i);
    const int size = sizes[i];
    EXPECT_EQ(ico[entry], size);
    EXPECT_EQ(ico[entry + 1], size);
    EXPECT_EQ(Le16(ico, entry + 4), 1u);
    EXPECT_EQ(Le16(ico, entry + 6), 24u);
    const uint32_t bytes = Le32(ico, entry + 8), offset = Le32(ico, entry + 12);
    EXPECT_EQ(offset, end);  // images follow one another
    ASSERT_LE(static_cast<size_t>(offset) + bytes, ico.size());
    // Header, the colour rows, then a 1-bit AND mask with rows padded to 32 bits.
    const size_t maskBytes = ((size + 31) / 32) * 4 * static_cast<size_t>(size);
    EXPECT_EQ(bytes, 40 + static_cast<size_t>(size) * ((size * 3 + 3) & ~3) + maskBytes);
    EXPECT_EQ(static_cast<int32_t>(Le32(ico, offset + 8)), 2 * size);  // colour + mask
    const auto image = DecodeDib(ico, offset, size);
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->texels == IconBmp(size).texels);
    end = offset + bytes;
  }
  EXPECT_EQ(end, ico.size());
}

}  // namespace
