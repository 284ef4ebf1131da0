// SPDX-License-Identifier: MIT
// Text in three fixed Shift-JIS fonts, positioned in the logical field like the quads.
#include "gfx/text.h"

#include <cstring>

#include "gfx/render_device.h"

platform::gfx::Font* fonts[FontCount] = {nullptr, nullptr, nullptr};

namespace {
// "ＭＳ ゴシック"
constexpr char kFontFace[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr int32_t kFontHeights[FontCount] = {12, 32, 48};
}  // namespace

void CreateFonts() {
  platform::GraphicsService& system = platform::Graphics();
  platform::FontHandle gdiFonts[FontCount];
  for (int i = 0; i < FontCount; ++i) {
    platform::gfx::FontDescription description;
    description.height = kFontHeights[i];
    description.width = 0;
    description.escapement = 0;
    description.orientation = 0;
    description.weight = 0;  // don't care
    description.italic = false;
    description.underline = false;
    description.strikeOut = false;
    description.charSet = 128;  // Shift-JIS
    description.outPrecision = 0;
    description.clipPrecision = 0;
    description.quality = 4;  // antialiased
    description.pitchAndFamily = 0;
    static_assert(sizeof(kFontFace) <= sizeof(description.faceName));
    std::memcpy(description.faceName, kFontFace, sizeof(kFontFace));
    gdiFonts[i] = system.CreateGdiFont(description);
  }
  // The results are not looked at: a font that could not be made stays null and draws nothing.
  for (int i = 0; i < FontCount; ++i) system.CreateFont(renderDevice, gdiFonts[i], &fonts[i]);
  // The text fonts hold copies of the descriptions.
  for (int i = 0; i < FontCount; ++i) system.DeleteObject(gdiFonts[i]);
}

void ReleaseFonts() {
  for (int i = 0; i < FontCount; ++i) {
    platform::ReleaseAndClear(fonts[i]);
  }
}

void DrawText(int32_t x, int32_t y, const char* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
              int32_t font) {
  platform::Rect rect;
  rect.left = static_cast<int32_t>(static_cast<uint32_t>(x) << 1);
  rect.top = static_cast<int32_t>(static_cast<uint32_t>(y) << 1);
  rect.right = 0;
  rect.bottom = 0;
  const uint32_t color = PackColor(r, g, b, a);
  if (font < 0 || font >= FontCount) return;
  if (fonts[font] == nullptr) return;
  fonts[font]->DrawText(text, -1, rect, platform::gfx::TextNoClip, color);
}
