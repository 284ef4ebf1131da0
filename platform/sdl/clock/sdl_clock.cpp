/*
 * Measures whole milliseconds on SDL's high-resolution counter and sleeps through SDL.
 */
#include "platform/sdl/clock/sdl_clock.h"

#include <SDL.h>

namespace platform::sdl {

uint64_t WholeMilliseconds(uint64_t counts, uint64_t frequency) {
  if (frequency == 0) return 0;
  // Whole seconds and the rest are scaled apart, so counts itself is never multiplied by 1000: 7
  // counts at 3 a second give 2000 + 333.
  return counts / frequency * 1000 + counts % frequency * 1000 / frequency;
}

uint64_t ClockMs() {
  static const Uint64 start = SDL_GetPerformanceCounter();
  static const Uint64 frequency = SDL_GetPerformanceFrequency();
  return WholeMilliseconds(SDL_GetPerformanceCounter() - start, frequency);
}

void SdlClock::Sleep(uint32_t milliseconds) { SDL_Delay(milliseconds); }

}  // namespace platform::sdl
