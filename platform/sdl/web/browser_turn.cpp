#include "platform/sdl/web/browser_turn.h"

#include <emscripten.h>

#include "platform/sdl/clock/sdl_clock.h"

namespace platform::sdl::target {

namespace {

// Longer than a frame of 60 a second and a little: a game that keeps its pace sleeps before
// every step, and each of those sleeps is a turn already.
constexpr uint64_t kLongestWithoutTurnMs = 25;
uint64_t lastTurn = 0;

}  // namespace

void SleepForBrowser(uint32_t ms) {
  emscripten_sleep(ms);
  lastTurn = ClockMs();
}

void GiveBrowserItsTurnIfDue() {
  if (ClockMs() - lastTurn >= kLongestWithoutTurnMs) SleepForBrowser(0);
}

}  // namespace platform::sdl::target
