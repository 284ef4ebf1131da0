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

// Installs, where the video driver is X11, a handler that lets a wake-up sent to a window
// already gone pass and hands every other error to the handler that was there before.
// Calling it again changes nothing.
void LetGoneWindowWakeupsPass();

// Whether an error with these codes is a wake-up sent to a window already gone.
bool IsGoneWindowWakeup(int errorCode, int requestCode);

}  // namespace platform::sdl
