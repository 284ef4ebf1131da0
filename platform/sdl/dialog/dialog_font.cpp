/*
 * Loads the dialog's font twice from one file: first at its laid-out pixel size, to measure the
 * dialog units, then scaled up, to draw with. Rendering and measuring rest on that second font, so
 * Open must succeed before either gives anything.
 */
#include "platform/sdl/dialog/dialog_font.h"

#include <string>

#include "platform/sdl/text/text.h"

namespace platform::sdl {

DialogFont::~DialogFont() {
  if (font_ != nullptr) TTF_CloseFont(font_);
  // Only a TTF_Init that succeeded is paired with a quit, and the font closes first because it
  // needs the library.
  if (ttfStarted_) TTF_Quit();
}

bool DialogFont::Open(const DialogTemplate& dialog, bool anyFont) {
  if (TTF_Init() != 0) return false;
  ttfStarted_ = true;
  std::string file = FindJapaneseFont(SjisToUtf8(dialog.fontFace), true);
  if (file.empty() && anyFont) file = FindAnyFont();
  if (file.empty()) return false;
  // Points at 96 dots per inch, as the dialog was laid out for.
  const int points = dialog.fontPoints > 0 && dialog.fontPoints < 100 ? dialog.fontPoints : 9;
  // Adding 36, half of 72, rounds to the nearest pixel: 11 points give 1092 / 72 = 15.
  const int pixels = (points * 96 + 36) / 72;
  TTF_Font* metrics = TTF_OpenFont(file.c_str(), pixels);
  if (metrics == nullptr) return false;
  int width = 0, height = 0;
  if (TTF_SizeUTF8(metrics, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &width,
                   &height) == 0 &&
      width > 0) {
    // Mean width of the 52 letters, rounded: 312 pixels give 12, then 13 / 2 = 6.
    units_.baseX = (width / 26 + 1) / 2;
    units_.baseY = TTF_FontHeight(metrics);
  }
  TTF_CloseFont(metrics);
  font_ = TTF_OpenFont(file.c_str(), pixels * units_.scale);
  return font_ != nullptr;
}

SDL_Surface* DialogFont::Render(const std::string& utf8, ControlKind kind) const {
  if (font_ == nullptr || utf8.empty()) return nullptr;
  if (kind != ControlKind::StaticText)
    return TTF_RenderUTF8_Blended(font_, utf8.c_str(), DialogInk);
  // Lines end at "\n" or "\r\n"; a width of 0 breaks them there only.
  std::string lines = utf8;
  std::erase(lines, '\r');
  return TTF_RenderUTF8_Blended_Wrapped(font_, lines.c_str(), DialogInk, 0);
}

void DialogFont::MeasureStaticText(const char* text, int32_t& width, int32_t& height) const {
  width = height = 0;
  SDL_Surface* surface = Render(SjisToUtf8(text), ControlKind::StaticText);
  if (surface == nullptr) return;  // no text takes no room
  // The surface is in scaled pixels; the units round up so that the text fits.
  width = units_.UnitsX(surface->w);
  height = units_.UnitsY(surface->h);
  SDL_FreeSurface(surface);
}

}  // namespace platform::sdl
