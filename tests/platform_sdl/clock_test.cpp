// SPDX-License-Identifier: MIT
// The game's millisecond clock: whole milliseconds of the high-resolution counter, rounded
// down at every count (SDL's own count rounds toward zero from seconds and nanoseconds and so
// holds one value for two milliseconds once a second), and the platform's TimeMs, the low 32
// bits of that count.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "platform/sdl/clock/sdl_clock.h"
#include "platform/sdl/sdl_platform.h"

namespace {

using platform::sdl::ClockMs;
using platform::sdl::WholeMilliseconds;

constexpr uint64_t kNs = 1000000000;     // a nanosecond counter (Linux)
constexpr uint64_t kTenMhz = 10000000;   // a 100 ns counter (Windows)
constexpr uint64_t kAcpi = 3579545;      // the ACPI power-management timer
constexpr uint64_t kMax = UINT64_MAX;

TEST(Clock, CountsWholeMillisecondsRoundedDown) {
  struct Case {
    uint64_t counts, frequency, milliseconds;
  };
  const Case cases[] = {
      {0, kNs, 0},
      {999999, kNs, 0},
      {1000000, kNs, 1},
      {1999999, kNs, 1},
      // Just either side of a whole second: no millisecond counted twice or skipped.
      {999999999, kNs, 999},
      {1000000000, kNs, 1000},
      {1000999999, kNs, 1000},
      {1001000000, kNs, 1001},
      // Past what 32 bits hold: this count goes on, only TimeMs wraps.
      {4294967295999999, kNs, 4294967295},
      {4294967296000000, kNs, 4294967296},
      // A counter running for centuries: no overflow on the way.
      {18446744073708999999u, kNs, 18446744073708},
      {18446744073709000000u, kNs, 18446744073709},
      {kMax, kNs, 18446744073709},
      {0, kTenMhz, 0},
      {9999, kTenMhz, 0},
      {10000, kTenMhz, 1},
      {18446744073709549999u, kTenMhz, 1844674407370954},
      {18446744073709550000u, kTenMhz, 1844674407370955},
      {kMax, kTenMhz, 1844674407370955},
      // 3579.545 counts a millisecond.
      {3579, kAcpi, 0},
      {3580, kAcpi, 1},
      {3579544, kAcpi, 999},
      {3579545, kAcpi, 1000},
      {18446744073709550476u, kAcpi, 5153376776576226},
      {18446744073709550477u, kAcpi, 5153376776576227},
      {kMax, kAcpi, 5153376776576227},
      // Other rates.
      {2999, 3000, 999},
      {3000, 3000, 1000},
      {0, 1, 0},
      {1, 1, 1000},
      {4294967296, 1, 4294967296000},
      // A one-hertz counter reaches 2^64 milliseconds: the count wraps like any unsigned
      // count, and its low 32 bits, the platform's TimeMs, keep counting.
      {18446744073709551, 1, 18446744073709551000u},
      {18446744073709552, 1, 384},
      {kMax, 1, 18446744073709550616u},
      // A counter that reports no rate counts nothing.
      {12345, 0, 0},
      {kMax, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WholeMilliseconds(c.counts, c.frequency), c.milliseconds)
        << c.counts << " at " << c.frequency;
}

// Across a whole second of a counter whose milliseconds are not whole counts, every
// millisecond comes once, one after the other, and lasts 3579 or 3580 counts.
TEST(Clock, HoldsEveryMillisecondForItsShareOfCounts) {
  uint64_t previous = WholeMilliseconds(kAcpi - 8000, kAcpi);
  ASSERT_EQ(previous, 997u);
  uint64_t runStart = 0;  // the count where the current millisecond began, once seen
  for (uint64_t counts = kAcpi - 8000; counts <= kAcpi + 8000; ++counts) {
    const uint64_t ms = WholeMilliseconds(counts, kAcpi);
    if (ms == previous) continue;
    ASSERT_EQ(ms, previous + 1) << "at " << counts;
    if (runStart != 0) {
      const uint64_t length = counts - runStart;
      EXPECT_TRUE(length == 3579 || length == 3580) << previous << " ms lasted " << length;
    }
    runStart = counts;
    previous = ms;
  }
  EXPECT_EQ(previous, 1002u);
}

TEST(Clock, NeverGoesBack) {
  uint64_t previous = ClockMs();
  const uint64_t first = previous;
  for (int i = 0; i < 20; ++i) {
    SDL_Delay(1);
    for (int read = 0; read < 1000; ++read) {
      const uint64_t now = ClockMs();
      ASSERT_GE(now, previous);
      previous = now;
    }
  }
  EXPECT_GE(previous - first, 10u);  // twenty sleeps of a millisecond or more
}

// TimeMs is this count as a wrapping 32-bit number: read between two readings of the count,
// it lies between their low 32 bits, modulo 2^32.
TEST(Clock, TimeMsIsTheCountWrappedTo32Bits) {
  const std::unique_ptr<platform::sdl::SdlPlatform> system = platform::sdl::CreatePlatform();
  platform::ClockService& clock = *system->Services().clock;
  for (int i = 0; i < 200; ++i) {
    const uint64_t before = ClockMs();
    const uint32_t time = clock.TimeMs();
    const uint64_t after = ClockMs();
    EXPECT_LE(static_cast<uint32_t>(time - static_cast<uint32_t>(before)), after - before)
        << "TimeMs " << time << " read between " << before << " and " << after;
    if (i % 20 == 0) SDL_Delay(1);
  }
}

}  // namespace
