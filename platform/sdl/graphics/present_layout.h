// Where the 640 x 480 back buffer is shown in a client area of any size: as large as fits
// with its 4:3 shape kept, centred, black around it. It is enlarged sharply: by a whole
// number with nearest sampling first, then smoothly to the final size (sharp-bilinear), so
// pixel art stays crisp without uneven pixels; or, asked for whole numbers only, by the
// largest whole number that fits. The cursor is mapped through the same layout, so the game
// sees it in its own 640 x 480 client space.
#pragma once

#include "platform/types.h"

namespace platform::sdl {

constexpr int BackBufferWidth = 640;
constexpr int BackBufferHeight = 480;

struct PresentLayout {
  // The picture within the client area.
  int x = 0, y = 0, width = BackBufferWidth, height = BackBufferHeight;
  // The whole-number enlargement with nearest sampling that the smooth step starts from.
  int wholeScale = 1;

  // The picture is the whole-number enlargement itself: no smooth step.
  bool Whole() const {
    return width == wholeScale * BackBufferWidth && height == wholeScale * BackBufferHeight;
  }
  bool Covers(int clientWidth, int clientHeight) const {
    return x == 0 && y == 0 && width == clientWidth && height == clientHeight;
  }
  bool operator==(const PresentLayout&) const = default;
};

PresentLayout LayoutFor(int clientWidth, int clientHeight, bool wholeNumbersOnly);

// A client-area point to the back buffer's 640 x 480 space, and back. Points beyond the
// picture map beyond the back buffer (the caller clamps or clips as it needs).
Point ClientToBackBuffer(const PresentLayout& layout, Point client);
Point BackBufferToClient(const PresentLayout& layout, Point backBuffer);

}  // namespace platform::sdl
