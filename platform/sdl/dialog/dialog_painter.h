// SPDX-License-Identifier: MIT
// Drawing a dialog's controls with the classic three-dimensional look: push buttons (the one
// Enter presses with the heavy border), radio buttons, group boxes and static texts, the
// focused control with a dotted outline. Everything is `scale` times as large as laid out.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/sdl/dialog/dialog_controls.h"
#include "platform/sdl/dialog/dialog_font.h"

namespace platform::sdl {

struct DialogColour {
  Uint8 r, g, b;
};

class DialogPainter {
 public:
  DialogPainter(SDL_Renderer* renderer, int scale) : renderer_(renderer), scale_(scale) {}
  ~DialogPainter();  // before the renderer goes
  DialogPainter(const DialogPainter&) = delete;
  DialogPainter& operator=(const DialogPainter&) = delete;

  // The controls' texts, drawn once in the font.
  void MakeLabels(const std::vector<Control>& controls, const DialogFont& font);
  // The whole dialog, presented.
  void Draw(const DialogControls& controls);

 private:
  using Colour = DialogColour;
  struct Label {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };

  void SetColour(Colour colour) {
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, 255);
  }
  void Fill(const SDL_Rect& rect, Colour colour);
  void Bevel(const SDL_Rect& rect, Colour topLeft, Colour bottomRight);
  void Outline(const SDL_Rect& rect, Colour colour);
  void DottedOutline(const SDL_Rect& rect);
  void DrawLabel(int index, int x, int y);
  void DrawPushButton(const DialogControls& controls, int index);
  void DrawRadio(const DialogControls& controls, int index);
  void DrawGroupBox(const Control& control, int index);

  SDL_Renderer* renderer_;
  int scale_;
  std::vector<Label> labels_;  // one for each control
};

}  // namespace platform::sdl
