// SPDX-License-Identifier: MIT
// Window classes, windows and their placement over SDL windows.
//
// A window handle is the SDL window id of the window. Sizes given to SDL are client sizes
// and SDL positions are client positions, while the game places whole windows (frame
// included), as it measures them with AdjustWindowRect. So every conversion between the two
// goes through one frame value: the borders the window manager last reported for one of our
// decorated windows, or a fixed frame as long as none was reported (no window manager, or one
// that does not say). AdjustWindowRect adds exactly the frame that SetWindowPos and
// CreateWindow subtract, so a grown client rectangle always gives a client area of its size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/window.h"

namespace platform::sdl {

struct Frame {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The frame assumed for a decorated window until the window manager reports its own.
constexpr Frame FixedFrame{3, 26, 3, 3};

// The desktop of a machine without a display (or where SDL does not tell it): VGA's.
constexpr Rect DesktopWithoutDisplay{0, 0, 640, 480};

// True when windows of this style have a title bar and border: any caption bit, or an
// overlapped window (not a popup), which always gets a caption.
bool HasFrame(uint32_t style);

class WindowSystem {
 public:
  // Its windows show the picture with whole-number enlargements only if asked
  // (window_layout.h); LoadIcon knows the icon resources of iconFiles (the BMP file of each).
  // Without forOpenGl its windows are never made for OpenGL, so that no GL driver is loaded
  // where nothing draws with one.
  explicit WindowSystem(bool videoAvailable, bool wholeNumbersOnly = false,
                        std::map<int32_t, std::string> iconFiles = {}, bool forOpenGl = true);
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  IconHandle LoadIcon(int32_t resourceId);
  bool RegisterClass(const WindowClass& windowClass);
  WindowHandle CreateWindow(const char* className, const char* title, uint32_t style, int32_t x,
                            int32_t y, int32_t width, int32_t height);
  void ShowWindow(WindowHandle window);
  Rect GetDesktopRect();
  Rect AdjustWindowRect(Rect client, uint32_t style) const;
  void SetWindowStyle(WindowHandle window, uint32_t style);
  void SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                    bool show);
  Rect GetClientRect(WindowHandle window);
  Point ClientToScreen(WindowHandle window, Point point);

  // Calls the window's procedure; 0 for an unknown window.
  intptr_t Send(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

  // What the event pump needs to know.
  WindowHandle HandleOf(uint32_t sdlWindowId) const;  // 0 when not one of our windows
  WindowHandle MainWindow() const { return mainWindow_; }
  SDL_Window* SdlWindow(WindowHandle window) const;
  // Marks the window destroyed; false when it already was (Destroy goes out once).
  bool MarkDestroyed(WindowHandle window);
  // Takes the window manager's borders of a decorated window as the frame, when it tells.
  void LearnFrame(WindowHandle window);
  const Frame& CurrentFrame() const { return frame_; }

  // The window system in use (the one platform there is), for WindowFromHandle.
  static WindowSystem* Current() { return current_; }

 private:
  struct ClassRecord {
    WindowProc proc = nullptr;
    IconHandle icon = 0;
  };
  struct WindowRecord {
    SDL_Window* window = nullptr;
    WindowProc proc = nullptr;
    uint32_t style = 0;
    bool destroyed = false;
    bool coversDesktop = false;
  };
  WindowRecord* Find(WindowHandle window);
  const WindowRecord* Find(WindowHandle window) const;
  void Show(WindowRecord& record);
  void SetBordered(SDL_Window* window, bool bordered);

  bool video_;
  bool wholeNumbersOnly_;
  bool forOpenGl_;
  std::map<int32_t, std::string> iconFiles_;
  Frame frame_ = FixedFrame;
  bool frameReported_ = false;  // a window manager told us a frame
  bool frameProbed_ = false;
  std::map<std::string, ClassRecord> classes_;
  std::map<WindowHandle, WindowRecord> windows_;
  std::vector<SDL_Surface*> icons_;  // handle = index + 1
  WindowHandle mainWindow_ = 0;
  static WindowSystem* current_;
};

}  // namespace platform::sdl
