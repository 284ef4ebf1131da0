/*
 * Keeps a dialog's controls in template order, with the focus, the radio checks and the button
 * held by the mouse. LayOut fills the list and picks the first focus; the other methods work on
 * indices into it, where -1 means none. A mouse click goes through HitTest, Hold, MoveHeld and
 * LetGo, whose index can then go to Press. Changes after the layout raise dirty_.
 */
#include "platform/sdl/dialog/dialog_controls.h"

#include <algorithm>

#include "platform/sdl/text/text.h"

namespace platform::sdl {

namespace {

bool Inside(const SDL_Rect& rect, int x, int y) {
  return x >= rect.x && y >= rect.y && x < rect.x + rect.w && y < rect.y + rect.h;
}

}  // namespace

// Appends to controls_ without clearing it. A null control array or a negative count adds nothing,
// which leaves the focus at -1.
void DialogControls::LayOut(const DialogTemplate& dialog, const DialogUnits& units) {
  const int count = dialog.controls != nullptr ? std::max(0, dialog.controlCount) : 0;
  int group = 0;
  for (int i = 0; i < count; ++i) {
    Control control;
    control.description = dialog.controls[i];
    control.text = SjisToUtf8(control.description.text);
    const DialogControl& d = control.description;
    control.rect = SDL_Rect{units.X(d.x), units.Y(d.y), units.X(d.width), units.Y(d.height)};
    // A group flag starts a new group, except on the first control, which is in group 0 anyway:
    // flags 1, 0, 1 give groups 0, 0, 1.
    if (d.group && i > 0) ++group;
    control.group = group;
    controls_.push_back(control);
  }
  focus_ = FirstTabStop();
}

const Control* DialogControls::Find(int32_t id) const {
  for (const Control& control : controls_)
    if (control.description.id == id) return &control;
  return nullptr;
}

// Sets just this button; unlike Press it leaves the rest of the group checked as it was.
void DialogControls::Check(int32_t id, bool checked) {
  for (Control& control : controls_) {
    if (control.description.id == id && control.IsRadio() && control.checked != checked) {
      control.checked = checked;
      dirty_ = true;
    }
  }
}

void DialogControls::SetFocus(int index) {
  if (index != focus_) dirty_ = true;
  focus_ = index;
}

// The index must be valid, as it is used unchecked. A radio button clears its whole group before
// checking itself, so one stays checked.
int32_t DialogControls::Press(int index) {
  Control& control = controls_[static_cast<size_t>(index)];
  if (control.IsRadio()) {
    for (Control& other : controls_)
      if (other.IsRadio() && other.group == control.group) other.checked = false;
    control.checked = true;
  }
  SetFocus(index);
  dirty_ = true;
  return control.description.id;
}

int DialogControls::DefaultButton() const {
  for (int i = 0; i < Count(); ++i)
    if (At(i).description.kind == ControlKind::DefaultPushButton) return i;
  return -1;
}

int DialogControls::HitTest(int x, int y) const {
  // Searched from the end, so where controls overlap the later one wins.
  for (int i = Count() - 1; i >= 0; --i)
    if (At(i).CanFocus() && Inside(At(i).rect, x, y)) return i;
  return -1;
}

void DialogControls::Hold(int index) {
  held_ = index;
  heldInside_ = true;
  SetFocus(index);
  dirty_ = true;
}

void DialogControls::MoveHeld(int x, int y) {
  if (held_ < 0) return;
  const bool inside = Inside(At(held_).rect, x, y);
  if (inside != heldInside_) dirty_ = true;
  heldInside_ = inside;
}

// Returns the held control only if the mouse is released over it, so dragging off cancels the
// click. The hold is cleared either way.
int DialogControls::LetGo(int x, int y) {
  const int held = held_;
  const bool inside = held >= 0 && Inside(At(held).rect, x, y);
  held_ = -1;
  heldInside_ = false;
  dirty_ = true;
  return inside ? held : -1;
}

// A radio group without a tab stop of its own is reached as one stop, at its first button.
bool DialogControls::IsTabStop(int index) const {
  const Control& control = At(index);
  if (!control.CanFocus()) return false;
  if (control.description.tabStop) return true;
  if (!control.IsRadio()) return false;
  for (int i = 0; i < Count(); ++i) {
    const Control& other = At(i);
    if (other.IsRadio() && other.group == control.group) {
      if (other.description.tabStop) return false;
      return i == index;  // the first radio button of the group
    }
  }
  return false;
}

// Finds the stop that stands for a focused radio button. With radios 2 to 4, the stop at 2 and
// button 4 checked and focused, tabbing back must start from 2; from 4 it would reach 2 and jump
// to 4 again.
int DialogControls::StopOf(int index) const {
  if (index < 0 || IsTabStop(index)) return index;
  const Control& control = At(index);
  for (int i = index; i >= 0; --i)
    if (At(i).group == control.group && IsTabStop(i)) return i;
  return index;
}

// Falls back to the first focusable control when nothing is a tab stop.
int DialogControls::FirstTabStop() const {
  for (int i = 0; i < Count(); ++i)
    if (IsTabStop(i)) return i;
  for (int i = 0; i < Count(); ++i)
    if (At(i).CanFocus()) return i;
  return -1;
}

void DialogControls::MoveTab(bool backwards) {
  const int count = Count();
  if (count == 0) return;
  const int from = StopOf(focus_);
  // Without a focus the start is one step before the wanted end, so the first step wraps to
  // control 0, or to the last one going backwards.
  int next = from < 0 ? (backwards ? 0 : count - 1) : from;
  for (int step = 0; step < count; ++step) {
    // Adding count - 1 steps back by one without going negative: with 5 controls, 0 becomes 4.
    next = (next + (backwards ? count - 1 : 1)) % count;
    if (!IsTabStop(next)) continue;
    // Landing on a radio group focuses its selected button.
    if (At(next).IsRadio()) {
      for (int i = 0; i < count; ++i)
        if (At(i).IsRadio() && At(i).group == At(next).group && At(i).checked) next = i;
    }
    SetFocus(next);
    return;
  }
}

int DialogControls::NextInGroup(bool backwards) const {
  if (focus_ < 0) return -1;
  const int count = Count();
  const int group = At(focus_).group;
  int next = focus_;
  for (int step = 0; step < count; ++step) {
    next = (next + (backwards ? count - 1 : 1)) % count;
    // Back at the start, the group has no other control to focus.
    if (next == focus_) return -1;
    if (At(next).group != group || !At(next).CanFocus()) continue;
    return next;
  }
  return -1;
}

}  // namespace platform::sdl
