// SPDX-License-Identifier: MIT
// The browser's dialogs. The page has two canvases in one place: the game's ("canvas", where
// SDL draws) and the screen-mode dialog's, which draws with a 2D context and so may not share
// the game's canvas, whose WebGL context the accelerated device needs. While a dialog is open,
// windows SDL creates go onto the dialog's canvas; afterwards the game's canvas is SDL's
// again, and the dialog's is hidden.
#include <emscripten.h>

#include "platform/sdl/target.h"

namespace platform::sdl::target {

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

void DialogOpening() { UseCanvas(1); }
void DialogClosed() { UseCanvas(0); }

// In a browser SDL has one window, and a box of our own would take the game's keys with it
// when it closed: the browser's alert box (SDL's message box there) stands in.
bool DrawsOwnMessageBoxes() { return false; }

}  // namespace platform::sdl::target
