#include "platform/sdl/web/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/sdl/clock/sdl_clock.h"

namespace platform::sdl::web {

namespace {

// SDL finds its canvas as the element whose id is "canvas"; the page's two canvases trade
// that id, and Module.canvas (which SDL draws on) follows it.
EM_JS(void, UseCanvas, (int dialog), {
  var game = Module['gameCanvas'] || document.getElementById('canvas');
  var box = Module['dialogCanvas'] || document.getElementById('dialog-canvas');
  Module['gameCanvas'] = game;
  Module['dialogCanvas'] = box;
  if (!game || !box) return;
  var shown = dialog ? box : game;
  var hidden = dialog ? game : box;
  hidden.id = dialog ? 'game-canvas' : 'dialog-canvas';
  hidden.hidden = true;
  shown.id = 'canvas';
  shown.hidden = false;
  Module['canvas'] = shown;
});

}  // namespace

DialogCanvas::DialogCanvas() { UseCanvas(1); }
DialogCanvas::~DialogCanvas() { UseCanvas(0); }

void SetFullScreen(bool fullScreen) {
  EmscriptenFullscreenChangeEvent status{};
  if (emscripten_get_fullscreen_status(&status) != EMSCRIPTEN_RESULT_SUCCESS) return;
  if (!fullScreen) {
    if (status.isFullscreen) emscripten_exit_fullscreen();
    return;
  }
  if (status.isFullscreen) return;
  // Not SDL's full screen: that would give the window the screen's size, and the device
  // would draw a picture of that size into the canvas of 640 x 480.
  EmscriptenFullscreenStrategy strategy{};
  strategy.scaleMode = EMSCRIPTEN_FULLSCREEN_SCALE_ASPECT;
  strategy.canvasResolutionScaleMode = EMSCRIPTEN_FULLSCREEN_CANVAS_SCALE_NONE;
  strategy.filteringMode = EMSCRIPTEN_FULLSCREEN_FILTERING_DEFAULT;
  emscripten_request_fullscreen_strategy("#canvas", EM_TRUE, &strategy);
}

bool WaitForMessage(MessageQueue& queue, uint32_t timeoutMs) {
  // The browser runs its event handlers (keys, focus) only while we sleep, so a long wait
  // sleeps in slices and turns the events of each into messages.
  constexpr uint32_t kSliceMs = 20;
  const uint64_t start = ClockMs();
  for (;;) {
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

}  // namespace platform::sdl::web
