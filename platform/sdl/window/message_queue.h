// SPDX-License-Identifier: MIT
// The message queue: SDL events of our windows become window messages.
//
//   window close, quit request   -> Destroy for the window (the main window for a quit), once
//   SIGINT, SIGTERM, SIGHUP      -> a quit request (target::CatchQuitSignals)
//   focus gained / lost          -> ActivateApp with wParam 1 / 0, on each change only
//   key down (repeats included)  -> KeyDown, wParam the virtual key, lParam bit 30 on a repeat
//   key up                       -> KeyUp
//   render targets/device reset  -> the graphics code is told (NotifyRenderReset)
//   window exposed, shown again  -> the graphics code is told (NotifyWindowExposed)
//   gamepad plugged in / out     -> the pad is opened / closed (HandleGamepadEvent)
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>

#include "platform/window.h"
#include "platform/sdl/window/window_system.h"

namespace platform::sdl {

// What to ask SDL's wait for when remainingMs are left before a deadline of the game's clock:
// a millisecond less, and never more than SDL's int holds (nor a negative "no limit").
int SdlWaitMs(uint64_t remainingMs);

// lParam bits of a key message: repeat count 1, bit 30 the key was already down, bit 31 up.
constexpr intptr_t KeyRepeatBit = intptr_t{1} << 30;
constexpr intptr_t KeyReleaseBit = intptr_t{1} << 31;

class MessageQueue {
 public:
  explicit MessageQueue(WindowSystem& windows) : windows_(windows) {}

  // Pumps SDL's events (when video runs) and takes the oldest message, if any.
  bool Peek(Message& message, bool pumpEvents);
  // Sleeps in SDL until an event brings a message or timeoutMs have passed (WaitForever: no
  // limit); true when a message is waiting. Events that bring none (mouse motion, gamepad
  // axes) are taken as they come and the wait goes on.
  bool Wait(uint32_t timeoutMs);
  void PostQuit(int32_t exitCode);
  // Turns one SDL event into messages on the queue (events of other windows are dropped).
  void Translate(const SDL_Event& event);
  // The window was shown: it may already have the focus that SDL will not report again.
  void NoteShown(WindowHandle window);
  size_t Pending() const { return queue_.size(); }
  // Whether a quit was requested (SDL's quit event, or a signal): from then on every modal
  // dialog and message box ends as soon as it starts, so one request ends the whole game.
  bool QuitRequested() const { return quitRequested_; }

  // Puts a quit event on SDL's queue for each quit signal that came since the last call, so
  // that every loop reading SDL's events (a modal dialog's too) takes it as one. Called before
  // each pump and wait.
  static void PostQuitSignals();

 private:
  void Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
  void Activate(WindowHandle window, bool active);
  void Destroy(WindowHandle window);

  WindowSystem& windows_;
  std::deque<Message> queue_;
  bool active_ = false;  // what the last ActivateApp said
  bool quitRequested_ = false;
};

}  // namespace platform::sdl
