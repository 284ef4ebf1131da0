/*
 * Answers time queries from stored values after logging each call; a Sleep that a failure rule
 * matches returns before the clock moves.
 */
#include "platform/memory/clock/memory_clock.h"

namespace platform::memory {

uint32_t MemoryClock::TimeMs() {
  Result ignored = Ok;
  log_.Enter(ignored, "TimeMs");
  return now_;
}

void MemoryClock::Sleep(uint32_t milliseconds) {
  Result failure = Ok;
  if (log_.Enter(failure, "Sleep %u", milliseconds)) return;
  now_ += milliseconds;
}

std::time_t MemoryClock::CalendarTime() {
  Result ignored = Ok;
  log_.Enter(ignored, "CalendarTime");
  return calendar_;
}

}  // namespace platform::memory
