// SPDX-License-Identifier: MIT
// The mouse cursor: shown or hidden by a display counter, clipped, and where it is.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

class CursorService {
 public:
  virtual ~CursorService() = default;

  virtual int32_t ShowCursor(bool show) = 0;      // returns the new display counter
  virtual void ClipCursor(const Rect* rect) = 0;  // screen coordinates; null releases clipping
  virtual Point GetCursorPos() = 0;                // screen coordinates
};

// The installed cursor service (platform/platform.h).
CursorService& Cursor();

}  // namespace platform
