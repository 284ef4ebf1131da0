// The browser's windows. The browser runs its event handlers and shows a new picture only
// while the game's code is not running, so every wait gives it the thread through Asyncify's
// sleep: the frame loop's wait for messages (here), and SDL's own delays, which there are that
// sleep (the modal dialog's event wait, and each presented frame). Full screen is the
// browser's to give.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/sdl/clock/sdl_clock.h"
#include "platform/sdl/target.h"
#include "platform/sdl/window/message_queue.h"

namespace platform::sdl::target {

void ChooseWindowDecorations() {}  // a canvas has none
void VideoStarted() {}  // no X server in a browser

// Asks the browser to show the game's canvas full screen, as large as it fits with its 4:3
// shape kept (black beside it), or to leave full screen. The window and the canvas keep their
// pixels: the browser does the scaling. Browsers grant full screen only in answer to an input
// event, so the request waits for the next one (the key's release) if need be.
bool ShowsFullScreenItself(bool coversDesktop) {
  EmscriptenFullscreenChangeEvent status{};
  if (emscripten_get_fullscreen_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) return coversDesktop;
  if (!coversDesktop) {
    if (status.isFullscreen) emscripten_exit_fullscreen();
    return false;
  }
  if (status.isFullscreen) return true;
  // Not SDL's full screen: that would give the window the screen's size, and the device
  // would draw a picture of that size into the canvas.
  EmscriptenFullscreenStrategy strategy{};
  strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_ASPECT;
  strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
  strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
  emscripten_request_fullscreen_strategy("#canvas", EM_TRUE, &strategy);
  return true;
}

bool WaitForMessage(MessageQueue& queue, uint32_t timeoutMs) {
  // The browser runs its event handlers (keys, focus) only while we sleep, so a long wait
  // sleeps in slices and turns the events of each into messages.
  constexpr uint32_t kSliceMs = 20;
  const uint64_t start = ClockMs();
  for (;;) {
    MessageQueue::PostQuitSignals();
    SDL_Event event;
    while (SDL_PollEvent(&event)) queue.Translate(event);
    if (queue.Pending() > 0) return true;
    uint32_t slice = kSliceMs;
    if (timeoutMs != WaitForever) {
      const uint32_t waited = static_cast<uint32_t>(ClockMs() - start);
      if (waited >= timeoutMs) return false;
      slice = std::min(timeoutMs - waited, kSliceMs);
    }
    emscripten_sleep(slice);
  }
}

// A page has no signals: it ends when the browser closes it.
void CatchQuitSignals() {}
void ReleaseQuitSignals() {}
uint32_t QuitSignalsCaught() { return 0; }

}  // namespace platform::sdl::target
