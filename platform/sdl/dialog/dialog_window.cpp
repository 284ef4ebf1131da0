#include "platform/sdl/dialog/dialog_window.h"

#include <algorithm>
#include <string>

#include "platform/sdl/text/messages.h"
#include "platform/sdl/text/text.h"
#include "platform/sdl/window/compositor.h"

namespace platform::sdl {

DialogWindow::~DialogWindow() {
  painter_.reset();  // its textures go before the renderer
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    // The focus goes back to the window of ours that had it, if it is still there.
    if (SDL_Window* before = SDL_GetWindowFromID(focusBefore_);
        before != nullptr && before != window_)
      SDL_SetWindowInputFocus(before);
    RetireWindow(window_);
  }
}

bool DialogWindow::Open() {
  if (options_.font != nullptr) {
    font_ = options_.font;
  } else if (!ownFont_.Open(template_, false)) {
    TellUser("no Japanese font found for the screen-mode dialog; install one "
             "(e.g. fonts-ipafont-gothic)");
  }
  const DialogUnits units = font_->Units();
  controls_.LayOut(template_, units);
  const std::string title = SjisToUtf8(template_.title);
  if (options_.dialogWindow) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, units.X(template_.width)),
                             std::max(1, units.Y(template_.height)), SDL_WINDOW_HIDDEN);
  if (options_.dialogWindow) SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
  if (window_ == nullptr) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) return false;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  handle_ = SDL_GetWindowID(window_);
  painter_ = std::make_unique<DialogPainter>(renderer_, units.scale);
  painter_->MakeLabels(controls_.All(), *font_);
  return true;
}

intptr_t DialogWindow::Run() {
  Send(msg::InitDialog, 0);
  if (ended_) return result_;
  // After a quit request no dialog waits for an answer: it is closed before it shows.
  if (queue_.QuitRequested()) SendDestroy();
  if (ended_) return result_;
  // Shown, the window takes the keyboard focus (SDL activates it, also where no window
  // manager would); it gives it back when it goes.
  if (SDL_Window* before = SDL_GetKeyboardFocus(); before != nullptr)
    focusBefore_ = SDL_GetWindowID(before);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  while (!ended_) {
    if (controls_.NeedsDrawing()) {
      controls_.Drawn();
      painter_->Draw(controls_);
    }
    MessageQueue::PostQuitSignals();
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, 100)) continue;
    OnEvent(event);
    while (!ended_ && SDL_PollEvent(&event)) OnEvent(event);
  }
  return result_;
}

void DialogWindow::SendDestroy() {
  if (destroySent_) return;
  destroySent_ = true;
  Send(msg::Destroy, 0);
  // The window is gone; a procedure that did not end the dialog gets a failed one.
  End(-1);
}

}  // namespace platform::sdl
