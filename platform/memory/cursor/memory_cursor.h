// SPDX-License-Identifier: MIT
// The mouse cursor in memory: its display counter, its clipping and where the test puts it.
//
// Log lines:   ShowCursor <0|1>   ClipCursor <left> <top> <right> <bottom> | ClipCursor none
//              GetCursorPos
#pragma once

#include <cstdint>
#include <optional>

#include "platform/cursor.h"
#include "platform/memory/call_log.h"

namespace platform::memory {

class MemoryCursor final : public CursorService {
 public:
  explicit MemoryCursor(CallLog& log) : log_(log) {}

  int32_t DisplayCount() const { return count_; }  // starts at 0
  const std::optional<Rect>& Clip() const { return clip_; }
  void SetPosition(Point point) { position_ = point; }

  int32_t ShowCursor(bool show) override;
  void ClipCursor(const Rect* rect) override;
  Point GetCursorPos() override;

 private:
  CallLog& log_;
  int32_t count_ = 0;
  std::optional<Rect> clip_;
  Point position_;
};

}  // namespace platform::memory
