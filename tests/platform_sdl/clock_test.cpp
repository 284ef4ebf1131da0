// The game's millisecond clock: whole milliseconds of the high-resolution counter, rounded
// down at every count (SDL's own count rounds toward zero from seconds and nanoseconds and so
// holds one value for two milliseconds once a second).
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sdl/clock/sdl_clock.h"

namespace {

using platform::sdl::WholeMilliseconds;

TEST(Clock, CountsWholeMillisecondsRoundedDown) {
  struct Case {
    uint64_t counts, frequency, milliseconds;
  };
  constexpr uint64_t kNs = 1000000000;
  const Case cases[] = {
      {0, kNs, 0},
      {999999, kNs, 0},
      {1000000, kNs, 1},
      // Just either side of a whole second: no millisecond counted twice or skipped.
      {999999999, kNs, 999},
      {1000000000, kNs, 1000},
      {1000999999, kNs, 1000},
      {1001000000, kNs, 1001},
      // A counter of another rate, and one running for years without overflowing.
      {2999, 3000, 999},
      {3000, 3000, 1000},
      {UINT64_MAX, kNs, UINT64_MAX / kNs * 1000 + UINT64_MAX % kNs / 1000000},
      {12345, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WholeMilliseconds(c.counts, c.frequency), c.milliseconds)
        << c.counts << " at " << c.frequency;
}

}  // namespace
