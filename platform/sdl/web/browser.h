// What the SDL platform does differently in a browser (the build of tools/web/build.sh).
// The browser runs its event handlers and shows a new picture only while the game's code is
// not running, so every wait gives it the thread through Asyncify's sleep: the frame loop's
// WaitMessage (WaitForMessage below), and SDL's own delays, which there are that sleep (the
// modal dialog's event wait, and each presented frame).
//
// The page has two canvases in one place: the game's ("canvas", where SDL draws) and the
// screen-mode dialog's, which draws with a 2D context and so may not share the game's canvas,
// whose WebGL context the accelerated device needs.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/sdl/window/message_queue.h"

namespace platform::sdl::web {

// While one lives, windows SDL creates go onto the dialog's canvas; afterwards the game's
// canvas is SDL's again, and the dialog's is hidden.
class DialogCanvas {
 public:
  DialogCanvas();
  ~DialogCanvas();
  DialogCanvas(const DialogCanvas&) = delete;
  DialogCanvas& operator=(const DialogCanvas&) = delete;
};

// Asks the browser to show the game's canvas full screen, as large as it fits with its 4:3
// shape kept (black beside it), or to leave full screen. The window and the canvas keep their
// 640 x 480 pixels: the browser does the scaling. Browsers grant full screen only in answer
// to an input event, so the request waits for the next one (the key's release) if need be.
void SetFullScreen(bool fullScreen);

// The message queue's wait in a browser: gives the browser the thread (Asyncify's sleep)
// until SDL's events have put a message on the queue or timeoutMs have passed. True when a
// message is waiting.
bool WaitForMessage(MessageQueue& queue, uint32_t timeoutMs);

}  // namespace platform::sdl::web
