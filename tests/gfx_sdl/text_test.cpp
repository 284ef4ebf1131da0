// SPDX-License-Identifier: MIT
// Text through SDL_ttf and the software renderer: where it lands, that it shows Japanese
// glyphs, its colour and its translucency.
#include "tests/gfx_sdl/sdl_fixture.h"

namespace gfxsdl {
namespace {

// "  スペースキーを押してね", the title's prompt
const char kPrompt[] = "  \x83\x58\x83\x79\x81\x5b\x83\x58\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb5\x82\xc4\x82\xcb";
const char kSen[] = "\x90\xf8";    // "潜"
const char kChin[] = "\x92\xbe";   // "沈"

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0, brightest = 0;
};
Ink FindInk(const std::vector<uint32_t>& pixels) {
  Ink ink;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Rgb c = Split(pixels[static_cast<size_t>(y) * 640 + x]);
      const int level = std::max({c.r, c.g, c.b});
      if (level == 0) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
      ink.brightest = std::max(ink.brightest, level);
      ++ink.count;
    }
  }
  return ink;
}

using TextPixelsTest = SdlGraphicsTest;

TEST_F(TextPixelsTest, PromptInTheMiddleFontFromItsDoubledTopLeft) {
  ASSERT_NE(fonts[1], nullptr);
  const auto pixels = Frame([] { DrawText(64, 180, kPrompt, 255, 255, 255, 255, 1); });
  const Ink ink = FindInk(pixels);
  ASSERT_GT(ink.count, 200);
  // The cell starts at (128, 360) and is 32 pixels tall; the two leading spaces are 16
  // pixels wide each in a 32-pixel monospace gothic.
  EXPECT_GE(ink.top, 360);
  EXPECT_LE(ink.top, 368);
  EXPECT_LE(ink.bottom, 392);
  EXPECT_GE(ink.left, 128 + 28);
  EXPECT_LE(ink.left, 128 + 40);
  EXPECT_EQ(ink.brightest, 255);
}

TEST_F(TextPixelsTest, FontHeightsFollowTheCells) {
  const int cells[] = {12, 32, 48};
  int previousHeight = 0;
  for (int font = 0; font < 3; ++font) {
    SCOPED_TRACE(font);
    const auto pixels = Frame([&] { DrawText(10, 10, kSen, 255, 255, 255, 255, font); });
    const Ink ink = FindInk(pixels);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.bottom, 20 + cells[font]);
    const int height = ink.bottom - ink.top;
    EXPECT_GE(height, cells[font] * 2 / 3);  // a kanji fills most of its cell
    EXPECT_GT(height, previousHeight);
    previousHeight = height;
  }
}

TEST_F(TextPixelsTest, TwoKanjiShowTwoDifferentGlyphs) {
  const auto sen = Frame([] { DrawText(64, 64, kSen, 255, 255, 255, 255, 2); });
  const auto chin = Frame([] { DrawText(64, 64, kChin, 255, 255, 255, 255, 2); });
  const Ink a = FindInk(sen), b = FindInk(chin);
  ASSERT_GT(a.count, 100);
  ASSERT_GT(b.count, 100);
  int differing = 0;
  for (size_t i = 0; i < sen.size(); ++i) differing += Difference(sen[i], chin[i]) > 64;
  // A missing glyph would show the same box for both.
  EXPECT_GT(differing, 100);
}

TEST_F(TextPixelsTest, ColourAndAlpha) {
  const auto red = Frame([] { DrawText(72, 64, kSen, 255, 0, 0, 255, 2); });
  const auto faint = Frame([] { DrawText(72, 64, kSen, 255, 0, 0, 128, 2); });
  const Ink redInk = FindInk(red), faintInk = FindInk(faint);
  ASSERT_GT(redInk.count, 100);
  EXPECT_EQ(redInk.brightest, 255);
  EXPECT_NEAR(faintInk.brightest, 128, 2);
  for (size_t i = 0; i < red.size(); ++i) {
    const Rgb c = Split(red[i]);
    ASSERT_EQ(c.g + c.b, 0) << i;
  }
  // Cached: drawing the same text again gives the same pixels.
  EXPECT_EQ(Frame([] { DrawText(72, 64, kSen, 255, 0, 0, 255, 2); }), red);
}

TEST_F(TextPixelsTest, EmptyTextAndMissingFontsDrawNothing) {
  const auto pixels = Frame([] {
    DrawText(10, 10, "", 255, 255, 255, 255, 1);
    DrawText(10, 10, kSen, 255, 255, 255, 255, 3);
  });
  EXPECT_EQ(FindInk(pixels).count, 0);
  EXPECT_EQ(fonts[0]->DrawText(kSen, 0, platform::Rect{}, platform::gfx::TextNoClip, ~0u), 0);
}

TEST_F(TextPixelsTest, TextDrawsAsBeforeAfterAReset) {
  const auto before = Frame([] { DrawText(64, 180, kPrompt, 255, 255, 255, 255, 1); });
  platform::sdl::NotifyRenderReset();
  EXPECT_TRUE(IsDeviceLost(true));
  EXPECT_FALSE(IsDeviceLost(false));
  ResetRenderDevice();
  EXPECT_FALSE(IsDeviceLost(true));
  EXPECT_EQ(Frame([] { DrawText(64, 180, kPrompt, 255, 255, 255, 255, 1); }), before);
}

}  // namespace
}  // namespace gfxsdl
