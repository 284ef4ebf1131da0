// SPDX-License-Identifier: MIT
// What a Wayland compositor does otherwise than an X server, for the window code and the
// devices presenting into its windows:
//   - a window is on screen (mapped) only once a picture has been committed to it, and only
//     a window on screen gets the keyboard focus, so a window is given a picture at once;
//   - a window cannot place itself, and covers the screen only by asking to be full screen;
//   - SDL 2.26 leaves the decorations (libdecor) of a destroyed window listening to the
//     compositor, with a pointer to the window's freed data, so that the next change of
//     focus or state crashes the program. So where libdecor is in use
//     (desktop/wayland_decorations.cpp) a window is not destroyed while the program runs: it
//     is hidden (retired), and all windows are destroyed together at the end, once every one
//     is hidden, when no event can reach them any more. (A hidden window keeps the focus it
//     had from going anywhere: after a dialog closes, the window under it gets it back only
//     from the player's click.)
#pragma once

#include <SDL.h>

namespace platform::sdl {

// True while SDL's video runs on its Wayland driver.
bool OnWayland();

// Takes a window off the screen for good: destroyed at once where that is safe, else hidden
// and destroyed by DestroyRetiredWindows.
void RetireWindow(SDL_Window* window);
// Destroys the retired windows (call after every other window of the program is hidden or
// retired, before SDL's video stops).
void DestroyRetiredWindows();

}  // namespace platform::sdl
