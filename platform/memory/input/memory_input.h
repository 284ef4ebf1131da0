// SPDX-License-Identifier: MIT
// The keyboard device and the gamepads in memory: the held keys come from the test (SetKey,
// a queue of key arrays, a poll hook), and the connected pads (SetPad) are merged into them.
//
// GetDeviceState calls the poll hook, then takes the next queued key array (which becomes
// the held keys) if any, then copies the held keys; then it merges every connected pad into
// them (AddPadKeys), as the real keyboard device does. SetPad plugs a pad in (or changes
// what it holds); RemovePad unplugs it.
//
// Log lines:   DirectInputCreate 0x<version>
// Input:       CreateDevice SystemKeyboard   SetDataFormat Keyboard
//              SetCooperativeLevel Keyboard <hwnd> 0x<flags>   Acquire   Unacquire
//              GetDeviceState <size>
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gamepad.h"
#include "platform/input.h"
#include "platform/memory/call_log.h"

namespace platform::memory {

class MemoryPlatform;
class MemoryInput;

class MemoryKeyboard final : public input::KeyboardDevice, public MemoryObject {
 public:
  MemoryKeyboard(CallLog* log, int id, MemoryInput* input)
      : MemoryObject(log, "Keyboard", id), input_(input) {}
  Result SetDataFormat(input::DataFormat format) override;
  Result SetCooperativeLevel(WindowHandle window, uint32_t flags) override;
  // Ok, then NoEffect while acquired; InvalidParam before SetDataFormat.
  Result Acquire() override;
  Result Unacquire() override;
  // NotAcquired unless acquired; InvalidParam unless size is 256 and data set.
  Result GetDeviceState(uint32_t size, void* data) override;
  void Release() override;

  bool acquired() const { return acquired_; }
  bool dataFormatSet() const { return dataFormatSet_; }
  WindowHandle cooperativeWindow() const { return window_; }
  uint32_t cooperativeFlags() const { return flags_; }

 private:
  MemoryInput* input_;
  bool acquired_ = false, dataFormatSet_ = false;
  WindowHandle window_ = 0;
  uint32_t flags_ = 0;
};

class MemoryDirectInput final : public input::DirectInput, public MemoryObject {
 public:
  MemoryDirectInput(CallLog* log, int id, MemoryInput* input)
      : MemoryObject(log, "DirectInput", id), input_(input) {}
  Result CreateDevice(input::DeviceKind kind, input::KeyboardDevice** device) override;
  void Release() override;

 private:
  MemoryInput* input_;
};

class MemoryInput final : public InputService {
 public:
  // The keyboard hook gets platform, so that it can drive any of its services.
  MemoryInput(CallLog& log, MemoryPlatform& platform) : log_(log), platform_(platform) {}

  // -- Keyboard
  using KeyArray = std::array<uint8_t, 256>;
  void SetKey(uint8_t code, bool held) { keys_[code] = held ? 0x80 : 0; }
  void ReleaseAllKeys() { keys_.fill(0); }
  void SetKeys(const KeyArray& keys) { keys_ = keys; }
  const KeyArray& Keys() const { return keys_; }
  void QueueKeys(const KeyArray& keys) { keyQueue_.push_back(keys); }
  void SetKeyboardHook(std::function<void(MemoryPlatform&)> hook) { keyHook_ = std::move(hook); }
  int KeyboardPolls() const { return keyPolls_; }
  const std::vector<std::unique_ptr<MemoryKeyboard>>& Keyboards() const { return keyboards_; }

  // -- Gamepads
  void SetPad(int index, const PadState& pad) { pads_[index] = pad; }
  void RemovePad(int index) { pads_.erase(index); }
  const std::map<int, PadState>& Pads() const { return pads_; }

  Result DirectInputCreate(uint32_t version, input::DirectInput** out) override;

 private:
  friend class MemoryKeyboard;
  friend class MemoryDirectInput;

  // What a keyboard's GetDeviceState reads, after the poll hook.
  void ReadKeys(uint8_t* data);

  CallLog& log_;
  MemoryPlatform& platform_;
  KeyArray keys_{};
  std::deque<KeyArray> keyQueue_;
  std::function<void(MemoryPlatform&)> keyHook_;
  int keyPolls_ = 0;
  std::vector<std::unique_ptr<MemoryDirectInput>> inputs_;
  std::vector<std::unique_ptr<MemoryKeyboard>> keyboards_;
  std::map<int, PadState> pads_;
};

}  // namespace platform::memory
