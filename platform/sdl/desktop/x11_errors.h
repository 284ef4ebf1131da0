// SPDX-License-Identifier: MIT
// What the game does with errors that the X server reports.
//
// SDL wakes a loop that waits for events by sending an event to one of its windows over a
// connection of its own. When that window is a dialog or a message box that the very key
// being waited for closes, the window can be gone by the time the server delivers the event,
// and the server answers with BadWindow. Xlib's own handler ends the process on any error,
// so the game would end with "X Error of failed request: BadWindow (X_SendEvent)" just as
// the player closes a box. Such an error says only that nobody was left to wake.
#pragma once

namespace platform::sdl {

// Installs a handler that lets a wake-up sent to a window already gone pass and hands every
// other error to the handler that was there before. It must come before SDL's video starts:
// SDL's X11 driver puts a handler of its own in front, which hands errors on to the one it
// found, and puts the one it found back as it stops, before it closes the connection of its
// wake-ups, whose last errors arrive only then. Installed after, ours would be gone by
// then, and Xlib's own handler would end the game on the very last error. While SDL's video
// runs, and when ours is in place already, it changes nothing (ours would otherwise hand
// errors to SDL's, and SDL's back to ours). Where the video driver turns out not to be X11
// the handler is never called.
void LetGoneWindowWakeupsPass();

// Whether an error with these codes is a wake-up sent to a window already gone.
bool IsGoneWindowWakeup(int errorCode, int requestCode);

}  // namespace platform::sdl
