// SPDX-License-Identifier: MIT
// Modal dialogs described as a resource script describes them, and message boxes.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "platform/window.h"

namespace platform {

using DialogProc = intptr_t (*)(DialogHandle, uint32_t message, uintptr_t wParam, intptr_t lParam);

// A modal dialog described in dialog units, the way a resource script describes it.
// Texts are Shift-JIS. A static text is drawn from its top left, a line for each line of it.
enum class ControlKind { DefaultPushButton, PushButton, GroupBox, AutoRadioButton, StaticText };
struct DialogControl {
  int32_t id;
  const char* text;
  ControlKind kind;
  bool tabStop;
  bool group;
  int32_t x, y, width, height;
};
struct DialogTemplate {
  int32_t resourceId;
  const char* title;
  const char* fontFace;
  int32_t fontPoints;
  int32_t x, y, width, height;
  const DialogControl* controls;
  int32_t controlCount;
};

class DialogService {
 public:
  virtual ~DialogService() = default;

  // Runs the dialog until the procedure calls EndDialog, returns that value. The procedure
  // gets InitDialog first, then Command with a control id for each click. Closing the
  // dialog through the window manager sends Destroy.
  virtual intptr_t DialogBox(const DialogTemplate& dialog, DialogProc proc) = 0;
  virtual void EndDialog(DialogHandle dialog, intptr_t result) = 0;
  virtual void CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) = 0;
  // Message box with an OK button; a null caption means the system's default caption.
  virtual void MessageBox(const char* text, const char* caption) = 0;
};

// The installed dialog service (platform/platform.h).
DialogService& Dialogs();

}  // namespace platform
