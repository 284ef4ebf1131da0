// SPDX-License-Identifier: MIT
// Where a back buffer is shown in a client area of any size: as large as fits with its shape
// kept, centred, black around it. It is enlarged sharply: by a whole number with nearest
// sampling first, then smoothly to the final size (sharp-bilinear), so pixel art stays crisp
// without uneven pixels; or, asked for whole numbers only, by the largest whole number that
// fits. The cursor is mapped through the same layout, so the program sees it in the back
// buffer's own client space.
#pragma once

#include "platform/types.h"

namespace platform::sdl {

struct PresentLayout {
  // The picture within the client area.
  int x = 0, y = 0, width = 0, height = 0;
  // The whole-number enlargement with nearest sampling that the smooth step starts from.
  int wholeScale = 0;
  // The back buffer's size.
  int sourceWidth = 0, sourceHeight = 0;

  // The picture is the whole-number enlargement itself: no smooth step.
  bool Whole() const {
    return width == wholeScale * sourceWidth && height == wholeScale * sourceHeight;
  }
  bool Covers(int clientWidth, int clientHeight) const {
    return x == 0 && y == 0 && width == clientWidth && height == clientHeight;
  }
  bool operator==(const PresentLayout&) const = default;
};

// The layout of a back buffer of sourceWidth x sourceHeight (1 x 1 at least) in a client area.
PresentLayout LayoutFor(int clientWidth, int clientHeight, int sourceWidth, int sourceHeight,
                        bool wholeNumbersOnly);

// A client-area point to the back buffer's space, and back. Points beyond the picture map
// beyond the back buffer (the caller clamps or clips as it needs).
Point ClientToBackBuffer(const PresentLayout& layout, Point client);
Point BackBufferToClient(const PresentLayout& layout, Point backBuffer);

}  // namespace platform::sdl
