// SPDX-License-Identifier: MIT
// A font in memory: each text it draws is recorded with the frame's draws.
//
// Log lines (Font):   DrawText <height> <left> <top> 0x<color> 0x<format> "<text>"
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "platform/memory/call_log.h"
#include "platform/memory/graphics/memory_device.h"

namespace platform::memory {

class MemoryGraphics;

class MemoryFont final : public gfx::Font, public MemoryObject {
 public:
  // graphics keeps the draw records.
  MemoryFont(CallLog* log, int id, MemoryGraphics* graphics, MemoryDevice* device,
             FontHandle from, const gfx::FontDescription& description)
      : MemoryObject(log, "Font", id),
        graphics_(graphics),
        device_(device),
        from_(from),
        description_(description) {}
  // Records a TextDraw and returns the font height; an empty text draws nothing (0).
  int32_t DrawText(const char* text, int32_t count, const Rect& rect, uint32_t format,
                   uint32_t color) override;
  void Release() override;

  MemoryDevice* device() const { return device_; }
  FontHandle madeFrom() const { return from_; }
  const gfx::FontDescription& description() const { return description_; }

 private:
  MemoryGraphics* graphics_;
  MemoryDevice* device_;
  FontHandle from_;
  gfx::FontDescription description_;
};

}  // namespace platform::memory
