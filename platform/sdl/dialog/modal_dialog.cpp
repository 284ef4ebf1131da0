/*
 * Keeps each modal dialog as a local of RunDialog and lets the free functions reach it by handle.
 * RunDialog opens the window, publishes it in activeDialog and stays in Run until the dialog is
 * over; meanwhile the dialog procedure can call the other functions, which look the dialog up
 * through Active. A handle that is not the running dialog's changes nothing and reads as false.
 */
#include "platform/sdl/dialog/modal_dialog.h"

#include "platform/sdl/dialog/dialog_window.h"
#include "platform/sdl/target.h"

namespace platform::sdl {

namespace {

// Null when no dialog runs. It points to a local of RunDialog, so it must not be kept beyond that
// call.
DialogWindow* activeDialog = nullptr;

// What the target readies for a dialog's window, for as long as it lives.
struct DialogSurface {
  DialogSurface() { target::DialogOpening(); }
  ~DialogSurface() { target::DialogClosed(); }
  DialogSurface(const DialogSurface&) = delete;
  DialogSurface& operator=(const DialogSurface&) = delete;
};

// The running dialog, when it is this one.
DialogWindow* Active(DialogHandle dialog) {
  return activeDialog != nullptr && activeDialog->Handle() == dialog ? activeDialog : nullptr;
}

}  // namespace

intptr_t RunDialog(const DialogTemplate& dialog, DialogProc proc, MessageQueue& queue,
                   const DialogOptions& options) {
  const DialogSurface surface;  // outlives the dialog's window
  DialogWindow modal(dialog, proc, queue, options);
  if (!modal.Open()) return -1;
  // A procedure may open a second dialog: the inner one takes over here and the outer one is put
  // back when it returns.
  DialogWindow* outer = activeDialog;
  activeDialog = &modal;
  const intptr_t result = modal.Run();
  activeDialog = outer;
  return result;
}

void EndDialog(DialogHandle dialog, intptr_t result) {
  if (DialogWindow* active = Active(dialog)) active->End(result);
}

void CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) {
  if (DialogWindow* active = Active(dialog)) active->Check(id, checked);
}

bool DialogControlRect(DialogHandle dialog, int32_t id, SDL_Rect& rect) {
  const DialogWindow* active = Active(dialog);
  const Control* control = active != nullptr ? active->Find(id) : nullptr;
  if (control == nullptr) return false;
  rect = control->rect;
  return true;
}

bool IsDialogButtonChecked(DialogHandle dialog, int32_t id) {
  const DialogWindow* active = Active(dialog);
  const Control* control = active != nullptr ? active->Find(id) : nullptr;
  return control != nullptr && control->checked;
}

}  // namespace platform::sdl
