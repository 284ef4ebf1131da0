/*
 * Shows, confines and locates the mouse pointer through SDL. Clip moves a screen rectangle into
 * the main window's coordinates first, and without video no SDL call changes or reads the pointer.
 */
#include "platform/sdl/system_cursor.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {

int32_t Cursor::Show(bool show) {
  // Calls nest: from 0, two hides give -2, and the pointer returns only after two shows. At either
  // int32_t limit the counter stays put instead of overflowing.
  if (show ? counter_ < INT32_MAX : counter_ > INT32_MIN) counter_ += show ? 1 : -1;
  if (video_) SDL_ShowCursor(counter_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return counter_;
}

SDL_Rect ScreenRectToWindow(const Rect& rect, Point clientOrigin) {
  // Worked out in 64 bits, since the difference of two 32-bit coordinates may not fit in 32.
  const int64_t left = int64_t{rect.left} - clientOrigin.x;
  const int64_t top = int64_t{rect.top} - clientOrigin.y;
  const int64_t width = std::max<int64_t>(0, int64_t{rect.right} - rect.left);
  const int64_t height = std::max<int64_t>(0, int64_t{rect.bottom} - rect.top);
  auto clamp = [](int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  };
  return SDL_Rect{clamp(left), clamp(top), clamp(width), clamp(height)};
}

void Cursor::Clip(const Rect* rect) {
  SDL_Window* window = windows_.SdlWindow(windows_.MainWindow());
  if (!video_ || window == nullptr) return;
  if (rect == nullptr) {
    SDL_SetWindowMouseRect(window, nullptr);
    return;
  }
  const Point origin = windows_.ClientToScreen(windows_.MainWindow(), Point{0, 0});
  const SDL_Rect inWindow = ScreenRectToWindow(*rect, origin);
  SDL_SetWindowMouseRect(window, &inWindow);
}

Point Cursor::Position() {
  if (!video_) return Point{};
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  return Point{x, y};
}

}  // namespace platform::sdl
