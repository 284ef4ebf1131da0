/*
 * Runs a dialog to its end inside DialogBox by playing scripted clicks into the dialog's
 * procedure. The procedure calls back into EndDialog and CheckDialogButton, which accept only the
 * handle held in running_. That state is reset when DialogBox returns, while the button checks are
 * left as they are.
 */
#include "platform/memory/dialog/memory_dialogs.h"

namespace platform::memory {

intptr_t MemoryDialogs::DialogBox(const DialogTemplate& dialog, DialogProc proc) {
  Result failure = Ok;
  if (log_.Enter(failure, "DialogBox %d", dialog.resourceId)) return failure;
  if (running_.handle != 0) {
    log_.Error("DialogBox while another dialog runs");
    return -1;
  }
  ++count_;
  // Set before the procedure first runs, so that it can already check buttons or end the dialog
  // during InitDialog. The first handle is 0x1001.
  running_ = Running{static_cast<DialogHandle>(0x1000 + count_), &dialog, false, -1};
  const DialogHandle handle = running_.handle;
  if (proc != nullptr) {
    proc(handle, msg::InitDialog, 0, 0);
    for (int32_t click : script_) {
      // Tested before each click, so the rest of the script is skipped once the dialog has ended.
      if (running_.ended) break;
      if (click == DialogClose) {
        proc(handle, msg::Destroy, 0, 0);
      } else {
        // The radio group changes first, so the checks are up to date when the command arrives.
        ClickRadio(dialog, click);
        proc(handle, msg::Command, static_cast<uintptr_t>(static_cast<uint32_t>(click)), 0);
      }
    }
  }
  // A script that runs out without EndDialog gives -1.
  const intptr_t result = running_.ended ? running_.result : -1;
  running_ = Running{};
  return result;
}

void MemoryDialogs::ClickRadio(const DialogTemplate& dialog, int32_t id) {
  if (dialog.controls == nullptr) return;
  // Find the clicked control and the group it is in (a group starts at a control marked
  // as its first, or at the first control).
  int clicked = -1;
  for (int i = 0; i < dialog.controlCount; ++i)
    if (dialog.controls[i].id == id) clicked = i;
  if (clicked < 0 || dialog.controls[clicked].kind != ControlKind::AutoRadioButton) return;
  int first = clicked;
  while (first > 0 && !dialog.controls[first].group) --first;
  // With groups starting at indexes 0 and 3, a click on 1 walks back to 0 and updates radio
  // buttons 0 to 2, stopping at 3.
  for (int i = first; i < dialog.controlCount; ++i) {
    if (i > first && dialog.controls[i].group) break;
    if (dialog.controls[i].kind == ControlKind::AutoRadioButton)
      checks_[dialog.controls[i].id] = i == clicked;
  }
}

void MemoryDialogs::EndDialog(DialogHandle dialog, intptr_t result) {
  Result failure = Ok;
  if (log_.Enter(failure, "EndDialog %lld", static_cast<long long>(result))) return;
  // The handle is 0 while no dialog runs, so 0 needs its own test or it would match.
  if (dialog == 0 || dialog != running_.handle) {
    log_.Error("EndDialog of a dialog that is not running");
    return;
  }
  // Only marks the end; DialogBox returns after the procedure does.
  running_.ended = true;
  running_.result = result;
}

void MemoryDialogs::CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) {
  Result failure = Ok;
  if (log_.Enter(failure, "CheckDialogButton %d %d", id, checked ? 1 : 0)) return;
  if (dialog == 0 || dialog != running_.handle) {
    log_.Error("CheckDialogButton on a dialog that is not running");
    return;
  }
  checks_[id] = checked;
}

bool MemoryDialogs::IsButtonChecked(int32_t id) const {
  auto found = checks_.find(id);
  return found != checks_.end() && found->second;
}

void MemoryDialogs::MessageBox(const char* text, const char* caption) {
  Result failure = Ok;
  const bool failed =
      caption ? log_.Enter(failure, "MessageBox \"%s\" \"%s\"", Quoted(text).c_str(), caption)
              : log_.Enter(failure, "MessageBox \"%s\" null", Quoted(text).c_str());
  if (failed) return;
  // Quoted makes a null caption empty, so the flag keeps the two apart.
  boxes_.push_back(MessageBoxRecord{Quoted(text), caption != nullptr, Quoted(caption)});
}

}  // namespace platform::memory
