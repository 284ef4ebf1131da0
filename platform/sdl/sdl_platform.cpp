// The platform over SDL: the system services here and in the system_* files, the graphics,
// input and sound objects from their own files.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/sdl/com/music.h"
#include "platform/sdl/clock/sdl_clock.h"
#include "platform/sdl/cursor/sdl_cursor.h"
#include "platform/sdl/dialog/modal_dialog.h"
#include "platform/sdl/window/message_queue.h"
#include "platform/sdl/dialog/message_box.h"
#include "platform/sdl/window/window_system.h"
#include "platform/sdl/desktop/x11_errors.h"

namespace platform::sdl {

namespace {

constexpr uint32_t Subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

// Starts SDL's video, events and timer; false (after saying why, once) when there is no
// display to show anything on.
bool StartVideo() {
  // Closing the last window is the window's business (Destroy), not a quit request.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A borderless desktop-sized window stays up when another application is activated.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A click into an inactive window (the dialog) acts at once.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Software-rendered windows (the dialog, the reference device) go to the screen directly,
  // not through an OpenGL texture.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  std::string reason;
  if (SDL_InitSubSystem(Subsystems) == 0) {
    // Without any display SDL falls back to a driver whose windows nobody can see: a dialog
    // there would wait for ever. Only a user who asks for such a driver gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool unseen = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 ||
                                              std::strcmp(driver, "dummy") == 0);
    if (!unseen || (asked != nullptr && *asked != '\0')) {
      // The game reads keys, never text: no input method in between.
      SDL_StopTextInput();
      LetGoneWindowWakeupsPass();
      return true;
    }
    SDL_QuitSubSystem(Subsystems);
    reason = std::string("only the ") + driver + " video driver, which shows nothing, could start";
  } else {
    reason = SDL_GetError();
  }
  std::fprintf(stderr,
               "nakrulen: no display found (SDL: %s); run it in a graphical session or set "
               "DISPLAY\n",
               reason.c_str());
  std::fflush(stderr);
  // The clock and the event queue still work without video.
  SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  return false;
}

class SdlServices final : public SdlPlatform,
                          public WindowService, public DialogService, public ClockService,
                          public CursorService, public ComService, public GraphicsService,
                          public InputService, public SoundService {
 public:
  explicit SdlServices(const DisplayOptions& options)
      : video_(StartVideo()),
        windows_(video_, options.integerScale),
        queue_(windows_),
        cursor_(windows_, video_) {}

  Platform Services() override { return {this, this, this, this, this, this, this, this}; }

  // Modal dialog.
  intptr_t DialogBox(const DialogTemplate& dialog, DialogProc proc) override {
    if (!video_) return -1;
    return RunDialog(dialog, proc, queue_);
  }
  void EndDialog(DialogHandle dialog, intptr_t result) override { sdl::EndDialog(dialog, result); }
  void CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) override {
    sdl::CheckDialogButton(dialog, id, checked);
  }

  // Window class, window and messages.
  IconHandle LoadIcon(int32_t resourceId) override { return windows_.LoadIcon(resourceId); }
  bool RegisterClass(const WindowClass& windowClass) override {
    return windows_.RegisterClass(windowClass);
  }
  WindowHandle CreateWindow(const char* className, const char* title, uint32_t style, int32_t x,
                            int32_t y, int32_t width, int32_t height) override {
    const WindowHandle window = windows_.CreateWindow(className, title, style, x, y, width, height);
    if (window != 0 && (style & style::Visible) != 0) queue_.NoteShown(window);
    return window;
  }
  void ShowWindow(WindowHandle window) override {
    windows_.ShowWindow(window);
    queue_.NoteShown(window);
  }
  void UpdateWindow(WindowHandle) override {}  // the device paints the whole client area
  Rect GetDesktopRect() override { return windows_.GetDesktopRect(); }
  Rect AdjustWindowRect(Rect client, uint32_t style) override {
    return windows_.AdjustWindowRect(client, style);
  }
  void SetWindowStyle(WindowHandle window, uint32_t style) override {
    windows_.SetWindowStyle(window, style);
  }
  void SetWindowPos(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                    bool show) override {
    windows_.SetWindowPos(window, x, y, width, height, show);
    if (show) queue_.NoteShown(window);
  }
  Rect GetClientRect(WindowHandle window) override { return windows_.GetClientRect(window); }
  Point ClientToScreen(WindowHandle window, Point point) override {
    return windows_.ClientToScreen(window, point);
  }
  bool PeekMessage(Message& message) override { return queue_.Peek(message, true); }
  void TranslateMessage(const Message&) override {}  // the game reads no characters
  intptr_t DispatchMessage(const Message& message) override {
    return windows_.Send(message.window, message.message, message.wParam, message.lParam);
  }
  intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) override {
    // Closing a window destroys it.
    if (message == msg::Close && windows_.MarkDestroyed(window))
      windows_.Send(window, msg::Destroy, 0, 0);
    return 0;
  }
  void PostQuitMessage(int32_t exitCode) override { queue_.PostQuit(exitCode); }
  bool WaitMessage(uint32_t timeoutMs) override { return queue_.Wait(timeoutMs); }

  // Clock.
  uint32_t TimeMs() override { return static_cast<uint32_t>(ClockMs()); }
  void Sleep(uint32_t milliseconds) override { SDL_Delay(milliseconds); }
  std::time_t CalendarTime() override { return std::time(nullptr); }

  // Cursor.
  int32_t ShowCursor(bool show) override { return cursor_.Show(show); }
  void ClipCursor(const Rect* rect) override { cursor_.Clip(rect); }
  Point GetCursorPos() override { return cursor_.Position(); }

  void MessageBox(const char* text, const char* caption) override {
    ShowMessageBox(text, caption, video_ ? &queue_ : nullptr);
  }

  // COM.
  Result CoInitialize() override {
    ++comUsers_;
    return Ok;
  }
  void CoUninitialize() override {
    if (comUsers_ > 0) --comUsers_;
  }
  Result CoCreateInstance(music::ObjectClass objectClass, void** object) override {
    if (object == nullptr) return Fail;
    switch (objectClass) {
      case music::ObjectClass::Performance:
        *object = CreateMusicPerformance();
        return Ok;
      case music::ObjectClass::Loader:
        *object = CreateMusicLoader();
        return Ok;
    }
    *object = nullptr;
    return NoInterface;
  }

  // Factories.
  gfx::Direct3D* Direct3DCreate(uint32_t sdkVersion) override {
    return sdkVersion == gfx::SdkVersion ? CreateDirect3D() : nullptr;
  }
  Result CreateTextureFromFile(gfx::Device* device, const char* fileName, uint32_t colorKey,
                               gfx::Texture** texture) override {
    return sdl::CreateTextureFromFile(device, fileName, colorKey, texture);
  }
  Result CreateSprite(gfx::Device* device, gfx::Sprite** sprite) override {
    return sdl::CreateSprite(device, sprite);
  }
  FontHandle CreateGdiFont(const gfx::FontDescription& description) override {
    return sdl::CreateGdiFont(description);
  }
  void DeleteObject(FontHandle font) override { DeleteGdiFont(font); }
  Result CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out) override {
    return sdl::CreateFont(device, font, out);
  }
  Result DirectInputCreate(uint32_t, input::DirectInput** out) override {
    return CreateDirectInput(out);
  }
  Result DirectSoundCreate(sound::Device** out) override { return CreateSoundDevice(out); }

 private:
  // Declared first so that it is destroyed last: SDL stops after the windows are gone.
  struct SubsystemsGuard {
    ~SubsystemsGuard() { SDL_QuitSubSystem(Subsystems); }
  } guard_;
  bool video_;
  WindowSystem windows_;
  MessageQueue queue_;
  Cursor cursor_;
  int comUsers_ = 0;
};

}  // namespace

std::unique_ptr<SdlPlatform> CreatePlatform(const DisplayOptions& options) {
  return std::make_unique<SdlServices>(options);
}

}  // namespace platform::sdl
