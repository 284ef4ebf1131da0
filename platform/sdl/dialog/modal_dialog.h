// SPDX-License-Identifier: MIT
// The modal dialog: a small SDL window of its own, laid out from the dialog's description in
// dialog units and drawn here (push buttons, group box, radio buttons), worked with the mouse
// and the keyboard as dialogs are:
//   Tab / Shift-Tab  next / previous tab stop (the push buttons, each radio group as one)
//   arrow keys       next / previous control of the group; a radio button gets selected
//   Space            presses the focused control
//   Enter            presses the focused push button, else the default push button
//   Escape           nothing, unless the dialog's options give it a command (a message box)
// Pressing a push button or a radio button sends Command with its id to the dialog procedure
// (an automatic radio button first checks itself and clears the others of its group).
// Closing the window through the window manager sends Destroy. The dialog takes the keyboard
// focus when it appears and gives it back to the window that had it when it goes.
//
//   dialog_units.h     dialog units and pixels      dialog_controls.h  the controls' state
//   dialog_font.h      the dialog's font            dialog_painter.h   drawing them
//   dialog_window.h    the dialog's window, its events (dialog_input.cpp)
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/dialog.h"
#include "platform/sdl/window/message_queue.h"

namespace platform::sdl {

class DialogFont;

// What a dialog of the platform's own (the message box) does beyond the screen-mode dialog.
struct DialogOptions {
  // Escape presses the command of this id, as a cancel button would; 0: Escape does nothing.
  int32_t escapeCommand = 0;
  // The font, already open, when the dialog was laid out in it (the message box fits itself
  // to its text); it must outlive the dialog. Null: the dialog opens its own, a Japanese one,
  // and where there is none it is shown without its texts.
  const DialogFont* font = nullptr;
  // A dialog window to the window manager (the screen-mode dialog is a normal one).
  bool dialogWindow = false;
};

// Runs the dialog until its procedure calls EndDialog and returns that value; -1 when the
// dialog cannot be shown, or when its window was closed and the procedure did not end it.
// Events of other windows go on to the message queue.
intptr_t RunDialog(const DialogTemplate& dialog, DialogProc proc, MessageQueue& queue,
                   const DialogOptions& options = {});
void EndDialog(DialogHandle dialog, intptr_t result);
void CheckDialogButton(DialogHandle dialog, int32_t id, bool checked);
// Of the running dialog: a control's rectangle in window pixels (false for an unknown id) and
// whether a radio button is checked.
bool DialogControlRect(DialogHandle dialog, int32_t id, SDL_Rect& rect);
bool IsDialogButtonChecked(DialogHandle dialog, int32_t id);

}  // namespace platform::sdl
