// SPDX-License-Identifier: MIT
// The font of a dialog at the size it is drawn, and the dialog units it makes.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>

#include "platform/dialog.h"
#include "platform/sdl/dialog/dialog_units.h"

namespace platform::sdl {

// How many times as large as laid out a dialog is drawn.
constexpr int32_t DialogScale = 2;

// The ink of the texts and lines drawn on dialogs.
constexpr SDL_Color DialogInk{0, 0, 0, 255};

class DialogFont {
 public:
  DialogFont() { units_.scale = DialogScale; }
  ~DialogFont();
  DialogFont(const DialogFont&) = delete;
  DialogFont& operator=(const DialogFont&) = delete;

  // The face the dialog asks for, else a Japanese gothic, else (with anyFont) any font.
  // False when there is none; the units then stay those of a 12-pixel font.
  bool Open(const DialogTemplate& dialog, bool anyFont);
  const DialogUnits& Units() const { return units_; }
  // The size in dialog units of a static text (Shift-JIS), a line for each of its lines;
  // 0 x 0 for none or without a font.
  void MeasureStaticText(const char* text, int32_t& width, int32_t& height) const;
  // A control's text (UTF-8) in ink (a static text a line for each of its lines); null for
  // none or without a font.
  SDL_Surface* Render(const std::string& utf8, ControlKind kind) const;

 private:
  TTF_Font* font_ = nullptr;
  bool ttfStarted_ = false;
  DialogUnits units_;
};

}  // namespace platform::sdl
