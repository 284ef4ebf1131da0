// SPDX-License-Identifier: MIT
// The input service over SDL: a keyboard device that reads SDL's keyboard state and the
// gamepads (input/keyboard.cpp).
#pragma once

#include <cstdint>

#include "platform/input.h"

namespace platform::sdl {

Result CreateDirectInput(input::DirectInput** out);

class SdlInput final : public InputService {
 public:
  Result DirectInputCreate(uint32_t, input::DirectInput** out) override {
    return CreateDirectInput(out);
  }
};

}  // namespace platform::sdl
