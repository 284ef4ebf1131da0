// SPDX-License-Identifier: MIT
// BMP decoding: each stored form against the texels it must give, and the malformed files
// that must give false.
#include "platform/bmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform_memory/bmp_writer.h"

using platform::DecodeBmp;
using platform::Image;
using bmptest::Bmp;
using bmptest::Rows;

namespace {

constexpr uint32_t K = 0xFF000000, W = 0xFFFFFFFF, R = 0xFFFF0000, G = 0xFF00FF00,
                   B = 0xFF0000FF;

struct GoodCase {
  std::string name;
  std::vector<uint8_t> file;
  int32_t width, height;
  std::vector<uint32_t> pixels;  // top row first
};

Bmp Paletted(uint16_t bpp, int32_t width, int32_t height, std::vector<std::vector<uint8_t>> rows) {
  Bmp bmp;
  bmp.width = width;
  bmp.height = height;
  bmp.bpp = bpp;
  bmp.palette = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
  bmp.pixels = Rows(rows);
  return bmp;
}

std::vector<GoodCase> GoodCases() {
  std::vector<GoodCase> cases;
  // Rows are stored bottom row first unless the height is negative.
  {
    Bmp bmp = Paletted(1, 3, 2, {{0b10100000}, {0b01000000}});
    bmp.palette = {0x000000, 0xFFFFFF};
    cases.push_back({"1 bit", bmp.Build(), 3, 2, {K, W, K, W, K, W}});
  }
  cases.push_back({"4 bit", Paletted(4, 3, 2, {{0x12, 0x30}, {0x40, 0x10}}).Build(), 3, 2,
                   {B, K, W, W, R, G}});
  cases.push_back({"8 bit top-down", Paletted(8, 2, -2, {{1, 2}, {3, 4}}).Build(), 2, 2,
                   {W, R, G, B}});
  {
    Bmp bmp = Paletted(8, 2, 1, {{2, 1}});
    bmp.colorsUsed = 3;  // a short palette
    bmp.palette = {0x000000, 0xFFFFFF, 0xFF0000};
    cases.push_back({"8 bit, 3 colours", bmp.Build(), 2, 1, {R, W}});
  }
  {
    Bmp bmp = Paletted(8, 2, 1, {{2, 1}});
    bmp.headerSize = 12;  // the core header, three-byte palette entries
    bmp.palette = {0x000000, 0xFFFFFF, 0xFF0000};
    cases.push_back({"core 8 bit", bmp.Build(), 2, 1, {R, W}});
  }
  {
    Bmp bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.bpp = 24;
    bmp.pixels = Rows({{0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0, 0, 0, 0xFF, 0}});
    cases.push_back({"24 bit, padded rows", bmp.Build(), 2, 2, {B, G, R, W}});
    bmp.headerSize = 12;
    cases.push_back({"core 24 bit", bmp.Build(), 2, 2, {B, G, R, W}});
  }
  {
    Bmp bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bpp = 16;  // 5-5-5
    bmp.pixels = Rows({{0x00, 0x7C, 0x1F, 0x00}});
    cases.push_back({"16 bit 555", bmp.Build(), 2, 1, {R, B}});
    bmp.compression = 3;
    bmp.masks = {0xF800, 0x07E0, 0x001F};
    bmp.pixels = Rows({{0xE0, 0x07, 0xFF, 0xFF}});
    cases.push_back({"16 bit 565 masks", bmp.Build(), 2, 1, {G, W}});
  }
  {
    Bmp bmp;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bpp = 32;  // plain 32 bit: the fourth byte is unused
    bmp.pixels = Rows({{0, 0, 0xFF, 0x00, 0xFF, 0, 0, 0x12}});
    cases.push_back({"32 bit plain", bmp.Build(), 2, 1, {R, B}});
    bmp.headerSize = 124;
    bmp.compression = 3;
    bmp.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    cases.push_back({"32 bit with alpha", bmp.Build(), 2, 1, {0x00FF0000, 0x120000FF}});
    bmp.pixels = Rows({{0, 0, 0xFF, 0, 0xFF, 0, 0, 0}});
    cases.push_back({"32 bit, alpha all zero", bmp.Build(), 2, 1, {R, B}});
    bmp.headerSize = 108;
    bmp.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};  // red and blue swapped, no alpha
    cases.push_back({"32 bit masks, V4", bmp.Build(), 2, 1, {B, R}});
  }
  {
    // 4 x 3: a run, end of line; absolute three, run one; delta over a row; end of bitmap.
    Bmp bmp = Paletted(8, 4, 3, {});
    bmp.compression = 1;
    bmp.pixels = {4, 1, 0, 0, 0, 3, 2, 3, 4, 0, 1, 1, 0, 0, 0, 2, 0, 1, 0, 1};
    cases.push_back({"RLE8", bmp.Build(), 4, 3,
                     {K, K, K, K,  // skipped by the delta
                      R, G, B, W,  //
                      W, W, W, W}});
  }
  {
    Bmp bmp = Paletted(4, 5, 2, {});
    bmp.compression = 2;
    // Row 0: five alternating nibbles 1,2,1,2,1. Row 1: absolute 3,4,0 then a run of 2 x 1.
    bmp.pixels = {5, 0x12, 0, 0, 0, 3, 0x34, 0x00, 2, 0x11, 0, 1};
    cases.push_back({"RLE4", bmp.Build(), 5, 2, {G, B, K, W, W, W, R, W, R, W}});
  }
  return cases;
}

}  // namespace

TEST(DecodeBmp, DecodesEveryStoredForm) {
  for (const GoodCase& c : GoodCases()) {
    SCOPED_TRACE(c.name);
    Image image;
    ASSERT_TRUE(DecodeBmp(c.file.data(), c.file.size(), image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    EXPECT_EQ(image.pixels, c.pixels);
  }
}

TEST(DecodeBmp, RefusesMalformedFiles) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  auto add = [&cases](std::string name, const Bmp& bmp) { cases.push_back({name, bmp.Build()}); };
  Bmp rgb;
  rgb.width = 2;
  rgb.height = 2;
  rgb.bpp = 24;
  rgb.pixels = Rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
  {
    std::vector<uint8_t> file = rgb.Build();
    file.resize(file.size() - 3);  // the last row without its padding is fine, a texel less not
    cases.push_back({"truncated pixels", file});
    file = rgb.Build();
    file.resize(30);
    cases.push_back({"truncated header", file});
    file = rgb.Build();
    file[0] = 'M';
    cases.push_back({"not BM", file});
  }
  Bmp b = rgb;
  b.offsetDelta = 1000;
  add("offset past the end", b);
  b.offsetDelta = -20;
  add("offset inside the header", b);
  b = rgb;
  b.width = 20000;
  add("too wide", b);
  b = rgb;
  b.width = 16384;
  b.height = 16384;
  add("too many pixels", b);
  b = rgb;
  b.width = 0;
  add("zero width", b);
  b = rgb;
  b.height = 0;
  add("zero height", b);
  b = rgb;
  b.width = -2;
  add("negative width", b);
  b = rgb;
  b.headerSize = 64;
  add("unknown header", b);
  b = rgb;
  b.compression = 4;
  add("embedded JPEG", b);
  b = rgb;
  b.compression = 3;
  b.masks = {0xFF0000, 0xFF00, 0xFF};
  add("masks on 24 bit", b);
  b = rgb;
  b.bpp = 32;
  b.compression = 3;
  b.masks = {0xF0F00000, 0xFF00, 0xFF};
  add("broken mask", b);
  b = Paletted(8, 2, 1, {{1, 5}});
  b.palette = {0x000000, 0xFFFFFF};
  add("index past the palette", b);
  b = Paletted(8, 2, 1, {{1, 1}});
  b.palette = {};
  add("no palette", b);
  b = Paletted(8, 4, 2, {});
  b.compression = 1;
  b.pixels = {5, 1, 0, 1};
  add("RLE run past the edge", b);
  b.pixels = {0, 3, 1, 1, 1, 1, 0, 1};
  b.width = 2;
  add("RLE absolute past the edge", b);
  b.width = 4;
  b.pixels = {0, 2, 1, 5, 0, 1};
  add("RLE delta past the top", b);
  b.pixels = {4, 1, 0, 0, 2};
  add("RLE truncated", b);
  b.pixels = {4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 1};
  add("RLE rows past the top", b);
  b.pixels = {4, 1, 0, 0, 4, 1, 0, 1};
  b.height = -2;
  add("RLE top-down", b);
  b = Paletted(4, 4, 1, {});
  b.compression = 2;
  b.palette = {0x000000, 0xFFFFFF};
  b.colorsUsed = 2;
  b.pixels = {4, 0x17, 0, 1};
  add("RLE4 index past the palette", b);

  for (const auto& [name, file] : cases) {
    SCOPED_TRACE(name);
    Image image;
    image.width = 7;
    EXPECT_FALSE(DecodeBmp(file.data(), file.size(), image));
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(image.pixels.empty());
  }
  Image image;
  EXPECT_FALSE(DecodeBmp(nullptr, 0, image));
}

// Every prefix of a valid file, and every single-byte change in its headers, decodes or is
// refused without touching memory it should not (the sanitizer build checks that).
TEST(DecodeBmp, SurvivesEveryPrefixAndHeaderByte) {
  Bmp bmp = Paletted(8, 3, 2, {});
  bmp.compression = 1;
  bmp.pixels = {3, 1, 0, 0, 0, 3, 2, 3, 4, 0, 0, 1};
  const std::vector<uint8_t> file = bmp.Build();
  Image image;
  for (size_t n = 0; n < file.size(); ++n) DecodeBmp(file.data(), n, image);
  for (size_t at = 0; at < 54; ++at) {
    for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
      std::vector<uint8_t> changed = file;
      changed[at] = static_cast<uint8_t>(value);
      if (DecodeBmp(changed.data(), changed.size(), image)) {
        EXPECT_EQ(image.pixels.size(),
                  static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
      }
    }
  }
}

// A caller's limit of pixels refuses a larger image before it takes memory for it, whatever
// little the file holds (a run-length file may skip every pixel).
TEST(DecodeBmp, TakesNoMoreThanTheCallersPixels) {
  Bmp b = Paletted(8, 3, 2, {});
  b.compression = 1;
  b.pixels = {0, 1};  // the end of the bitmap at once
  const std::vector<uint8_t> file = b.Build();
  Image image;
  EXPECT_TRUE(DecodeBmp(file.data(), file.size(), image, 6));
  EXPECT_EQ(image.pixels, std::vector<uint32_t>(6, K));
  EXPECT_FALSE(DecodeBmp(file.data(), file.size(), image, 5));
  EXPECT_TRUE(image.pixels.empty());
}
