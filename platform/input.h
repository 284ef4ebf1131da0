// SPDX-License-Identifier: MIT
// Keyboard input: a keyboard device read as 256 key states.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

namespace input {
constexpr uint32_t Version = 0x0800;
constexpr uint32_t NonExclusive = 0x02;
constexpr uint32_t Background = 0x08;
constexpr Result NotAcquired = static_cast<Result>(0x8007000Cu);
constexpr Result InputLost = static_cast<Result>(0x8007001Eu);
constexpr Result AccessDenied = static_cast<Result>(0x80070005u);

enum class DeviceKind { SystemKeyboard };
enum class DataFormat { Keyboard };  // 256 one-byte key states

class KeyboardDevice {
 public:
  virtual Result SetDataFormat(DataFormat format) = 0;
  virtual Result SetCooperativeLevel(WindowHandle window, uint32_t flags) = 0;
  virtual Result Acquire() = 0;  // Ok, NoEffect when already acquired, negative on failure
  virtual Result Unacquire() = 0;
  virtual Result GetDeviceState(uint32_t size, void* data) = 0;  // 256 bytes, bit 7 = held
  virtual void Release() = 0;

 protected:
  virtual ~KeyboardDevice() = default;
};

class DirectInput {
 public:
  virtual Result CreateDevice(DeviceKind kind, KeyboardDevice** device) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~DirectInput() = default;
};
}  // namespace input

class InputService {
 public:
  virtual ~InputService() = default;

  virtual Result DirectInputCreate(uint32_t version, input::DirectInput** out) = 0;
};

// The installed input service (platform/platform.h).
InputService& Input();

}  // namespace platform
