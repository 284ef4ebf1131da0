// SPDX-License-Identifier: MIT
// The window service over SDL: window classes and windows (WindowSystem), and the queue of
// the messages that SDL's events bring (MessageQueue).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/sdl/window/message_queue.h"
#include "platform/sdl/window/window_system.h"
#include "platform/window.h"

namespace platform::sdl {

class SdlWindows final : public WindowService {
 public:
  // Its windows show the picture with whole-number enlargements only if asked
  // (window_layout.h); LoadIcon knows the icon resources of iconFiles (the BMP file of each);
  // they are made for OpenGL unless forOpenGl says not to (window_system.h).
  SdlWindows(bool videoAvailable, bool wholeNumbersOnly, std::map<int32_t, std::string> iconFiles,
             bool forOpenGl)
      : windows_(videoAvailable, wholeNumbersOnly, std::move(iconFiles), forOpenGl),
        queue_(windows_) {}

  IconHandle LoadIcon(int32_t resourceId) override { return windows_.LoadIcon(resourceId); }
  bool RegisterClass(const WindowClass& windowClass) override {
    return windows_.RegisterClass(windowClass);
  }
  WindowHandle CreateWindow(const char* className, const char* title, uint32_t style, int32_t x,
                            int32_t y, int32_t width, int32_t height) override;
  void ShowWindow(WindowHandle window) override;
  void UpdateWindow(WindowHandle) override {}  // the device paints the whole client area
  Rect GetDesktopRect() override { return windows_.GetDesktopRect(); }
  Rect AdjustWindowRect(Rect client, uint32_t style) override {
    return windows_.AdjustWindowRect(client, style);
  }
  void SetWindowStyle(WindowHandle window, uint32_t style) override {
    windows_.SetWindowStyle(window, style);
  }
  void SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                    bool show) override;
  Rect GetClientRect(WindowHandle window) override { return windows_.GetClientRect(window); }
  Point ClientToScreen(WindowHandle window, Point point) override {
    return windows_.ClientToScreen(window, point);
  }
  bool PeekMessage(Message& message) override { return queue_.Peek(message, true); }
  void TranslateMessage(const Message&) override {}  // the game reads no characters
  intptr_t DispatchMessage(const Message& message) override {
    return windows_.Send(message.window, message.message, message.wParam, message.lParam);
  }
  intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) override;
  void PostQuitMessage(int32_t exitCode) override { queue_.PostQuit(exitCode); }
  bool WaitMessage(uint32_t timeoutMs) override { return queue_.Wait(timeoutMs); }

  // For the services that work with the windows: the dialogs take the events of other
  // windows to the queue, the cursor maps through the main window.
  WindowSystem& Windows() { return windows_; }
  MessageQueue& Queue() { return queue_; }

 private:
  WindowSystem windows_;
  MessageQueue queue_;
};

}  // namespace platform::sdl
