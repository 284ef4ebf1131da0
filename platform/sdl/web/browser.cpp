#include "platform/sdl/web/browser.h"

#include <emscripten.h>

#include <algorithm>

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

void SetFullScreen(SDL_Window* window, bool fullScreen) {
  // SDL's full screen (not its desktop variant) keeps the canvas at its size and lets the
  // browser scale it with its shape kept.
  SDL_SetWindowFullscreen(window, fullScreen ? SDL_WINDOW_FULLSCREEN : 0);
}

bool WaitForMessage(MessageQueue& queue, uint32_t timeoutMs) {
  // The browser runs its event handlers (keys, focus) only while we sleep, so a long wait
  // sleeps in slices and turns the events of each into messages.
  constexpr uint32_t kSliceMs = 20;
  const uint32_t start = SDL_GetTicks();
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) queue.Translate(event);
    if (queue.Pending() > 0) return true;
    uint32_t slice = kSliceMs;
    if (timeoutMs != WaitForever) {
      const uint32_t waited = SDL_GetTicks() - start;
      if (waited >= timeoutMs) return false;
      slice = std::min(timeoutMs - waited, kSliceMs);
    }
    emscripten_sleep(slice);
  }
}

}  // namespace platform::sdl::web
