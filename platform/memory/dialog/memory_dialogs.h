// SPDX-License-Identifier: MIT
// The modal dialog and message boxes in memory: a script clicks through the dialog, and
// every message box is kept.
//
// DialogBox sends InitDialog, then each script entry as a Command click (DialogClose sends
// Destroy), stopping when the procedure called EndDialog, and returns EndDialog's value; -1
// when the script ran out first. Clicking an automatic radio button checks it and unchecks
// the others of its group, as the system does.
//
// Log lines:   DialogBox <resourceId>   EndDialog <result>   CheckDialogButton <id> <0|1>
//              MessageBox "<text>" "<caption>" | MessageBox "<text>" null
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/memory/call_log.h"

namespace platform::memory {

// In a dialog script: close the dialog through the window manager (sends Destroy).
constexpr int32_t DialogClose = -1;

struct MessageBoxRecord {
  std::string text;
  bool hasCaption = false;  // false: a null caption (the system's default)
  std::string caption;
};

class MemoryDialogs final : public DialogService {
 public:
  explicit MemoryDialogs(CallLog& log) : log_(log) {}

  void SetScript(std::vector<int32_t> clicks) { script_ = std::move(clicks); }  // {1006}
  bool IsButtonChecked(int32_t id) const;
  int Count() const { return count_; }  // dialogs run
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }

  intptr_t DialogBox(const DialogTemplate& dialog, DialogProc proc) override;
  void EndDialog(DialogHandle dialog, intptr_t result) override;
  void CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) override;
  void MessageBox(const char* text, const char* caption) override;

 private:
  struct Running {
    DialogHandle handle = 0;
    const DialogTemplate* dialog = nullptr;
    bool ended = false;
    intptr_t result = -1;
  };

  void ClickRadio(const DialogTemplate& dialog, int32_t id);

  CallLog& log_;
  std::vector<int32_t> script_{1006};
  std::map<int32_t, bool> checks_;
  Running running_;
  int count_ = 0;
  std::vector<MessageBoxRecord> boxes_;
};

}  // namespace platform::memory
