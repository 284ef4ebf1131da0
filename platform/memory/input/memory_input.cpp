// SPDX-License-Identifier: MIT
// The keyboard device and the gamepads in memory.
#include "platform/memory/input/memory_input.h"

#include <cstring>

namespace platform::memory {

Result MemoryInput::DirectInputCreate(uint32_t version, input::DirectInput** out) {
  Result failure = Ok;
  // Cleared before Enter, so the caller holds null after a failure too.
  if (out) *out = nullptr;
  if (log_.Enter(failure, "DirectInputCreate 0x%x", version)) return failure;
  if (out == nullptr || version != input::Version) return InvalidArg;
  // The id is the object's index in inputs_. The vector owns the object, and the pointer handed
  // out stays good when the vector grows, because only the unique_ptr moves.
  inputs_.push_back(
      std::make_unique<MemoryDirectInput>(&log_, static_cast<int>(inputs_.size()), this));
  *out = inputs_.back().get();
  return Ok;
}

void MemoryInput::ReadKeys(uint8_t* data) {
  ++keyPolls_;
  // The hook runs before the queue is looked at, so keys it sets or queues can count in this same
  // poll.
  if (keyHook_) keyHook_(platform_);
  if (!keyQueue_.empty()) {
    // An array stays held once taken: with A and B queued, three polls read A, B, B.
    keys_ = keyQueue_.front();
    keyQueue_.pop_front();
  }
  std::memcpy(data, keys_.data(), keys_.size());
  // Pads are merged into the caller's copy, not into keys_, so a removed pad leaves no key held.
  for (const auto& [index, pad] : pads_) AddPadKeys(pad, data);
}

Result MemoryDirectInput::CreateDevice(input::DeviceKind kind, input::KeyboardDevice** device) {
  Result failure = Ok;
  if (device) *device = nullptr;
  if (Enter(failure, "CreateDevice SystemKeyboard")) return failure;
  if (device == nullptr || kind != input::DeviceKind::SystemKeyboard) return InvalidArg;
  auto& keyboards = input_->keyboards_;
  keyboards.push_back(
      std::make_unique<MemoryKeyboard>(log_, static_cast<int>(keyboards.size()), input_));
  *device = keyboards.back().get();
  return Ok;
}

void MemoryDirectInput::Release() { LogRelease(); }

Result MemoryKeyboard::SetDataFormat(input::DataFormat format) {
  Result failure = Ok;
  if (Enter(failure, "SetDataFormat Keyboard")) return failure;
  if (format != input::DataFormat::Keyboard) return InvalidArg;
  dataFormatSet_ = true;
  return Ok;
}

Result MemoryKeyboard::SetCooperativeLevel(WindowHandle window, uint32_t flags) {
  Result failure = Ok;
  if (Enter(failure, "SetCooperativeLevel Keyboard %llu 0x%x",
            static_cast<unsigned long long>(window), flags))
    return failure;
  window_ = window;
  flags_ = flags;
  return Ok;
}

Result MemoryKeyboard::Acquire() {
  Result failure = Ok;
  if (Enter(failure, "Acquire")) return failure;
  // Tested before acquired_, so a keyboard without a data format cannot become acquired.
  if (!dataFormatSet_) return InvalidArg;
  if (acquired_) return NoEffect;
  acquired_ = true;
  return Ok;
}

Result MemoryKeyboard::Unacquire() {
  Result failure = Ok;
  if (Enter(failure, "Unacquire")) return failure;
  if (!acquired_) return NoEffect;
  acquired_ = false;
  return Ok;
}

Result MemoryKeyboard::GetDeviceState(uint32_t size, void* data) {
  Result failure = Ok;
  if (Enter(failure, "GetDeviceState %u", size)) return failure;
  // ReadKeys copies 256 bytes without a size of its own, so this check guards the caller's buffer.
  // A refused call runs no hook and uses up no queued keys.
  if (size != 256 || data == nullptr) return InvalidArg;
  if (!acquired_) return input::NotAcquired;
  input_->ReadKeys(static_cast<uint8_t*>(data));
  return Ok;
}

void MemoryKeyboard::Release() { LogRelease(); }

}  // namespace platform::memory
