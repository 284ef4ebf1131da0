// SPDX-License-Identifier: MIT
// The frame sprite in memory: Begin and End change the device's states as the real sprite
// does, without logging them as device calls.
//
// Log lines (Sprite):   Begin   End
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "platform/memory/call_log.h"
#include "platform/memory/graphics/memory_device.h"

namespace platform::memory {

// The state a sprite's Begin captures and End restores.
struct SpriteCapture {
  uint32_t zEnable, cullMode;
  uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;  // stage 0
  uint32_t stage1ColorOp;
  uint32_t addressU, addressV;  // stage 0
};

class MemorySprite final : public gfx::Sprite, public MemoryObject {
 public:
  MemorySprite(CallLog* log, int id, MemoryDevice* device)
      : MemoryObject(log, "Sprite", id), device_(device) {}
  // Begin captures and sets the sprite state (InvalidCall when already begun); End
  // restores it (InvalidCall when not begun).
  Result Begin() override;
  Result End() override;
  void Release() override;

  MemoryDevice* device() const { return device_; }
  bool begun() const { return begun_; }
  const SpriteCapture& captured() const { return captured_; }

 private:
  MemoryDevice* device_;
  bool begun_ = false;
  SpriteCapture captured_ = {};
};

}  // namespace platform::memory
