// SPDX-License-Identifier: MIT
// What the desktop and the browser do differently. Each function here has two definitions,
// one in desktop/ and one in web/, and a build compiles the folder of its own target alone
// (CMakeLists.txt); the code that calls them is the same for both. The text support's font
// lookup and its table of the CP932 codes the C library lacks differ too (text/text.h).
#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Window;

namespace platform::sdl {

class MessageQueue;

namespace target {

// SDL's video is about to start. On the desktop, whether Wayland windows are decorated by
// libdecor is chosen (desktop/wayland_decorations.cpp).
void ChooseWindowDecorations();

// SDL's video is about to start. On the desktop, errors of the X server about wake-ups sent to
// windows already gone pass from here on, to the very end (desktop/x11_errors.h).
void VideoStarting();

// A window is placed over the whole desktop, or is placed otherwise. True when the target then
// shows it full screen by its own means while the window keeps its size (a browser, whose
// canvas stays as it is); false when the window itself is to cover the desktop (the desktop).
bool ShowsFullScreenItself(bool coversDesktop);

// Waits until SDL's events have put a message on the queue or timeoutMs have passed
// (WaitForever: no limit); true when a message is waiting (MessageQueue::Wait).
bool WaitForMessage(MessageQueue& queue, uint32_t timeoutMs);

// A modal dialog's window is about to be made, and is gone again (in a browser the dialog has a
// canvas of its own).
void DialogOpening();
void DialogClosed();

// True where a message box is a dialog drawn by the platform like the others; false where SDL's
// own box stands in (a browser's alert box).
bool DrawsOwnMessageBoxes();

// From here on until ReleaseQuitSignals, the signals that ask a program to end (SIGINT,
// SIGTERM and SIGHUP: Ctrl+C, kill, the terminal closed) are only counted, for the message
// queue to turn into the quit request that SDL's own quit event is; SIGPIPE is ignored (a
// write to a closed pipe fails instead of ending the game). Nothing of the kind in a browser.
void CatchQuitSignals();
void ReleaseQuitSignals();
// How many of those signals have come so far.
uint32_t QuitSignalsCaught();

// Shows a software device's frame (its back buffer: 32-bit pixels, red in bits 16 to 23, green
// in 8 to 15, blue in 0 to 7) in the window by the target's own means: true when it did (a
// browser: straight onto the canvas, whose pixels are the window's), false where the window's
// surface is to show it (the desktop, or a frame not of the window's size).
bool ShowsFrameItself(SDL_Window* window, SDL_Surface* frame);

}  // namespace target
}  // namespace platform::sdl
