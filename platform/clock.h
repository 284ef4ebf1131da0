// SPDX-License-Identifier: MIT
// The clock: a wrapping millisecond count, sleeping, and the calendar time.
#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

class ClockService {
 public:
  virtual ~ClockService() = default;

  virtual uint32_t TimeMs() = 0;  // wrapping 32-bit millisecond count
  virtual void Sleep(uint32_t milliseconds) = 0;
  virtual std::time_t CalendarTime() = 0;  // seconds, what seeds the random generator
};

// The installed clock (platform/platform.h).
ClockService& Clock();

}  // namespace platform
