#include "platform/sdl/window/window_system.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/bmp.h"
#include "platform/sdl/target.h"
#include "platform/sdl/text/text.h"
#include "platform/sdl/window/compositor.h"
#include "platform/sdl/window/window_layout.h"
#include "platform/sdl/window/window_registry.h"

namespace platform::sdl {

namespace {

// How long a frame change may take the window manager.
constexpr uint32_t FrameAnswerMs = 500;
// How long the first decorated window waits to hear of its frame.
constexpr uint32_t FrameProbeMs = 300;

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

WindowSystem* WindowSystem::current_ = nullptr;

bool HasFrame(uint32_t style) {
  return (style & style::Caption) != 0 || (style & style::Popup) == 0;
}

SDL_Window* WindowFromHandle(WindowHandle window) {
  WindowSystem* system = WindowSystem::Current();
  return system != nullptr ? system->SdlWindow(window) : nullptr;
}

WindowSystem::WindowSystem(bool videoAvailable, bool wholeNumbersOnly,
                           std::map<int32_t, std::string> iconFiles, bool forOpenGl)
    : video_(videoAvailable),
      wholeNumbersOnly_(wholeNumbersOnly),
      forOpenGl_(forOpenGl),
      iconFiles_(std::move(iconFiles)) {
  current_ = this;
}

WindowSystem::~WindowSystem() {
  for (auto& [handle, record] : windows_) RetireWindow(record.window);
  DestroyRetiredWindows();
  for (SDL_Surface* icon : icons_) SDL_FreeSurface(icon);
  if (current_ == this) current_ = nullptr;
}

IconHandle WindowSystem::LoadIcon(int32_t resourceId) {
  const auto file = iconFiles_.find(resourceId);
  if (file == iconFiles_.end()) return 0;
  // Read by the game's own loader, which takes a regular file only and refuses an image
  // declared larger than any icon can be, where SDL's would wait on a FIFO or take the
  // memory for whatever size the file declares.
  Image image;
  if (!LoadBmpFile(file->second.c_str(), 0, image)) return 0;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32,
                                                     SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return 0;
  for (int32_t y = 0; y < image.height; ++y) {
    std::memcpy(static_cast<uint8_t*>(icon->pixels) + static_cast<size_t>(y) * icon->pitch,
                image.pixels.data() + static_cast<size_t>(y) * image.width,
                static_cast<size_t>(image.width) * 4);
  }
  icons_.push_back(icon);
  return icons_.size();
}

bool WindowSystem::RegisterClass(const WindowClass& windowClass) {
  if (windowClass.className == nullptr || windowClass.proc == nullptr) return false;
  classes_[windowClass.className] = ClassRecord{windowClass.proc, windowClass.icon};
  return true;
}

WindowHandle WindowSystem::CreateWindow(const char* className, const char* title, uint32_t style,
                                        int32_t x, int32_t y, int32_t width, int32_t height) {
  if (!video_ || className == nullptr) return 0;
  auto found = classes_.find(className);
  if (found == classes_.end()) return 0;
  const ClassRecord& windowClass = found->second;

  const bool framed = HasFrame(style);
  const Frame frame = framed ? frame_ : Frame{};
  const int32_t clientWidth =
      ClampToInt32(std::max<int64_t>(1, int64_t{width} - frame.left - frame.right));
  const int32_t clientHeight =
      ClampToInt32(std::max<int64_t>(1, int64_t{height} - frame.top - frame.bottom));
  const std::string titleUtf8 = SjisToUtf8(title);
  uint32_t flags = SDL_WINDOW_HIDDEN | (framed ? 0 : SDL_WINDOW_BORDERLESS);
  // Made ready for OpenGL where it is available, so that the accelerated renderer the device
  // puts on it does not have to recreate (unmap and map again) the window.
  SDL_Window* window =
      forOpenGl_ ? SDL_CreateWindow(titleUtf8.c_str(), ClampToInt32(int64_t{x} + frame.left),
                                    ClampToInt32(int64_t{y} + frame.top), clientWidth,
                                    clientHeight, flags | SDL_WINDOW_OPENGL)
                 : nullptr;
  if (window == nullptr) {
    window =
        SDL_CreateWindow(titleUtf8.c_str(), ClampToInt32(int64_t{x} + frame.left),
                         ClampToInt32(int64_t{y} + frame.top), clientWidth, clientHeight, flags);
  }
  if (window == nullptr) return 0;
  SetWholeNumbersOnly(window, wholeNumbersOnly_);
  if (windowClass.icon != 0 && windowClass.icon <= icons_.size())
    SDL_SetWindowIcon(window, icons_[windowClass.icon - 1]);

  const WindowHandle handle = SDL_GetWindowID(window);
  windows_[handle] = WindowRecord{window, windowClass.proc, style, false, false};
  if (mainWindow_ == 0) mainWindow_ = handle;

  Send(handle, msg::Create, 0, 0);
  // The procedure may have done anything with the window meanwhile; look it up again.
  WindowRecord* record = Find(handle);
  if (record != nullptr && (style & style::Visible) != 0) Show(*record);
  return handle;
}

void WindowSystem::ShowWindow(WindowHandle window) {
  if (WindowRecord* record = Find(window)) Show(*record);
}

void WindowSystem::Show(WindowRecord& record) {
  // Without a window manager SDL hands the input focus to a window it shows; with one,
  // raising asks the window manager to activate it.
  SDL_ShowWindow(record.window);
  SDL_RaiseWindow(record.window);
  const WindowHandle handle = SDL_GetWindowID(record.window);
  LearnFrame(handle);
  // The first decorated window shown tells whether a window manager reports frames at all
  // (later frame changes are waited for only then).
  if (frameProbed_ || frameReported_ || !HasFrame(record.style) || record.coversDesktop) return;
  frameProbed_ = true;
  const uint32_t deadline = SDL_GetTicks() + FrameProbeMs;
  while (!frameReported_ && !SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
    SDL_Delay(2);
    SDL_PumpEvents();
    LearnFrame(handle);
  }
}

Rect WindowSystem::GetDesktopRect() {
  if (!video_) return DesktopWithoutDisplay;
  SDL_Rect bounds{DesktopWithoutDisplay.left, DesktopWithoutDisplay.top,
                  DesktopWithoutDisplay.right, DesktopWithoutDisplay.bottom};
  SDL_GetDisplayBounds(0, &bounds);
  return Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

Rect WindowSystem::AdjustWindowRect(Rect client, uint32_t style) const {
  if (!HasFrame(style)) return client;
  return Rect{ClampToInt32(int64_t{client.left} - frame_.left),
              ClampToInt32(int64_t{client.top} - frame_.top),
              ClampToInt32(int64_t{client.right} + frame_.right),
              ClampToInt32(int64_t{client.bottom} + frame_.bottom)};
}

void WindowSystem::SetWindowStyle(WindowHandle window, uint32_t style) {
  // As with the original, a new style shows only when the window is next placed.
  if (WindowRecord* record = Find(window)) record->style = style;
}

void WindowSystem::SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width,
                                int32_t height, bool show) {
  WindowRecord* record = Find(window);
  if (record == nullptr) return;
  const Rect desktop = GetDesktopRect();
  const bool framed = HasFrame(record->style);
  const bool coversDesktop = !framed && x <= desktop.left && y <= desktop.top &&
                             int64_t{x} + width >= desktop.right &&
                             int64_t{y} + height >= desktop.bottom;
  SDL_Window* sdlWindow = record->window;
  if (target::ShowsFullScreenItself(coversDesktop)) {  // the window stays as it is
    record->coversDesktop = true;
    if (show) Show(*record);
    return;
  }
  if (coversDesktop && OnWayland()) {
    // A Wayland window cannot cover the screen by its size and place: it asks the compositor
    // to show it full screen.
    SDL_SetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (coversDesktop) {
    // A borderless window over the whole desktop: what a bare popup of desktop size is.
    // (SDL's desktop full screen needs a window manager to carry it out.)
    SetBordered(sdlWindow, false);
    SDL_SetWindowSize(sdlWindow, desktop.right - desktop.left, desktop.bottom - desktop.top);
    SDL_SetWindowPosition(sdlWindow, desktop.left, desktop.top);
  } else {
    SDL_SetWindowFullscreen(sdlWindow, 0);  // the compositor's full screen, where it was asked
    const Frame frame = framed ? frame_ : Frame{};
    SetBordered(sdlWindow, framed);
    SDL_SetWindowSize(
        sdlWindow, ClampToInt32(std::max<int64_t>(1, int64_t{width} - frame.left - frame.right)),
        ClampToInt32(std::max<int64_t>(1, int64_t{height} - frame.top - frame.bottom)));
    // (A Wayland window is placed by the compositor: SDL only notes the place.)
    SDL_SetWindowPosition(sdlWindow, ClampToInt32(int64_t{x} + frame.left),
                          ClampToInt32(int64_t{y} + frame.top));
  }
  record->coversDesktop = coversDesktop;
  if (show) Show(*record);
}

void WindowSystem::SetBordered(SDL_Window* window, bool bordered) {
  const uint32_t flags = SDL_GetWindowFlags(window);
  if (((flags & SDL_WINDOW_BORDERLESS) == 0) == bordered) return;
  SDL_SetWindowBordered(window, bordered ? SDL_TRUE : SDL_FALSE);
  // SDL places a window by the borders the window manager last reported, and the manager
  // answers a frame change in its own time: wait for its answer (briefly), or the window
  // would be placed off by the old frame. Without a manager that reports frames there is
  // nothing to wait for.
  if ((flags & SDL_WINDOW_SHOWN) == 0 || (bordered && !frameReported_)) return;
  const uint32_t deadline = SDL_GetTicks() + FrameAnswerMs;
  for (;;) {
    SDL_PumpEvents();
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
    const bool hasBorders = top != 0 || left != 0 || bottom != 0 || right != 0;
    if (hasBorders == bordered || SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) return;
    SDL_Delay(2);
  }
}

Rect WindowSystem::GetClientRect(WindowHandle window) {
  const WindowRecord* record = Find(window);
  if (record == nullptr) return Rect{};
  int width = 0, height = 0;
  SDL_GetWindowSize(record->window, &width, &height);
  return Rect{0, 0, width, height};
}

Point WindowSystem::ClientToScreen(WindowHandle window, Point point) {
  const WindowRecord* record = Find(window);
  if (record == nullptr) return point;
  int x = 0, y = 0;
  SDL_GetWindowPosition(record->window, &x, &y);
  return Point{ClampToInt32(int64_t{point.x} + x), ClampToInt32(int64_t{point.y} + y)};
}

intptr_t WindowSystem::Send(WindowHandle window, uint32_t message, uintptr_t wParam,
                            intptr_t lParam) {
  const WindowRecord* record = Find(window);
  if (record == nullptr || record->proc == nullptr) return 0;
  return record->proc(window, message, wParam, lParam);
}

WindowHandle WindowSystem::HandleOf(uint32_t sdlWindowId) const {
  return Find(sdlWindowId) != nullptr ? sdlWindowId : 0;
}

SDL_Window* WindowSystem::SdlWindow(WindowHandle window) const {
  const WindowRecord* record = Find(window);
  return record != nullptr ? record->window : nullptr;
}

bool WindowSystem::MarkDestroyed(WindowHandle window) {
  WindowRecord* record = Find(window);
  if (record == nullptr || record->destroyed) return false;
  record->destroyed = true;
  return true;
}

void WindowSystem::LearnFrame(WindowHandle window) {
  const WindowRecord* record = Find(window);
  if (record == nullptr || !HasFrame(record->style) || record->coversDesktop) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(record->window, &top, &left, &bottom, &right) != 0) return;
  // All zero is what SDL says when no window manager reports a frame: keep ours then.
  if (top == 0 && left == 0 && bottom == 0 && right == 0) return;
  frame_ = Frame{left, top, right, bottom};
  frameReported_ = true;
}

WindowSystem::WindowRecord* WindowSystem::Find(WindowHandle window) {
  auto found = windows_.find(window);
  return found != windows_.end() ? &found->second : nullptr;
}

const WindowSystem::WindowRecord* WindowSystem::Find(WindowHandle window) const {
  auto found = windows_.find(window);
  return found != windows_.end() ? &found->second : nullptr;
}

}  // namespace platform::sdl
