// SPDX-License-Identifier: MIT
// The clock service over SDL. SDL's own count (SDL_GetTicks) works out the milliseconds from
// seconds and nanoseconds rounded toward zero, so once a second it holds one value for two
// milliseconds and skips through another in a fraction of one: a loop stepping by it takes a
// step a millisecond late every second. This clock counts whole milliseconds of SDL's
// high-resolution counter instead.
#pragma once

#include <cstdint>
#include <ctime>

#include "platform/clock.h"

namespace platform::sdl {

// Milliseconds since the first call, never going back.
uint64_t ClockMs();

// How many whole milliseconds `counts` ticks of a counter running at `frequency` a second
// make (rounded down, without overflow for any count).
uint64_t WholeMilliseconds(uint64_t counts, uint64_t frequency);

class SdlClock final : public ClockService {
 public:
  uint32_t TimeMs() override { return static_cast<uint32_t>(ClockMs()); }  // wraps
  void Sleep(uint32_t milliseconds) override;
  std::time_t CalendarTime() override { return std::time(nullptr); }
};

}  // namespace platform::sdl
