// SPDX-License-Identifier: MIT
// The clock in memory: time moves only when the test (or Sleep) moves it.
//
// Log lines:   TimeMs   Sleep <ms>   CalendarTime
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/clock.h"
#include "platform/memory/call_log.h"

namespace platform::memory {

class MemoryClock final : public ClockService {
 public:
  explicit MemoryClock(CallLog& log) : log_(log) {}

  uint32_t Now() const { return now_; }
  void SetTime(uint32_t ms) { now_ = ms; }
  void AdvanceTime(uint32_t ms) { now_ += ms; }  // wraps
  void SetCalendarTime(std::time_t seconds) { calendar_ = seconds; }  // default 1

  uint32_t TimeMs() override;
  void Sleep(uint32_t milliseconds) override;  // moves the clock on
  std::time_t CalendarTime() override;

 private:
  CallLog& log_;
  uint32_t now_ = 0;
  std::time_t calendar_ = 1;
};

}  // namespace platform::memory
