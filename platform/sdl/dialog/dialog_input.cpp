// SPDX-License-Identifier: MIT
// What the events of a running dialog do: its keys and its mouse work its controls, closing
// its window destroys it, and the events of other windows go on to the message queue.
#include "platform/sdl/dialog/dialog_window.h"

namespace platform::sdl {

// A case that returns keeps the event for the dialog; one that breaks falls through to the queue
// at the end.
void DialogWindow::OnEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      SendDestroy();
      // The quit goes on to the queue as well, so it outlasts this dialog.
      queue_.Translate(event);
      return;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != handle_) break;
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) SendDestroy();
      controls_.MarkForDrawing();
      return;
    case SDL_KEYDOWN:
      // SDL gives window 0 when none has the keyboard focus; such keys count as the dialog's.
      if (event.key.windowID != handle_ && event.key.windowID != 0) break;
      OnKey(event.key);
      return;
    case SDL_KEYUP:
      if (event.key.windowID != handle_ && event.key.windowID != 0) break;
      // The release is dropped like the press was, so the queue sees neither half of the key.
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.windowID != handle_) break;
      OnMouse(event);
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.windowID != handle_) break;
      OnMouse(event);
      return;
    default:
      break;
  }
  queue_.Translate(event);
}

void DialogWindow::OnKey(const SDL_KeyboardEvent& key) {
  const bool repeat = key.repeat != 0;
  const int focus = controls_.Focus();
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_TAB:
      controls_.MoveTab((key.keysym.mod & KMOD_SHIFT) != 0);
      break;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_DOWN: {
      const bool backwards =
          key.keysym.scancode == SDL_SCANCODE_LEFT || key.keysym.scancode == SDL_SCANCODE_UP;
      const int next = controls_.NextInGroup(backwards);
      if (next < 0) break;
      if (controls_.At(next).IsRadio())
        Press(next);  // moving onto a radio button selects it
      else
        controls_.SetFocus(next);
      break;
    }
    case SDL_SCANCODE_SPACE:
      // Repeats are ignored, so holding the key sends one command.
      if (!repeat && focus >= 0) Press(focus);
      break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      if (repeat) break;
      // A focused push button wins over the default one; with the focus on a radio button, Enter
      // presses the default.
      if (focus >= 0 && controls_.At(focus).IsPushButton())
        Press(focus);
      else if (const int button = controls_.DefaultButton(); button >= 0)
        Press(button);
      break;
    case SDL_SCANCODE_ESCAPE:
      // An escapeCommand of 0 leaves Escape without effect. The command is sent directly, so no
      // control is pressed and the focus stays.
      if (!repeat && options_.escapeCommand != 0)
        Send(msg::Command, static_cast<uintptr_t>(static_cast<uint32_t>(options_.escapeCommand)));
      break;
    default:
      break;
  }
}

void DialogWindow::OnMouse(const SDL_Event& event) {
  if (event.type == SDL_MOUSEMOTION) {
    controls_.MoveHeld(event.motion.x, event.motion.y);
    return;
  }
  if (event.button.button != SDL_BUTTON_LEFT) return;
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    const int hit = controls_.HitTest(event.button.x, event.button.y);
    // Going down only holds the control; the command waits until the button goes up over it.
    if (hit >= 0) controls_.Hold(hit);
    return;
  }
  if (const int released = controls_.LetGo(event.button.x, event.button.y); released >= 0)
    Press(released);
}

void DialogWindow::Press(int index) {
  // The controls change before the command is sent, so a procedure that looks up a radio button
  // finds its new state.
  const int32_t id = controls_.Press(index);
  // Going through uint32_t keeps a negative id from being sign-extended: -1 arrives as 0xFFFFFFFF
  // also where uintptr_t has 64 bits.
  Send(msg::Command, static_cast<uintptr_t>(static_cast<uint32_t>(id)));
}

}  // namespace platform::sdl
