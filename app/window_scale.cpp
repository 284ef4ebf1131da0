/*
 * Works out how many times the 640 x 480 picture can be enlarged in a window. ChooseWindowScale
 * measures a request against the desktop and returns it, or the largest scale that fits along with
 * the reason. Nothing here stores that choice: WindowScale reads gameOptions.scale, and
 * ScaledWindowFrame turns whatever scale it is given into an outer rectangle.
 */
#include "app/window_scale.h"

#include <algorithm>

#include "app/app.h"
#include "app/options.h"

namespace {

bool Fits(int32_t scale, const platform::Rect& desktop, const platform::Rect& frame) {
  // The borders stay the same at each scale: a 656 x 519 frame gives 16 and 39, so scale 2 needs
  // 1296 x 999.
  const int64_t borderX = int64_t{frame.right} - frame.left - 640;
  const int64_t borderY = int64_t{frame.bottom} - frame.top - 480;
  return int64_t{640} * scale + borderX <= int64_t{desktop.right} - desktop.left &&
         int64_t{480} * scale + borderY <= int64_t{desktop.bottom} - desktop.top;
}

}  // namespace

WindowScaleChoice ChooseWindowScale(int32_t requested, const platform::Rect& desktop,
                                    const platform::Rect& frame) {
  // Scale 1 is not tested, so it is the answer even on a desktop too small for it.
  int32_t largest = 1;
  for (int32_t scale = MaxWindowScale; scale > 1; --scale) {
    if (Fits(scale, desktop, frame)) {
      largest = scale;
      break;
    }
  }
  const std::string fallback = "; using " + std::to_string(largest);
  if (requested < 1 || requested > MaxWindowScale) {
    return {largest, "nakrulen: --scale " + std::to_string(requested) + " is out of range (1 to " +
                         std::to_string(MaxWindowScale) + ")" + fallback};
  }
  if (requested > largest) {
    return {largest, "nakrulen: a window of --scale " + std::to_string(requested) +
                         " does not fit the " +
                         std::to_string(int64_t{desktop.right} - desktop.left) + "x" +
                         std::to_string(int64_t{desktop.bottom} - desktop.top) + " desktop" +
                         fallback};
  }
  return {requested, ""};
}

int32_t WindowScale() { return std::clamp(gameOptions.scale, 1, MaxWindowScale); }

platform::Rect ScaledWindowFrame(int32_t scale) {
  return platform::Windows().AdjustWindowRect({0, 0, 640 * scale, 480 * scale},
                                              WindowedFrameStyle);
}
