// SPDX-License-Identifier: MIT
// The window's scale (--scale N): the client area is N x 640 by N x 480, its picture
// enlarged as the platform shows it. A scale out of range, or one whose window does not fit
// the desktop, gives way to the largest that fits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct WindowScaleChoice {
  int32_t scale = 1;
  std::string message;  // why the request was not taken (one line), empty when it was
};

// `frame` is the window rectangle that AdjustWindowRect grows a 640 x 480 client area to:
// the borders around any client area.
WindowScaleChoice ChooseWindowScale(int32_t requested, const platform::Rect& desktop,
                                    const platform::Rect& frame);

// The scale the running game's window has (gameOptions.scale, kept within 1..MaxWindowScale).
int32_t WindowScale();

// The window rectangle of a windowed-mode window whose client area is scale x 640 by
// scale x 480: what the window service's AdjustWindowRect grows it to.
platform::Rect ScaledWindowFrame(int32_t scale);
