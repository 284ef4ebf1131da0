// SPDX-License-Identifier: MIT
// The row functions give exactly the pixels of Put and Prepare, one pixel at a time (which
// the quad tests hold against SDL's own drawing), in each set that works several pixels at
// once (SSE2, AVX2): every alpha over every channel value, and rows of every length from any
// starting pixel, so the wide part and the rest both count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/graphics/pixel_rows.h"

namespace gfxsdl {
namespace {

using namespace platform::sdl;

uint32_t Pixel(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Each test runs with the named functions (FillRow, BlendRow ...) going to one set.
class PixelRows : public ::testing::TestWithParam<PixelRowSet> {
 protected:
  void SetUp() override {
    if (!UsePixelRows(GetParam())) {
      GTEST_SKIP() << "this processor (or this build) has no "
                   << (GetParam() == PixelRowSet::Sse2 ? "SSE2" : "AVX2");
    }
  }
  void TearDown() override { UsePixelRows(WidestPixelRowSet()); }
};

INSTANTIATE_TEST_SUITE_P(Sets, PixelRows, ::testing::Values(PixelRowSet::Sse2, PixelRowSet::Avx2),
                         [](const ::testing::TestParamInfo<PixelRowSet>& info) {
                           return std::string(info.param == PixelRowSet::Sse2 ? "Sse2" : "Avx2");
                         });

TEST_P(PixelRows, EveryAlphaOverEveryChannelValue) {
  // Pixels of every channel value (0..255 in each channel, turned so the channels differ);
  // prepared texels of every alpha with colour channels up to it.
  std::vector<uint32_t> pixels(256), sources(256);
  for (uint32_t v = 0; v < 256; ++v) pixels[v] = Pixel(v, 255 - v, (v * 7) & 0xFF, (v * 13) & 0xFF);
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t colour : {0xFFFFFFFFu, 0xFF804020u, 0xFF00FF7Fu}) {
      for (uint32_t v = 0; v < 256; ++v)
        sources[v] = Prepare(Pixel(255, v, 255 - v, (v * 5) & 0xFF), (colour >> 16) & 0xFF,
                             (colour >> 8) & 0xFF, colour & 0xFF, a, SDL_BLENDMODE_BLEND);
      std::vector<uint32_t> blended = pixels, added = pixels, filled = pixels;
      BlendRow(blended.data(), sources.data(), 256);
      AddRow(added.data(), sources.data(), 256);
      BlendFillRow(filled.data(), 256, sources[a]);
      for (uint32_t v = 0; v < 256; ++v) {
        uint32_t blend = pixels[v], add = pixels[v], fill = pixels[v];
        Put<SDL_BLENDMODE_BLEND>(blend, sources[v]);
        Put<SDL_BLENDMODE_ADD>(add, sources[v]);
        Put<SDL_BLENDMODE_BLEND>(fill, sources[a]);
        ASSERT_EQ(blended[v], blend) << "alpha " << a << " value " << v;
        ASSERT_EQ(added[v], add) << "alpha " << a << " value " << v;
        ASSERT_EQ(filled[v], fill) << "alpha " << a << " value " << v;
      }
    }
  }
}

TEST_P(PixelRows, PrepareEveryTexelChannelWithEveryColourChannel) {
  std::vector<uint32_t> texels(256), prepared(256);
  for (uint32_t c = 0; c < 256; ++c) {
    for (uint32_t t = 0; t < 256; ++t) texels[t] = Pixel(t, 255 - t, t, (t * 3) & 0xFF);
    const uint32_t colour = Pixel(c, (c * 11) & 0xFF, 255 - c, c);
    for (SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD}) {
      PrepareRow(prepared.data(), texels.data(), 256, colour, mode);
      for (uint32_t t = 0; t < 256; ++t) {
        ASSERT_EQ(prepared[t], Prepare(texels[t], (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                                       colour & 0xFF, colour >> 24, mode))
            << "colour " << std::hex << colour << " texel " << texels[t] << " mode " << mode;
      }
    }
  }
}

TEST_P(PixelRows, RowsOfEveryLengthFromAnyPixel) {
  std::mt19937 random(15);
  std::vector<uint32_t> texels(64), prepared(64), pixels(64);
  for (int length = 0; length <= 40; ++length) {
    for (int start = 0; start < 8; ++start) {
      SCOPED_TRACE("length " + std::to_string(length) + " from " + std::to_string(start));
      for (uint32_t& t : texels) t = random() & (random() % 3 == 0 ? 0x00FFFFFFu : 0xFFFFFFFFu);
      for (uint32_t& p : pixels) p = random();
      const uint32_t colour = random() | 0x80000000u;
      PrepareRow(prepared.data() + start, texels.data() + start, length, colour, SDL_BLENDMODE_BLEND);
      std::vector<uint32_t> blended = pixels, added = pixels, copied = pixels, filled = pixels,
                            addFilled = pixels, solid = pixels;
      BlendRow(blended.data() + start, prepared.data() + start, length);
      AddRow(added.data() + start, prepared.data() + start, length);
      CopyOpaqueRow(copied.data() + start, texels.data() + start, length);
      BlendFillRow(filled.data() + start, length, prepared[start]);
      AddFillRow(addFilled.data() + start, length, prepared[start]);
      FillRow(solid.data() + start, length, colour);
      for (int i = 0; i < 64; ++i) {
        const bool inRow = i >= start && i < start + length;
        uint32_t blend = pixels[i], add = pixels[i], copy = pixels[i], fill = pixels[i],
                 addFill = pixels[i];
        if (inRow) {
          ASSERT_EQ(prepared[i], Prepare(texels[i], (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                                         colour & 0xFF, colour >> 24, SDL_BLENDMODE_BLEND));
          Put<SDL_BLENDMODE_BLEND>(blend, prepared[i]);
          Put<SDL_BLENDMODE_ADD>(add, prepared[i]);
          if ((texels[i] >> 24) != 0) copy = texels[i];
          Put<SDL_BLENDMODE_BLEND>(fill, prepared[start]);
          Put<SDL_BLENDMODE_ADD>(addFill, prepared[start]);
        }
        ASSERT_EQ(blended[i], blend) << i;
        ASSERT_EQ(added[i], add) << i;
        ASSERT_EQ(copied[i], copy) << i;
        ASSERT_EQ(filled[i], fill) << i;
        ASSERT_EQ(addFilled[i], addFill) << i;
        ASSERT_EQ(solid[i], inRow ? colour : pixels[i]) << i;
      }
    }
  }
}

// Stepping through a block of texels as a turned quad does: the texels met are the one-at-a-
// time stepping's, with each coordinate clamped to the block at both ends, going either way.
TEST_P(PixelRows, StepTexelsMeetsTheTexelsOfTheOneAtATimeStepping) {
  std::mt19937 random(28);
  std::vector<uint32_t> block(30 * 20);
  for (uint32_t& texel : block) texel = random();
  const TexelSteps16 cases[] = {
      {block.data(), 30, 29, 19, 0, 0, 65536, 0},                // along the first row
      {block.data(), 30, 29, 19, 5 << 16, 3 << 16, 40000, 30000},  // across, a little steeper
      {block.data(), 30, 29, 19, 29 << 16, 19 << 16, -70000, -50000},  // back, off the block
      {block.data(), 30, 29, 19, -3 << 16, 25 << 16, 90000, -120000},  // clamped at both ends
  };
  std::vector<uint32_t> stepped(48), expected(48);
  for (const TexelSteps16& steps : cases) {
    for (int n = 0; n <= 40; ++n) {
      std::fill(stepped.begin(), stepped.end(), 0u);
      std::fill(expected.begin(), expected.end(), 0u);
      StepTexels(steps, n, stepped.data());
      PixelRowsOf(PixelRowSet::Plain)->stepTexels(steps, n, expected.data());
      ASSERT_EQ(stepped, expected) << "from (" << steps.x << ", " << steps.y << "), " << n << " texels";
    }
  }
}

}  // namespace
}  // namespace gfxsdl
