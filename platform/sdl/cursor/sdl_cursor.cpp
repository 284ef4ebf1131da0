/*
 * Translates between the screen coordinates the game uses and the place where its picture is
 * shown. ClipCursor takes a game rectangle to window pixels, and GetCursorPos takes the pointer
 * the opposite way; both get the window and its current layout from MainLayout and subtract the
 * client origin first. Visibility is separate and rests on a counter alone.
 */
#include "platform/sdl/cursor/sdl_cursor.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/window/compositor.h"
#include "platform/sdl/window/window_layout.h"

namespace platform::sdl {

namespace {

// The pointer on the screen. Wayland tells a client where the pointer is only within its
// windows: there, its place in the window under it, on the screen where SDL has that window.
void PointerOnScreen(int& x, int& y) {
  if (!OnWayland()) {
    SDL_GetGlobalMouseState(&x, &y);
    return;
  }
  SDL_GetMouseState(&x, &y);
  // A window at (300, 200) with the pointer at (10, 5) inside it gives (310, 205); with no window
  // under the pointer nothing is added.
  if (SDL_Window* under = SDL_GetMouseFocus()) {
    int left = 0, top = 0;
    SDL_GetWindowPosition(under, &left, &top);
    x += left;
    y += top;
  }
}

}  // namespace

int32_t SdlCursor::ShowCursor(bool show) {
  // Calls add up: two hides from 0 give -2, and two shows are needed before the cursor is back. At
  // either limit the counter stays put instead of overflowing. It counts without video too.
  if (show ? counter_ < INT32_MAX : counter_ > INT32_MIN) counter_ += show ? 1 : -1;
  if (video_) SDL_ShowCursor(counter_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return counter_;
}

// With the client origin at x = 100, left 110 and right 210 become x = 10, width 100. The 64-bit
// differences cannot overflow, and an inverted rectangle gets size 0.
SDL_Rect ScreenRectToWindow(const Rect& rect, Point clientOrigin) {
  const int64_t left = int64_t{rect.left} - clientOrigin.x;
  const int64_t top = int64_t{rect.top} - clientOrigin.y;
  const int64_t width = std::max<int64_t>(0, int64_t{rect.right} - rect.left);
  const int64_t height = std::max<int64_t>(0, int64_t{rect.bottom} - rect.top);
  auto clamp = [](int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  };
  return SDL_Rect{clamp(left), clamp(top), clamp(width), clamp(height)};
}

// window is written even when this returns false; layout is filled only on true.
bool SdlCursor::MainLayout(SDL_Window*& window, PresentLayout& layout) const {
  window = windows_.SdlWindow(windows_.MainWindow());
  if (!video_ || window == nullptr) return false;
  layout = WindowLayout(window);
  return true;
}

SDL_Rect ClipRectInWindow(const Rect& rect, Point clientOrigin, const PresentLayout& layout) {
  // The rectangle in the game's client space, then where the picture shows that space.
  const SDL_Rect inGame = ScreenRectToWindow(rect, clientOrigin);
  const Point topLeft = BackBufferToClient(layout, Point{inGame.x, inGame.y});
  // Both corners go through the layout, and the size is their difference, so the picture's offset
  // and scale reach every edge. The sums are capped because x + w may pass INT32_MAX.
  const Point bottomRight = BackBufferToClient(
      layout, Point{static_cast<int32_t>(std::min<int64_t>(int64_t{inGame.x} + inGame.w, INT32_MAX)),
                    static_cast<int32_t>(std::min<int64_t>(int64_t{inGame.y} + inGame.h, INT32_MAX))});
  auto extent = [](int32_t from, int32_t to) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{to} - from, 0, INT32_MAX));
  };
  return SDL_Rect{topLeft.x, topLeft.y, extent(topLeft.x, bottomRight.x),
                  extent(topLeft.y, bottomRight.y)};
}

void SdlCursor::ClipCursor(const Rect* rect) {
  SDL_Window* window = nullptr;
  PresentLayout layout;
  if (!MainLayout(window, layout)) return;
  if (rect == nullptr) {
    SDL_SetWindowMouseRect(window, nullptr);
    return;
  }
  const SDL_Rect inWindow = ClipRectInWindow(
      *rect, windows_.ClientToScreen(windows_.MainWindow(), Point{0, 0}), layout);
  SDL_SetWindowMouseRect(window, &inWindow);
}

Point SdlCursor::GetCursorPos() {
  if (!video_) return Point{};
  int x = 0, y = 0;
  PointerOnScreen(x, y);
  SDL_Window* window = nullptr;
  PresentLayout layout;
  // Without a main window there is no picture to map through, so the raw screen position is
  // returned.
  if (!MainLayout(window, layout)) return Point{x, y};
  // Relative to the client area, into the game's space, and back on the screen.
  const Point origin = windows_.ClientToScreen(windows_.MainWindow(), Point{0, 0});
  const Point inGame =
      ClientToBackBuffer(layout, Point{static_cast<int32_t>(int64_t{x} - origin.x),
                                       static_cast<int32_t>(int64_t{y} - origin.y)});
  // The origin subtracted above is added back in 64 bits and clamped.
  return Point{static_cast<int32_t>(std::clamp<int64_t>(int64_t{inGame.x} + origin.x, INT32_MIN, INT32_MAX)),
               static_cast<int32_t>(std::clamp<int64_t>(int64_t{inGame.y} + origin.y, INT32_MIN, INT32_MAX))};
}

}  // namespace platform::sdl
