// SPDX-License-Identifier: MIT
// Window classes, windows and their messages: the service the game's shell is built on.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

constexpr uint32_t WaitForever = 0xFFFFFFFFu;

// Window messages the game handles or sends, with the numbers the game's design fixes.
namespace msg {
constexpr uint32_t Create = 0x0001;
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t Quit = 0x0012;
constexpr uint32_t ActivateApp = 0x001C;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t InitDialog = 0x0110;
constexpr uint32_t Command = 0x0111;
}  // namespace msg

// Virtual key codes that arrive in KeyDown's wParam.
namespace vk {
constexpr uint32_t Escape = 0x1B;
constexpr uint32_t F = 0x46;
}  // namespace vk

struct Message {
  WindowHandle window = 0;
  uint32_t message = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

using WindowProc = intptr_t (*)(WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Window styles (the values the game's design uses).
namespace style {
constexpr uint32_t Popup = 0x80000000u;
constexpr uint32_t Visible = 0x10000000u;
constexpr uint32_t Caption = 0x00C00000u;  // title bar and border
constexpr uint32_t SysMenu = 0x00080000u;
constexpr uint32_t MinimizeBox = 0x00020000u;
constexpr uint32_t ClassHRedraw = 0x0002u;
constexpr uint32_t ClassVRedraw = 0x0001u;
}  // namespace style

struct WindowClass {
  uint32_t classStyle = 0;
  WindowProc proc = nullptr;
  IconHandle icon = 0;
  const char* className = nullptr;
};

class WindowService {
 public:
  virtual ~WindowService() = default;

  virtual IconHandle LoadIcon(int32_t resourceId) = 0;  // 0 when not available
  virtual bool RegisterClass(const WindowClass& windowClass) = 0;
  // Sends Create to the class's procedure before returning.
  virtual WindowHandle CreateWindow(const char* className, const char* title, uint32_t style,
                                    int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual void ShowWindow(WindowHandle window) = 0;
  virtual void UpdateWindow(WindowHandle window) = 0;
  virtual Rect GetDesktopRect() = 0;
  // Grows a client rectangle to the window rectangle of a window with this style.
  virtual Rect AdjustWindowRect(Rect client, uint32_t style) = 0;
  virtual void SetWindowStyle(WindowHandle window, uint32_t style) = 0;
  virtual void SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width,
                            int32_t height, bool show) = 0;
  virtual Rect GetClientRect(WindowHandle window) = 0;
  virtual Point ClientToScreen(WindowHandle window, Point point) = 0;
  virtual bool PeekMessage(Message& message) = 0;  // takes one message off the queue
  virtual void TranslateMessage(const Message& message) = 0;
  virtual intptr_t DispatchMessage(const Message& message) = 0;  // calls the window procedure
  virtual intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) = 0;
  virtual void PostQuitMessage(int32_t exitCode) = 0;
  // Waits until a message is queued (a key, a focus change, a close) or timeoutMs have
  // passed, whichever comes first; returns at once when one is already waiting. True when a
  // message is waiting. WaitForever waits for a message alone.
  virtual bool WaitMessage(uint32_t timeoutMs) = 0;
};

// The installed window service (platform/platform.h).
WindowService& Windows();

}  // namespace platform
