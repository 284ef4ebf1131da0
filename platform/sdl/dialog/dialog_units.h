// SPDX-License-Identifier: MIT
// How dialog units become pixels for a dialog font: a horizontal unit is a quarter of the
// font's average character width, a vertical one an eighth of its height. The whole dialog is
// then drawn `scale` times as large, so that it stays legible on today's screens.
#pragma once

#include <cstdint>

namespace platform::sdl {

struct DialogUnits {
  int32_t baseX = 6;   // average character width of the dialog font, in pixels
  int32_t baseY = 12;  // character height
  int32_t scale = 2;
  int32_t X(int32_t units) const;  // in scaled pixels
  int32_t Y(int32_t units) const;
  // The fewest units that cover so many scaled pixels; 0 where a unit makes no pixel.
  int32_t UnitsX(int32_t pixels) const;
  int32_t UnitsY(int32_t pixels) const;
};

}  // namespace platform::sdl
