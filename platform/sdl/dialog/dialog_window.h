// SPDX-License-Identifier: MIT
// A running dialog: its SDL window and renderer, its controls and their drawing, the loop
// that runs it until it ends, and what its events do (dialog_input.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/dialog.h"
#include "platform/sdl/dialog/dialog_controls.h"
#include "platform/sdl/dialog/dialog_font.h"
#include "platform/sdl/dialog/dialog_painter.h"
#include "platform/sdl/dialog/modal_dialog.h"
#include "platform/sdl/window/message_queue.h"

namespace platform::sdl {

class DialogWindow {
 public:
  DialogWindow(const DialogTemplate& dialog, DialogProc proc, MessageQueue& queue,
               const DialogOptions& options)
      : template_(dialog), proc_(proc), queue_(queue), options_(options) {}
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  bool Open();
  intptr_t Run();
  DialogHandle Handle() const { return handle_; }
  void End(intptr_t result) {
    if (ended_) return;
    ended_ = true;
    result_ = result;
  }
  void Check(int32_t id, bool checked) { controls_.Check(id, checked); }
  const Control* Find(int32_t id) const { return controls_.Find(id); }

 private:
  void OnEvent(const SDL_Event& event);
  void OnKey(const SDL_KeyboardEvent& key);
  void OnMouse(const SDL_Event& event);
  void Press(int index);
  void SendDestroy();
  intptr_t Send(uint32_t message, uintptr_t wParam) {
    return proc_ != nullptr ? proc_(handle_, message, wParam, 0) : 0;
  }

  const DialogTemplate& template_;
  DialogProc proc_;
  MessageQueue& queue_;
  DialogOptions options_;
  DialogFont ownFont_;
  const DialogFont* font_ = &ownFont_;  // options_.font when given
  DialogControls controls_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<DialogPainter> painter_;
  Uint32 focusBefore_ = 0;  // the window that had the keyboard focus before the dialog
  DialogHandle handle_ = 0;
  bool ended_ = false;
  bool destroySent_ = false;
  intptr_t result_ = -1;
};

}  // namespace platform::sdl
