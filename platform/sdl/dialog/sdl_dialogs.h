// SPDX-License-Identifier: MIT
// The dialog service over SDL: the modal dialog (dialog/modal_dialog.h) and message boxes
// (dialog/message_box.h). Both hand the events of other windows on to the message queue.
#pragma once

#include <cstdint>

#include "platform/dialog.h"
#include "platform/sdl/window/message_queue.h"

namespace platform::sdl {

class SdlDialogs final : public DialogService {
 public:
  // Without video no dialog can be shown, and a message box is its line on standard error.
  SdlDialogs(bool videoAvailable, MessageQueue& queue) : video_(videoAvailable), queue_(queue) {}

  intptr_t DialogBox(const DialogTemplate& dialog, DialogProc proc) override;
  void EndDialog(DialogHandle dialog, intptr_t result) override;
  void CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) override;
  void MessageBox(const char* text, const char* caption) override;

 private:
  bool video_;
  MessageQueue& queue_;
};

}  // namespace platform::sdl
