// SPDX-License-Identifier: MIT
// Text on the memory platform: the three font descriptions, the order of their making, the
// doubled position, the colour, and what draws nothing.
#include <cstring>

#include "tests/gfx/gfx_fixture.h"

namespace {

// "ＭＳ ゴシック"
const char kFace[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
// "　潜水艦撃沈！"
const char kSunk[] = "\x81\x40\x90\xf8\x90\x85\x8a\xcd\x8c\x82\x92\xbe\x81\x49";

// The fonts are made after the base set-up, so each test starts with their making already
// attempted and logged.
class TextTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    CreateFonts();
  }
};

TEST_F(TextTest, ThreeFontsDescribedMadeAndTheirDescriptionsDeleted) {
  // All three descriptions are made before the first font and deleted only after the last, since
  // each font is made from its description; the finished fonts no longer need them.
  const std::vector<std::string> expected = {
      std::string("CreateGdiFont 12 \"") + kFace + "\"",
      std::string("CreateGdiFont 32 \"") + kFace + "\"",
      std::string("CreateGdiFont 48 \"") + kFace + "\"",
      "CreateFont 1", "CreateFont 2", "CreateFont 3",
      "DeleteObject 1", "DeleteObject 2", "DeleteObject 3"};
  EXPECT_EQ(mem.Log(), expected);
  EXPECT_TRUE(mem.graphics.GdiFonts().empty());

  const int32_t heights[] = {12, 32, 48};
  ASSERT_EQ(mem.graphics.Fonts().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(fonts[i], nullptr);
    // Index i here and in the platform's list must be the same object, so that font numbers 0, 1
    // and 2 mean heights 12, 32 and 48.
    EXPECT_EQ(fonts[i], mem.graphics.Fonts()[i].get());
    const platform::gfx::FontDescription& d = mem.graphics.Fonts()[i]->description();
    EXPECT_EQ(d.height, heights[i]);
    EXPECT_EQ(d.width, 0);
    EXPECT_EQ(d.escapement, 0);
    EXPECT_EQ(d.orientation, 0);
    EXPECT_EQ(d.weight, 0);
    EXPECT_FALSE(d.italic);
    EXPECT_FALSE(d.underline);
    EXPECT_FALSE(d.strikeOut);
    EXPECT_EQ(d.charSet, 128u);
    EXPECT_EQ(d.outPrecision, 0u);
    EXPECT_EQ(d.clipPrecision, 0u);
    EXPECT_EQ(d.quality, 4u);
    EXPECT_EQ(d.pitchAndFamily, 0u);
    EXPECT_EQ(std::memcmp(d.faceName, kFace, sizeof kFace), 0);  // with its NUL
  }
}

TEST_F(TextTest, PositionDoubledColourPackedFromTheTopLeftUnclipped) {
  struct Case {
    int32_t x, y;
    uint8_t r, g, b, a;
    int32_t font;
    int32_t left, top, height;
    uint32_t color;
  };
  // The fourth case, traced: (-5, 3) doubles to (-10, 6) with no clamping at the screen's edge,
  // font 1 is 32 high, and (9, 8, 7) with alpha 128 packs to 0x80090807.
  const Case cases[] = {
      {64, 180, 255, 255, 255, 255, 1, 128, 360, 32, 0xFFFFFFFFu},
      {72, 64, 255, 0, 0, 255, 2, 144, 128, 48, 0xFFFF0000u},
      {0, 0, 1, 2, 3, 4, 0, 0, 0, 12, 0x04010203u},
      {-5, 3, 9, 8, 7, 128, 1, -10, 6, 32, 0x80090807u},
  };
  mem.ClearLog();
  for (const Case& c : cases) DrawText(c.x, c.y, kSunk, c.r, c.g, c.b, c.a, c.font);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), std::size(cases));
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i].left, cases[i].left);
    EXPECT_EQ(texts[i].top, cases[i].top);
    EXPECT_EQ(texts[i].fontHeight, cases[i].height);
    EXPECT_EQ(texts[i].color, cases[i].color);
    EXPECT_EQ(texts[i].format, platform::gfx::TextNoClip);
    EXPECT_EQ(texts[i].text, kSunk);
  }
}

TEST_F(TextTest, NothingDrawnForEmptyTextOrFontsThatDoNotExist) {
  mem.ClearLog();
  // Empty text with a valid font still reaches that font's DrawText, the one line counted below,
  // but leaves no text drawn.
  DrawText(10, 10, "", 255, 255, 255, 255, 1);
  DrawText(10, 10, kSunk, 255, 255, 255, 255, 3);
  DrawText(10, 10, kSunk, 255, 255, 255, 255, -1);
  EXPECT_TRUE(Texts().empty());
  // Fonts 3 and -1 reach no font at all.
  EXPECT_EQ(mem.CountLines("DrawText"), 1);

  ReleaseFonts();
  DrawText(10, 10, kSunk, 255, 255, 255, 255, 0);  // released: null again
  EXPECT_TRUE(Texts().empty());
}

TEST_F(TextTest, ReleasedInOrderOnceAndMadeAgainAfterAReset) {
  // The log still holds the fonts' making from SetUp, which would spoil the exact comparison
  // below.
  mem.ClearLog();
  ReleaseFonts();
  // The second call must log nothing: the first leaves the pointers null, and without that the
  // fonts would be released twice.
  ReleaseFonts();
  const std::vector<std::string> released = {"Release Font 1", "Release Font 2", "Release Font 3"};
  EXPECT_EQ(mem.Log(), released);
  for (platform::gfx::Font* font : fonts) EXPECT_EQ(font, nullptr);

  CreateFonts();
  EndFrame();
  // The reset itself has to leave usable fonts, as the test does not call CreateFonts after it. It
  // runs between frames, after EndFrame.
  ResetRenderDevice();
  ASSERT_TRUE(BeginFrame());
  DrawText(64, 180, kSunk, 255, 255, 255, 255, 1);
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].fontHeight, 32);
  EXPECT_EQ(texts[0].left, 128);
}

TEST_F(TextTest, AFontThatCouldNotBeMadeDrawsNothing) {
  ReleaseFonts();
  // Forever makes all three attempts fail, and the release before it leaves no earlier font for
  // the null checks to find.
  mem.Fail("CreateFont", platform::gfx::InvalidCall, platform::memory::Forever);
  CreateFonts();
  for (platform::gfx::Font* font : fonts) EXPECT_EQ(font, nullptr);
  DrawText(0, 0, kSunk, 255, 255, 255, 255, 2);
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
