// SPDX-License-Identifier: MIT
// The cursor service over SDL: visibility by a display counter, clipping to a rectangle of
// the screen, and the position on the screen. The main window's client area counts as the
// back buffer that the device presenting into it draws, wherever and however large the
// picture is shown in it (PresentLayout): the position and the clipping go through the same
// mapping as the picture.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/cursor.h"
#include "platform/sdl/graphics/present_layout.h"
#include "platform/sdl/window/window_system.h"

namespace platform::sdl {

class SdlCursor final : public CursorService {
 public:
  SdlCursor(WindowSystem& windows, bool videoAvailable)
      : windows_(windows), video_(videoAvailable) {}

  // The cursor shows while the counter (0 at start) is 0 or more.
  int32_t ShowCursor(bool show) override;
  // Confines the cursor to a screen rectangle within the main window; null releases it.
  void ClipCursor(const Rect* rect) override;
  Point GetCursorPos() override;

 private:
  // How the main window shows the picture now; false without a main window.
  bool MainLayout(SDL_Window*& window, PresentLayout& layout) const;

  WindowSystem& windows_;
  bool video_;
  int32_t counter_ = 0;
};

// A screen rectangle (right and bottom exclusive) in the coordinates of a window whose client
// area starts at the given screen point, as SDL takes it.
SDL_Rect ScreenRectToWindow(const Rect& rect, Point clientOrigin);
// The game's clipping rectangle (screen coordinates, right and bottom exclusive) as the
// rectangle of the window's client area that SDL confines the cursor to: the part of the
// picture that shows those pixels of the game's client space.
SDL_Rect ClipRectInWindow(const Rect& rect, Point clientOrigin, const PresentLayout& layout);

}  // namespace platform::sdl
