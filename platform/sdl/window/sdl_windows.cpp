/*
 * Carries out the calls that can show or close a window: the WindowSystem does the work first,
 * then the queue hears of the window shown, so that focus it already holds is not missed.
 */
#include "platform/sdl/window/sdl_windows.h"

namespace platform::sdl {

WindowHandle SdlWindows::CreateWindow(const char* className, const char* title, uint32_t style,
                                      int32_t x, int32_t y, int32_t width, int32_t height) {
  const WindowHandle window = windows_.CreateWindow(className, title, style, x, y, width, height);
  if (window != 0 && (style & style::Visible) != 0) queue_.NoteShown(window);
  return window;
}

void SdlWindows::ShowWindow(WindowHandle window) {
  windows_.ShowWindow(window);
  queue_.NoteShown(window);
}

void SdlWindows::SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width,
                              int32_t height, bool show) {
  windows_.SetWindowPos(window, x, y, width, height, show);
  if (show) queue_.NoteShown(window);
}

// Destroy goes straight to the window's procedure, not through the queue; a second Close finds the
// mark set and sends nothing.
intptr_t SdlWindows::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
  // Closing a window destroys it.
  if (message == msg::Close && windows_.MarkDestroyed(window))
    windows_.Send(window, msg::Destroy, 0, 0);
  return 0;
}

}  // namespace platform::sdl
