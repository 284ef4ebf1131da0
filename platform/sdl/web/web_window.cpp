// SPDX-License-Identifier: MIT
// The browser's windows. The browser runs its event handlers and shows a new picture only
// while the game's code is not running, so every wait gives it the thread through Asyncify's
// sleep: the frame loop's wait for messages (here), and SDL's own delays, which there are that
// sleep (the modal dialog's event wait, and each presented frame). Full screen is the
// browser's to give, to the page's element of the canvas.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>

#include "platform/sdl/clock/sdl_clock.h"
#include "platform/sdl/target.h"
#include "platform/sdl/web/browser_turn.h"
#include "platform/sdl/window/message_queue.h"

namespace platform::sdl::target {

void ChooseWindowDecorations() {}  // a canvas has none
void VideoStarting() {}  // no X server in a browser

namespace {

// Asks the browser to show the page's full-screen element (Module.fullScreenElement: the box
// of the canvas with whatever the page shows over it; the canvas where the page names none)
// full screen, or to leave full screen. The canvas keeps its pixels: the page's style sizes
// it in full screen as everywhere, as large as fits with its 4:3 shape kept. Browsers grant
// full screen only in answer to an input: at once while the page has had one just now (the
// key or touch that asked for it), else at the next one.
EM_JS(void, ShowFullScreen, (int on), {
  var element = Module['fullScreenElement'] || Module['canvas'];
  var pending = Module['fullScreenPending'];
  var inputs = ['keyup', 'mouseup', 'touchend'];
  if (pending) {
    inputs.forEach(function (type) { window.removeEventListener(type, pending, true); });
    Module['fullScreenPending'] = null;
  }
  if (!on) {
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen();
    return;
  }
  if (!element || document.fullscreenElement === element) return;
  var ask = element.requestFullscreen || element.webkitRequestFullscreen;
  if (!ask) return;
  function request() {
    Module['fullScreenPending'] = null;
    inputs.forEach(function (type) { window.removeEventListener(type, request, true); });
    var asked = ask.call(element);
    if (asked && asked.catch) asked.catch(function () {});  // refused: the page stays
  }
  var activation = navigator.userActivation;
  if (activation && activation.isActive) {
    request();
    return;
  }
  Module['fullScreenPending'] = request;
  inputs.forEach(function (type) { window.addEventListener(type, request, true); });
});

}  // namespace

// The window keeps its size in full screen too: the browser shows it there.
bool ShowsFullScreenItself(bool coversDesktop) {
  ShowFullScreen(coversDesktop ? 1 : 0);
  return coversDesktop;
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
    SleepForBrowser(slice);
  }
}

// A page has no signals: it ends when the browser closes it.
void CatchQuitSignals() {}
void ReleaseQuitSignals() {}
uint32_t QuitSignalsCaught() { return 0; }

}  // namespace platform::sdl::target
