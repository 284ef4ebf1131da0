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

PresentLayout LayoutFor(int clientWidth, int clientHeight, int sourceWidth, int sourceHeight,
                        bool wholeNumbersOnly) {
  PresentLayout layout;
  const int64_t sw = std::max(sourceWidth, 1), sh = std::max(sourceHeight, 1);
  layout.sourceWidth = static_cast<int>(sw);
  layout.sourceHeight = static_cast<int>(sh);
  const int64_t w = std::max(clientWidth, 1), h = std::max(clientHeight, 1);
  const int64_t whole = std::min(w / sw, h / sh);
  if (wholeNumbersOnly && whole >= 1) {
    layout.width = static_cast<int>(whole * sw);
    layout.height = static_cast<int>(whole * sh);
  } else if (w * sh >= h * sw) {
    // Wider than the back buffer's shape (or just so): the full height, bars left and right.
    layout.height = static_cast<int>(h);
    layout.width = static_cast<int>(std::max<int64_t>(1, (h * sw + sh / 2) / sh));
  } else {
    // Taller: the full width, bars above and below.
    layout.width = static_cast<int>(w);
    layout.height = static_cast<int>(std::max<int64_t>(1, (w * sh + sw / 2) / sw));
  }
  layout.x = static_cast<int>((w - layout.width) / 2);
  layout.y = static_cast<int>((h - layout.height) / 2);
  layout.wholeScale = static_cast<int>(
      std::max<int64_t>(1, std::min<int64_t>(layout.width / sw, layout.height / sh)));
  return layout;
}

Point ClientToBackBuffer(const PresentLayout& layout, Point client) {
  return Point{Clamp32(FloorDiv((int64_t{client.x} - layout.x) * layout.sourceWidth, layout.width)),
               Clamp32(FloorDiv((int64_t{client.y} - layout.y) * layout.sourceHeight, layout.height))};
}

Point BackBufferToClient(const PresentLayout& layout, Point backBuffer) {
  // The first client pixel that shows the back-buffer pixel.
  return Point{Clamp32(layout.x + CeilDiv(int64_t{backBuffer.x} * layout.width, layout.sourceWidth)),
               Clamp32(layout.y + CeilDiv(int64_t{backBuffer.y} * layout.height, layout.sourceHeight))};
}

}  // namespace platform::sdl
