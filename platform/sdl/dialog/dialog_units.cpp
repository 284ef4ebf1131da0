#include "platform/sdl/dialog/dialog_units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::sdl {

namespace {

// Scaled pixels of so many units, `perBase` of which make `base` pixels.
int32_t PixelsOf(int32_t units, int32_t base, int32_t perBase, int32_t scale) {
  return static_cast<int32_t>(std::lround(units * static_cast<double>(base) / perBase)) * scale;
}

// The fewest units whose pixels (PixelsOf) reach `pixels`: u units round to at least the
// n = ceil(pixels / scale) pixels before scaling once u * base / perBase >= n - 1/2. Where a
// unit makes no pixel (a base or a scale of 0 or less, as a tiny font gives) none do: 0.
int32_t UnitsCovering(int32_t pixels, int32_t base, int32_t perBase, int32_t scale) {
  if (pixels <= 0 || base <= 0 || scale <= 0) return 0;
  const int64_t unscaled = (int64_t{pixels} + scale - 1) / scale;
  const int64_t numerator = (2 * unscaled - 1) * perBase, denominator = 2 * int64_t{base};
  return static_cast<int32_t>(std::min<int64_t>((numerator + denominator - 1) / denominator,
                                                std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t DialogUnits::X(int32_t units) const { return PixelsOf(units, baseX, 4, scale); }
int32_t DialogUnits::Y(int32_t units) const { return PixelsOf(units, baseY, 8, scale); }
int32_t DialogUnits::UnitsX(int32_t pixels) const { return UnitsCovering(pixels, baseX, 4, scale); }
int32_t DialogUnits::UnitsY(int32_t pixels) const { return UnitsCovering(pixels, baseY, 8, scale); }

}  // namespace platform::sdl
