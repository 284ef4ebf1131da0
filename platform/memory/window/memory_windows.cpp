// SPDX-License-Identifier: MIT
// The window class, windows and message queue in memory.
#include "platform/memory/window/memory_windows.h"

namespace platform::memory {

IconHandle MemoryWindows::LoadIcon(int32_t resourceId) {
  Result failure = Ok;
  if (log_.Enter(failure, "LoadIcon %d", resourceId)) return 0;
  // The offset keeps ordinary ids apart from 0, which means failure: id 101 gives 0x2065.
  return static_cast<IconHandle>(0x2000 + static_cast<uint32_t>(resourceId));
}

bool MemoryWindows::RegisterClass(const WindowClass& windowClass) {
  Result failure = Ok;
  if (log_.Enter(failure, "RegisterClass \"%s\" 0x%x", Quoted(windowClass.className).c_str(),
                 windowClass.classStyle))
    return false;
  // Must come before the loop, because comparing a std::string with a null pointer is undefined.
  if (windowClass.className == nullptr || windowClass.proc == nullptr) return false;
  for (const std::string& name : classNames_)
    if (name == windowClass.className) return false;  // already registered
  // The name is copied because the class holds only the caller's pointer. Both lists grow
  // together, so an index in one is valid in the other; RegisteredClass relies on that.
  classNames_.emplace_back(windowClass.className);
  classes_.push_back(windowClass);
  return true;
}

const WindowClass* MemoryWindows::RegisteredClass(const std::string& name) const {
  for (size_t i = 0; i < classNames_.size(); ++i)
    if (classNames_[i] == name) return &classes_[i];
  return nullptr;
}

WindowHandle MemoryWindows::CreateWindow(const char* className, const char* title, uint32_t style,
                                         int32_t x, int32_t y, int32_t width, int32_t height) {
  Result failure = Ok;
  if (log_.Enter(failure, "CreateWindow \"%s\" \"%s\" 0x%x %d %d %d %d", Quoted(className).c_str(),
                 Quoted(title).c_str(), style, x, y, width, height))
    return 0;
  const WindowClass* windowClass = className ? RegisteredClass(className) : nullptr;
  if (windowClass == nullptr) return 0;
  WindowRecord record;
  // A handle is the index plus one, which leaves 0 free to mean no window. FindWindow and Window
  // subtract the one again, so records must not be removed or reordered.
  record.handle = static_cast<WindowHandle>(windows_.size() + 1);
  record.className = className;
  record.title = Quoted(title);
  // The system gives every overlapped window a title bar and border.
  constexpr uint32_t Child = 0x40000000u;
  // HasFrame reads this stored style, so a window created with style 0 gets a frame in the size
  // calculations, while a popup or child keeps exactly what was asked for.
  record.style = (style & (style::Popup | Child)) ? style : style | style::Caption;
  record.x = x;
  record.y = y;
  record.width = width;
  record.height = height;
  record.shown = (style & style::Visible) != 0;
  record.proc = windowClass->proc;
  // Stored before the Create message is sent, so the window procedure can already look up its own
  // handle while handling it.
  windows_.push_back(record);
  const WindowHandle handle = record.handle;
  // Called through the local copy, so it does not matter if the procedure creates more windows and
  // the list grows. The answer to Create is ignored.
  record.proc(handle, msg::Create, 0, 0);
  return handle;
}

WindowRecord* MemoryWindows::FindWindow(WindowHandle handle) {
  if (handle == 0 || handle > windows_.size()) return nullptr;
  return &windows_[handle - 1];
}

const WindowRecord* MemoryWindows::Window(WindowHandle handle) const {
  if (handle == 0 || handle > windows_.size()) return nullptr;
  return &windows_[handle - 1];
}

// Handle 1 is the first window created.
WindowHandle MemoryWindows::DefaultWindow() const { return windows_.empty() ? 0 : 1; }

void MemoryWindows::ShowWindow(WindowHandle window) {
  Result failure = Ok;
  if (log_.Enter(failure, "ShowWindow %llu", static_cast<unsigned long long>(window))) return;
  // An unknown handle is ignored without an error, here and in the other setters.
  if (WindowRecord* record = FindWindow(window)) record->shown = true;
}

void MemoryWindows::UpdateWindow(WindowHandle window) {
  Result failure = Ok;
  if (log_.Enter(failure, "UpdateWindow %llu", static_cast<unsigned long long>(window))) return;
  if (WindowRecord* record = FindWindow(window)) ++record->updates;
}

Rect MemoryWindows::GetDesktopRect() {
  Result ignored = Ok;
  log_.Enter(ignored, "GetDesktopRect");
  return desktop_;
}

bool MemoryWindows::HasFrame(uint32_t style) {
  // Compares with the whole mask, as a caption style can span several bits and only some of them
  // would not make a frame.
  return (style & style::Caption) == style::Caption;
}

Rect MemoryWindows::AdjustWindowRect(Rect client, uint32_t style) {
  Result ignored = Ok;
  log_.Enter(ignored, "AdjustWindowRect %d %d %d %d 0x%x", client.left, client.top, client.right,
             client.bottom, style);
  // Grows the rectangle by the same margins that GetClientRect takes off, so a 640 by 480 client
  // area survives the round trip. Change the margins in both places and in ClientToScreen
  // together.
  if (HasFrame(style)) {
    client.left -= FrameSide;
    client.right += FrameSide;
    client.top -= FrameTop;
    client.bottom += FrameSide;
  }
  return client;
}

void MemoryWindows::SetWindowStyle(WindowHandle window, uint32_t style) {
  Result failure = Ok;
  if (log_.Enter(failure, "SetWindowStyle %llu 0x%x", static_cast<unsigned long long>(window),
                 style))
    return;
  // Stored as given, without the caption that CreateWindow may add. The outer size stays, so
  // gaining or losing the frame changes the client area.
  if (WindowRecord* record = FindWindow(window)) record->style = style;
}

void MemoryWindows::SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width,
                                 int32_t height, bool show) {
  Result failure = Ok;
  if (log_.Enter(failure, "SetWindowPos %llu %d %d %d %d %d",
                 static_cast<unsigned long long>(window), x, y, width, height, show ? 1 : 0))
    return;
  if (WindowRecord* record = FindWindow(window)) {
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    // A false show leaves the visibility alone; it does not hide the window.
    if (show) record->shown = true;
  }
}

Rect MemoryWindows::GetClientRect(WindowHandle window) {
  Result ignored = Ok;
  log_.Enter(ignored, "GetClientRect %llu", static_cast<unsigned long long>(window));
  const WindowRecord* record = Window(window);
  if (record == nullptr) return Rect{};
  int32_t width = record->width, height = record->height;
  if (HasFrame(record->style)) {
    width -= 2 * FrameSide;
    height -= FrameTop + FrameSide;
  }
  // A window smaller than its frame gives a client size of 0 rather than a negative one.
  return Rect{0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
}

Point MemoryWindows::ClientToScreen(WindowHandle window, Point point) {
  Result ignored = Ok;
  log_.Enter(ignored, "ClientToScreen %llu %d %d", static_cast<unsigned long long>(window), point.x,
             point.y);
  const WindowRecord* record = Window(window);
  // With no window to measure from, the point comes back unchanged.
  if (record == nullptr) return point;
  const bool frame = HasFrame(record->style);
  return Point{record->x + (frame ? FrameSide : 0) + point.x,
               record->y + (frame ? FrameTop : 0) + point.y};
}

void MemoryWindows::Post(const Message& message) {
  Message posted = message;
  // A message without a window goes to the first one, and Quit stays without. If no window exists
  // yet the handle remains 0, and DispatchMessage then finds no procedure to call.
  if (posted.window == 0 && posted.message != msg::Quit) posted.window = DefaultWindow();
  queue_.push_back(posted);
}

void MemoryWindows::PostKeyDown(uint32_t virtualKey, bool repeat) {
  // The low bits hold a repeat count of 1, and bit 30 says the key was already down. A first press
  // gives 1, a repeat 0x40000001.
  Post(Message{0, msg::KeyDown, virtualKey, static_cast<intptr_t>(1 | (repeat ? 1 << 30 : 0))});
}

void MemoryWindows::PostActivate(bool active) {
  Post(Message{0, msg::ActivateApp, active ? 1u : 0u, 0});
}

// Posts Destroy directly, so the procedure sees no Close first.
void MemoryWindows::PostClose() { Post(Message{0, msg::Destroy, 0, 0}); }

bool MemoryWindows::PeekMessage(Message& message) {
  // Runs before the queue is examined, so a message posted by the hook is returned by this same
  // call.
  if (queue_.empty() && idle_) idle_(platform_);
  Result failure = Ok;
  if (queue_.empty()) {
    log_.Enter(failure, "PeekMessage none");
    return false;
  }
  // An injected failure looks like an empty queue to the caller, but the message stays at the
  // front for the next call.
  if (log_.Enter(failure, "PeekMessage 0x%x", queue_.front().message)) return false;
  message = queue_.front();
  queue_.pop_front();
  return true;
}

void MemoryWindows::TranslateMessage(const Message& message) {
  Result failure = Ok;
  // Only logged: no character message is queued for a key.
  log_.Enter(failure, "TranslateMessage 0x%x", message.message);
}

intptr_t MemoryWindows::DispatchMessage(const Message& message) {
  Result failure = Ok;
  // On an injected failure the window procedure is not called, and the failure code becomes the
  // result.
  if (log_.Enter(failure, "DispatchMessage %llu 0x%x 0x%llx %lld",
                 static_cast<unsigned long long>(message.window), message.message,
                 static_cast<unsigned long long>(message.wParam),
                 static_cast<long long>(message.lParam)))
    return failure;
  WindowRecord* record = FindWindow(message.window);
  if (record == nullptr || record->proc == nullptr) return 0;
  return record->proc(message.window, message.message, message.wParam, message.lParam);
}

intptr_t MemoryWindows::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                                      intptr_t lParam) {
  Result failure = Ok;
  if (log_.Enter(failure, "DefWindowProc %llu 0x%x 0x%llx %lld",
                 static_cast<unsigned long long>(window), message,
                 static_cast<unsigned long long>(wParam), static_cast<long long>(lParam)))
    return failure;
  // Closing a window destroys it, as the system's default handling does.
  if (message == msg::Close) {
    // Destroy is sent by a direct call, not queued, so the procedure has handled it before this
    // returns. The window's record is kept.
    if (WindowRecord* record = FindWindow(window); record && record->proc)
      record->proc(window, msg::Destroy, 0, 0);
  }
  return 0;
}

void MemoryWindows::PostQuitMessage(int32_t exitCode) {
  Result failure = Ok;
  if (log_.Enter(failure, "PostQuitMessage %d", exitCode)) return;
  // Joins the back of the queue, so messages already waiting are delivered first. The cast through
  // 32 bits stops sign extension: -1 arrives as 0xFFFFFFFF.
  queue_.push_back(Message{0, msg::Quit, static_cast<uintptr_t>(static_cast<uint32_t>(exitCode)),
                           0});
}

bool MemoryWindows::WaitMessage(uint32_t timeoutMs) {
  Result ignored = Ok;
  if (timeoutMs == WaitForever)
    log_.Enter(ignored, "WaitMessage forever");
  else
    log_.Enter(ignored, "WaitMessage %u", timeoutMs);
  // The hook stands in for the wait and runs at most once, so even a wait without limit returns.
  // False means that nothing was queued by then.
  if (queue_.empty() && wait_) wait_(platform_, timeoutMs);
  return !queue_.empty();
}

}  // namespace platform::memory
