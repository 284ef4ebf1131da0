// SPDX-License-Identifier: MIT
// The frame loop's pace over ten simulated seconds, in the polling loop and in the waiting
// one (--low-cpu): the clock moves while the loop polls (one millisecond a pass), while it
// waits (as long as it asked to, or until the next key event comes) and while a step runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/app.h"
#include "app/frame_stats.h"
#include "app/options.h"
#include "input/input.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_globals.h"

using platform::memory::MemoryPlatform;

namespace {

constexpr uint32_t kRunMs = 10000;
constexpr uint32_t kVirtualZ = 0x5A;
// What a step costs on a slow machine, from its poll of the keys on: the waiting loop must
// wait that much less.
constexpr uint32_t kStepCostMs = 3;

// A key press: Z goes down at `at` and up `holdMs` later, as key messages and key state.
struct Press {
  uint32_t at;
  uint32_t holdMs;
  bool seen = false;  // some step's poll found Z held
};

class Pacing : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    platform::Install(mem.Services());
    gameOptions.lowCpu = GetParam();
    SetFrameStatsClocks([this] { return uint64_t{mem.clock.Now()} * 1000; },
                        [] { return uint64_t{0}; });
  }
  void TearDown() override {
    SetFrameStatsClocks(nullptr, nullptr);
    platform::Uninstall();
    ResetGameGlobals();
  }

  // Key events whose time has come; true when it posted any.
  bool Deliver(MemoryPlatform& m) {
    const size_t before = next;
    for (; next < events.size() && events[next].first <= m.clock.Now() - start; ++next) {
      const bool down = events[next].second;
      m.input.SetKey(key::Z, down);
      if (down)
        m.windows.PostKeyDown(kVirtualZ);
      else
        m.windows.Post({0, platform::msg::KeyUp, kVirtualZ, 1});
    }
    if (m.clock.Now() - start >= kRunMs && !quitPosted) {
      m.windows.PostQuitMessage(0);
      quitPosted = true;
    }
    return next != before;
  }

  // Milliseconds until the next key event or the end of the run.
  uint32_t UntilNext(const MemoryPlatform& m) const {
    const uint32_t passed = m.clock.Now() - start;
    uint32_t until = kRunMs > passed ? kRunMs - passed : 0;
    if (next < events.size()) until = std::min(until, events[next].first - passed);
    return until;
  }

  // Runs the loop for ten seconds with the presses; returns its figures.
  FrameStatsSummary Run() {
    for (const Press& press : presses) {
      events.push_back({press.at, true});
      events.push_back({press.at + press.holdMs, false});
    }
    EXPECT_TRUE(StartUp());
    mem.windows.PostActivate(true);
    start = mem.clock.Now();
    mem.SetLogging(false);
    mem.windows.SetIdleHook([this](MemoryPlatform& m) {
      ++idlePasses;
      // A polling pass takes a millisecond; one that finds a message handles it first. (So
      // do the passes of a waiting loop that stopped waiting: such a fault fails the test
      // instead of hanging it.)
      if (!Deliver(m) && (!GetParam() || ++passesWithoutWait > 100)) m.clock.AdvanceTime(1);
    });
    mem.windows.SetWaitHook([this](MemoryPlatform& m, uint32_t timeoutMs) {
      ++waits;
      passesWithoutWait = 0;
      // The wait ends just as the next step falls due: more than 1000 units owed then, not
      // yet a millisecond earlier.
      const int64_t owed = stepAccumulator;
      const int64_t wakesAfter = (m.clock.Now() - lastTime) + int64_t{timeoutMs};
      if (appActive && (owed + 60 * wakesAfter <= 1000 || owed + 60 * (wakesAfter - 1) > 1000))
        ++mistimedWaits;
      m.clock.AdvanceTime(std::min(timeoutMs, std::max<uint32_t>(UntilNext(m), 1)));
      Deliver(m);
    });
    mem.input.SetKeyboardHook([this](MemoryPlatform& m) {
      m.clock.AdvanceTime(kStepCostMs);
      const uint32_t passed = m.clock.Now() - start;
      for (Press& press : presses)
        if (m.input.Keys()[key::Z] != 0 && passed >= press.at && passed < press.at + press.holdMs)
          press.seen = true;
    });
    EXPECT_EQ(FrameLoop(), 0);
    const FrameStatsSummary summary = FrameStatsNow();
    Shutdown();
    return summary;
  }

  MemoryPlatform mem;
  std::vector<Press> presses;
  std::vector<std::pair<uint32_t, bool>> events;  // ms after the start, down or up
  size_t next = 0;
  int idlePasses = 0, waits = 0, mistimedWaits = 0, passesWithoutWait = 0;
  uint32_t start = 0;
  bool quitPosted = false;
};

TEST_P(Pacing, SixtyStepsASecondEvenlySpacedAndEveryShortPressSeen) {
  // Presses of 30 ms at every phase against the step grid, 97 ms apart.
  for (uint32_t at = 200; at + 100 < kRunMs; at += 97) presses.push_back({at, 30});
  const FrameStatsSummary stats = Run();
  EXPECT_NEAR(stats.steps, 600, 2);
  EXPECT_EQ(stats.frames, stats.steps);
  EXPECT_EQ(stats.dropped, 0u);
  EXPECT_NEAR(stats.wallSeconds, 10.0, 0.01);
  EXPECT_NEAR(stats.stepsPerSecond, 60.0, 0.1);
  EXPECT_LE(stats.p99Ms, 18.0);
  EXPECT_GE(stats.medianMs, 16.0);
  EXPECT_LE(stats.longestMs, 18.0);
  for (const Press& press : presses) EXPECT_TRUE(press.seen) << "press at " << press.at << " ms";
}

TEST_P(Pacing, OnlyTheWaitingLoopRestsAndItWakesJustAsAStepFallsDue) {
  const FrameStatsSummary stats = Run();
  EXPECT_NEAR(stats.steps, 600, 2);
  // The polling loop passes once a millisecond; the waiting one about once a step.
  if (GetParam()) {
    EXPECT_LT(idlePasses, 700);
    EXPECT_GT(waits, 590);
  } else {
    EXPECT_GT(idlePasses, 7000);  // every millisecond that no step takes
    EXPECT_EQ(waits, 0);
  }
  EXPECT_EQ(mistimedWaits, 0);
}

INSTANTIATE_TEST_SUITE_P(Loops, Pacing, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Waiting" : "Polling"; });

}  // namespace
