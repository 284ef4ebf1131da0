// SPDX-License-Identifier: MIT
// Tests that need a display (and the X tools around it). Under CTest they run on the Xvfb
// of a fixture (tests/scripts/run_test_display.sh), which says so in NAKRULEN_TEST_DISPLAY:
// there a missing display is a fault of the set-up and fails the test. Run by hand without
// a display, the tests skip.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

inline bool DisplayFixtureRuns() {
  const char* state = std::getenv("NAKRULEN_TEST_DISPLAY");
  return state != nullptr && *state != '\0';
}

}  // namespace testsupport

// Leaves the test or its SetUp for want of `why`: failed under the display fixture, else
// skipped.
#define SKIP_OR_FAIL_WITHOUT(why)                                                     \
  do {                                                                                \
    if (::testsupport::DisplayFixtureRuns()) FAIL() << (why) << ", though the display fixture runs"; \
    GTEST_SKIP() << (why);                                                            \
  } while (false)
