// SPDX-License-Identifier: MIT
// The desktop's windows: the X server's errors about wake-ups of windows already gone pass, a
// window covers the desktop by being made its size, and the wait for messages sleeps in SDL
// (a tenth of a second at a time, to see the quit signals).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/sdl/clock/sdl_clock.h"
#include "platform/sdl/desktop/x11_errors.h"
#include "platform/sdl/target.h"
#include "platform/sdl/window/message_queue.h"

namespace platform::sdl::target {

void VideoStarting() { LetGoneWindowWakeupsPass(); }

bool ShowsFullScreenItself(bool) { return false; }

bool ShowsFrameItself(SDL_Window*, SDL_Surface*) { return false; }

bool WaitForMessage(MessageQueue& queue, uint32_t timeoutMs) {
  // The game counts in whole milliseconds of its clock: the wait ends as the clock reaches
  // the deadline, not up to a millisecond after it. SDL's own wait is asked for one
  // millisecond less (SdlWaitMs), and the last stretch is slept in short naps.
  // SDL's wait goes on through a signal, so it is asked for a tenth of a second at most: a
  // quit signal is seen within that (MessageQueue::PostQuitSignals).
  constexpr int kSignalCheckMs = 100;
  const uint64_t deadline = ClockMs() + timeoutMs;
  while (queue.Pending() == 0) {
    MessageQueue::PostQuitSignals();
    int wait = kSignalCheckMs;
    if (timeoutMs != WaitForever) {
      const uint64_t now = ClockMs();
      if (now >= deadline) return false;
      wait = std::min(SdlWaitMs(deadline - now), kSignalCheckMs);
    }
    SDL_Event event;
    const uint64_t asked = ClockMs();
    if (wait == 0) {
      if (!SDL_PollEvent(&event)) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        continue;
      }
    } else if (SDL_WaitEventTimeout(&event, wait) == 0) {
      if (ClockMs() == asked) SDL_Delay(1);  // an error of SDL's: again, without spinning
      continue;
    }
    queue.Translate(event);
    while (SDL_PollEvent(&event)) queue.Translate(event);
  }
  return true;
}

}  // namespace platform::sdl::target
