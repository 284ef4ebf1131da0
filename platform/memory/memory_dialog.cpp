// The memory platform's modal dialog, clicked through by the test's dialog script.
#include "platform/memory/memory_platform.h"

namespace platform::memory {

// ---- Dialog ------------------------------------------------------------------------------

intptr_t MemoryPlatform::DialogBox(const DialogTemplate& dialog, DialogProc proc) {
  Result failure = Ok;
  if (Enter(failure, "DialogBox %d", dialog.resourceId)) return failure;
  // A dialog procedure that opens another dialog gets -1, and the state of the outer one stays
  // intact.
  if (dialogState_.handle != 0) {
    Error("DialogBox while another dialog runs");
    return -1;
  }
  ++dialogCount_;
  // The count was raised first, so the first handle is 0x1000 + 1 = 0x1001 and not 0, which stands
  // for no dialog.
  dialogState_ = DialogState{static_cast<DialogHandle>(0x1000 + dialogCount_), &dialog, false,
                             -1};
  const DialogHandle handle = dialogState_.handle;
  if (proc != nullptr) {
    proc(handle, msg::InitDialog, 0, 0);
    for (int32_t click : script_) {
      // Checked before each click, so an EndDialog during InitDialog or an earlier click leaves
      // the rest of the script unused.
      if (dialogState_.ended) break;
      if (click == DialogClose) {
        proc(handle, msg::Destroy, 0, 0);
      } else {
        // The radio buttons change before the message goes out, so the procedure already reads the
        // new choice.
        ClickRadio(dialog, click);
        proc(handle, msg::Command, static_cast<uintptr_t>(static_cast<uint32_t>(click)), 0);
      }
    }
  }
  // A script that runs out without EndDialog gives -1. Clearing the state lets the next dialog
  // start; checks_ is kept.
  const intptr_t result = dialogState_.ended ? dialogState_.result : -1;
  dialogState_ = DialogState{};
  return result;
}

void MemoryPlatform::ClickRadio(const DialogTemplate& dialog, int32_t id) {
  if (dialog.controls == nullptr) return;
  // Find the clicked control and the group it is in (a group starts at a control marked
  // as its first, or at the first control).
  int clicked = -1;
  // With duplicate ids the last match wins.
  for (int i = 0; i < dialog.controlCount; ++i)
    if (dialog.controls[i].id == id) clicked = i;
  if (clicked < 0 || dialog.controls[clicked].kind != ControlKind::AutoRadioButton) return;
  int first = clicked;
  while (first > 0 && !dialog.controls[first].group) --first;
  // With radios at 0 (group), 1 and 2 and a group mark at 3, a click on 2 gives first = 0, clears
  // 0 and 1, checks 2 and stops at 3.
  for (int i = first; i < dialog.controlCount; ++i) {
    if (i > first && dialog.controls[i].group) break;
    if (dialog.controls[i].kind == ControlKind::AutoRadioButton)
      checks_[dialog.controls[i].id] = i == clicked;
  }
}

void MemoryPlatform::EndDialog(DialogHandle dialog, intptr_t result) {
  Result failure = Ok;
  if (Enter(failure, "EndDialog %lld", static_cast<long long>(result))) return;
  if (dialog == 0 || dialog != dialogState_.handle) {
    Error("EndDialog of a dialog that is not running");
    return;
  }
  // Only marks the end: DialogBox returns after the running procedure call comes back.
  dialogState_.ended = true;
  dialogState_.result = result;
}

void MemoryPlatform::CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) {
  Result failure = Ok;
  if (Enter(failure, "CheckDialogButton %d %d", id, checked ? 1 : 0)) return;
  if (dialog == 0 || dialog != dialogState_.handle) {
    Error("CheckDialogButton on a dialog that is not running");
    return;
  }
  checks_[id] = checked;
}

bool MemoryPlatform::IsDialogButtonChecked(int32_t id) const {
  // An id that was never set counts as unchecked.
  auto found = checks_.find(id);
  return found != checks_.end() && found->second;
}

}  // namespace platform::memory
