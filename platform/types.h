// SPDX-License-Identifier: MIT
// What every service of the platform speaks in: result codes, rectangles and points, and the
// opaque handles of windows, dialogs, icons and fonts.
//
// Result codes are plain 32-bit integers: negative means failure for the graphics, input,
// music and COM services; for the sound services anything but SoundOk is a failure.
#pragma once

#include <cstdint>

namespace platform {

using Result = int32_t;
constexpr Result Ok = 0;
constexpr Result NoEffect = 1;                          // "already so" (e.g. already acquired)
constexpr Result Fail = static_cast<Result>(0x80004005u);
constexpr Result NoInterface = static_cast<Result>(0x80004002u);
constexpr Result InvalidArg = static_cast<Result>(0x80070057u);  // a bad argument

// Releases an object the game holds, if it holds one, and forgets it.
template <typename T>
void ReleaseAndClear(T*& object) {
  if (object != nullptr) {
    object->Release();
    object = nullptr;
  }
}

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct Point {
  int32_t x = 0, y = 0;
};

// Opaque handles; 0 is "none".
using WindowHandle = uintptr_t;
using DialogHandle = uintptr_t;
using IconHandle = uintptr_t;
using FontHandle = uintptr_t;  // a described font (what CreateGdiFont returns)

}  // namespace platform
