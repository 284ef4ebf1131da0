/*
 * Passes the dialog service's calls on to the modal dialog and message box functions, adding the
 * queue and the check for video.
 */
#include "platform/sdl/dialog/sdl_dialogs.h"

#include "platform/sdl/dialog/message_box.h"
#include "platform/sdl/dialog/modal_dialog.h"

namespace platform::sdl {

intptr_t SdlDialogs::DialogBox(const DialogTemplate& dialog, DialogProc proc) {
  if (!video_) return -1;
  return RunDialog(dialog, proc, queue_);
}

void SdlDialogs::EndDialog(DialogHandle dialog, intptr_t result) {
  // The qualifier is needed: unqualified, the name would find this method and call itself.
  sdl::EndDialog(dialog, result);
}

void SdlDialogs::CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) {
  sdl::CheckDialogButton(dialog, id, checked);
}

void SdlDialogs::MessageBox(const char* text, const char* caption) {
  ShowMessageBox(text, caption, video_ ? &queue_ : nullptr);
}

}  // namespace platform::sdl
