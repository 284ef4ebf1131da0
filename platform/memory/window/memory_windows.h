// SPDX-License-Identifier: MIT
// Window classes, windows and the message queue in memory. Nothing is shown: windows are
// records, and the test posts the messages (keys, activation, closing) the user would cause.
//
// Messages without a window go to the first window created. Nothing activates the
// application by itself (showing a window sends nothing): post the activation.
//
// Log lines:
//   LoadIcon <id>                       RegisterClass "<class>" 0x<classStyle>
//   CreateWindow "<class>" "<title>" 0x<style> <x> <y> <width> <height>
//   ShowWindow <hwnd>   UpdateWindow <hwnd>   GetDesktopRect   GetClientRect <hwnd>
//   AdjustWindowRect <left> <top> <right> <bottom> 0x<style>
//   SetWindowStyle <hwnd> 0x<style>     SetWindowPos <hwnd> <x> <y> <width> <height> <show>
//   ClientToScreen <hwnd> <x> <y>
//   PeekMessage 0x<message> | PeekMessage none         TranslateMessage 0x<message>
//   DispatchMessage <hwnd> 0x<message> 0x<wParam> <lParam>   (DefWindowProc the same)
//   PostQuitMessage <code>   WaitMessage <ms> | WaitMessage forever
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/call_log.h"
#include "platform/window.h"

namespace platform::memory {

class MemoryPlatform;

struct WindowRecord {
  WindowHandle handle = 0;
  std::string className, title;
  uint32_t style = 0;  // an overlapped window (neither Popup nor child) has Caption added
  int32_t x = 0, y = 0, width = 0, height = 0;  // the outer window rectangle
  bool shown = false;
  int updates = 0;  // UpdateWindow calls
  WindowProc proc = nullptr;
};

class MemoryWindows final : public WindowService {
 public:
  // The hooks get platform, so that they can drive any of its services.
  MemoryWindows(CallLog& log, MemoryPlatform& platform) : log_(log), platform_(platform) {}

  const std::vector<WindowRecord>& All() const { return windows_; }
  const WindowRecord* Window(WindowHandle handle) const;  // null when unknown
  const WindowClass* RegisteredClass(const std::string& name) const;
  void SetDesktopRect(const Rect& rect) { desktop_ = rect; }  // default 0, 0, 1920, 1080
  // The frame AdjustWindowRect adds: a style holding both Caption bits gets 3 pixels on
  // the left, right and bottom and 26 on top; any other style no frame.
  static constexpr int32_t FrameSide = 3, FrameTop = 26;

  void Post(const Message& message);
  void PostKeyDown(uint32_t virtualKey, bool repeat = false);  // lParam: count 1, bit 30
  void PostActivate(bool active);                              // ActivateApp, wParam 1/0
  void PostClose();  // Destroy to the window, as when the user closes it
  const std::deque<Message>& Queue() const { return queue_; }
  // Called by PeekMessage when the queue is empty, before it looks again.
  void SetIdleHook(std::function<void(MemoryPlatform&)> hook) { idle_ = std::move(hook); }
  // Called by WaitMessage when the queue is empty, with the timeout (WaitForever for none);
  // the hook plays the time that passes while the program waits: it may move the clock and
  // post messages. Without a hook WaitMessage returns at once.
  void SetWaitHook(std::function<void(MemoryPlatform&, uint32_t timeoutMs)> hook) {
    wait_ = std::move(hook);
  }

  IconHandle LoadIcon(int32_t resourceId) override;
  bool RegisterClass(const WindowClass& windowClass) override;
  WindowHandle CreateWindow(const char* className, const char* title, uint32_t style,
                            int32_t x, int32_t y, int32_t width, int32_t height) override;
  void ShowWindow(WindowHandle window) override;
  void UpdateWindow(WindowHandle window) override;
  Rect GetDesktopRect() override;
  Rect AdjustWindowRect(Rect client, uint32_t style) override;
  void SetWindowStyle(WindowHandle window, uint32_t style) override;
  void SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                    bool show) override;
  Rect GetClientRect(WindowHandle window) override;
  Point ClientToScreen(WindowHandle window, Point point) override;
  bool PeekMessage(Message& message) override;
  void TranslateMessage(const Message& message) override;
  intptr_t DispatchMessage(const Message& message) override;
  intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) override;
  void PostQuitMessage(int32_t exitCode) override;
  bool WaitMessage(uint32_t timeoutMs) override;

 private:
  WindowRecord* FindWindow(WindowHandle handle);
  WindowHandle DefaultWindow() const;
  static bool HasFrame(uint32_t style);

  CallLog& log_;
  MemoryPlatform& platform_;
  std::vector<WindowClass> classes_;
  std::vector<std::string> classNames_;
  std::vector<WindowRecord> windows_;
  Rect desktop_{0, 0, 1920, 1080};
  std::deque<Message> queue_;
  std::function<void(MemoryPlatform&)> idle_;
  std::function<void(MemoryPlatform&, uint32_t)> wait_;
};

}  // namespace platform::memory
