#include "platform/sdl/graphics/present_layout.h"

#include <algorithm>
#include <cstdint>

namespace platform::sdl {

namespace {

// a / b rounded down and up, for b > 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

int32_t Clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

PresentLayout LayoutFor(int clientWidth, int clientHeight, bool wholeNumbersOnly) {
  PresentLayout layout;
  const int64_t w = std::max(clientWidth, 1), h = std::max(clientHeight, 1);
  const int64_t whole = std::min(w / BackBufferWidth, h / BackBufferHeight);
  if (wholeNumbersOnly && whole >= 1) {
    layout.width = static_cast<int>(whole * BackBufferWidth);
    layout.height = static_cast<int>(whole * BackBufferHeight);
  } else if (w * BackBufferHeight >= h * BackBufferWidth) {
    // Wider than 4:3 (or just so): the full height, bars left and right.
    layout.height = static_cast<int>(h);
    layout.width = static_cast<int>(std::max<int64_t>(1, (h * BackBufferWidth + BackBufferHeight / 2) / BackBufferHeight));
  } else {
    // Taller: the full width, bars above and below.
    layout.width = static_cast<int>(w);
    layout.height = static_cast<int>(std::max<int64_t>(1, (w * BackBufferHeight + BackBufferWidth / 2) / BackBufferWidth));
  }
  layout.x = static_cast<int>((w - layout.width) / 2);
  layout.y = static_cast<int>((h - layout.height) / 2);
  layout.wholeScale = static_cast<int>(std::max<int64_t>(
      1, std::min<int64_t>(layout.width / BackBufferWidth, layout.height / BackBufferHeight)));
  return layout;
}

Point ClientToBackBuffer(const PresentLayout& layout, Point client) {
  return Point{Clamp32(FloorDiv((int64_t{client.x} - layout.x) * BackBufferWidth, layout.width)),
               Clamp32(FloorDiv((int64_t{client.y} - layout.y) * BackBufferHeight, layout.height))};
}

Point BackBufferToClient(const PresentLayout& layout, Point backBuffer) {
  // The first client pixel that shows the back-buffer pixel.
  return Point{Clamp32(layout.x + CeilDiv(int64_t{backBuffer.x} * layout.width, BackBufferWidth)),
               Clamp32(layout.y + CeilDiv(int64_t{backBuffer.y} * layout.height, BackBufferHeight))};
}

}  // namespace platform::sdl
