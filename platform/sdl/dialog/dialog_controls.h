// SPDX-License-Identifier: MIT
// The controls of a running dialog, laid out in pixels, and what the keys and the mouse change
// of them: which control has the focus, which one the mouse button went down on, which radio
// buttons are checked. Whatever changes what the dialog shows marks it for drawing.
//   Tab / Shift-Tab   next / previous tab stop (the push buttons, each radio group as one)
//   arrow keys        next / previous control of the group
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/sdl/dialog/dialog_units.h"

namespace platform::sdl {

struct Control {
  DialogControl description;
  std::string text;  // UTF-8
  SDL_Rect rect{};
  int group = 0;
  bool checked = false;

  bool IsPushButton() const {
    return description.kind == ControlKind::PushButton ||
           description.kind == ControlKind::DefaultPushButton;
  }
  bool IsRadio() const { return description.kind == ControlKind::AutoRadioButton; }
  bool CanFocus() const { return IsPushButton() || IsRadio(); }
};

class DialogControls {
 public:
  // The dialog's controls in scaled pixels; a control marked as a group's first starts a new
  // group. The focus goes to the first tab stop.
  void LayOut(const DialogTemplate& dialog, const DialogUnits& units);

  const std::vector<Control>& All() const { return controls_; }
  const Control& At(int index) const { return controls_[static_cast<size_t>(index)]; }
  const Control* Find(int32_t id) const;  // null for an unknown id
  void Check(int32_t id, bool checked);   // radio buttons only

  int Focus() const { return focus_; }  // -1: none
  void SetFocus(int index);
  void MoveTab(bool backwards);
  // The next (or previous) control of the focused one's group that can take the focus; -1
  // when there is none but the focused one.
  int NextInGroup(bool backwards) const;
  int DefaultButton() const;  // -1: none
  // Presses a control: an automatic radio button checks itself and clears the others of its
  // group; it takes the focus. Returns its id, the command to send.
  int32_t Press(int index);

  // The mouse: the control under a point that can be pressed (-1: none), the one the button
  // went down on, and whether the mouse is over that one still.
  int HitTest(int x, int y) const;
  int Held() const { return held_; }
  bool HeldInside() const { return heldInside_; }
  void Hold(int index);  // the button goes down on it: it takes the focus
  void MoveHeld(int x, int y);
  // The button goes up: the control to press, if it went down on one and is still over it; -1
  // otherwise.
  int LetGo(int x, int y);

  bool NeedsDrawing() const { return dirty_; }
  void MarkForDrawing() { dirty_ = true; }
  void Drawn() { dirty_ = false; }

 private:
  int FirstTabStop() const;
  bool IsTabStop(int index) const;
  int StopOf(int index) const;  // the tab stop a control belongs to
  int Count() const { return static_cast<int>(controls_.size()); }

  std::vector<Control> controls_;
  int focus_ = -1;
  int held_ = -1;
  bool heldInside_ = false;
  bool dirty_ = true;
};

}  // namespace platform::sdl
