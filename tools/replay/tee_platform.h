// For screenshots: a platform that is the memory platform in every respect, except that the
// graphics objects it hands out also drive an offscreen SDL device with the real sprite sheet
// and fonts. Every call goes to both sides; the game sees the memory side's results, so the
// trace is the same with or without screenshots.
#pragma once

#include <map>

#include "platform/memory/memory_platform.h"

namespace replay {

// Implements eight platform services in one object, so a single instance can stand in for the
// whole platform. Calls for windows, dialogs, clock, cursor, COM, input and sound go straight to
// memory_ with arguments and results unchanged. The graphics factories are the exception: they
// also involve the mirror side, and mirrorFonts_ and latestMirror_ tie that side to the objects
// the game holds. Services() supplies the table the game calls through; SetLatestDevice then
// records the mirror device, and MirrorDevice hands it to whoever wants the picture.
class TeePlatform final : public platform::WindowService,
                          public platform::DialogService,
                          public platform::ClockService,
                          public platform::CursorService,
                          public platform::ComService,
                          public platform::GraphicsService,
                          public platform::InputService,
                          public platform::SoundService {
 public:
  // Keeps a reference and takes no ownership, so the memory platform must outlive this object.
  explicit TeePlatform(platform::memory::MemoryPlatform& memory) : memory_(memory) {}
  // Each this converts to the service type that its position in Platform asks for, so the eight
  // equal entries point at different base parts of the same object. The table is usable only while
  // this object lives, and a further service needs both a base class and an entry here.
  platform::Platform Services() { return {this, this, this, this, this, this, this, this}; }

  // The offscreen SDL device of the latest device the game created, null when none.
  platform::gfx::Device* MirrorDevice() const;

  // The dialog's handle belongs to memory_, which is why EndDialog and CheckDialogButton must go
  // to the same platform: a handle has meaning only on the side that issued it. The same holds for
  // the window and icon handles below.
  intptr_t DialogBox(const platform::DialogTemplate& dialog, platform::DialogProc proc) override {
    return memory_.DialogBox(dialog, proc);
  }
  void EndDialog(platform::DialogHandle dialog, intptr_t result) override {
    memory_.EndDialog(dialog, result);
  }
  void CheckDialogButton(platform::DialogHandle dialog, int32_t id, bool checked) override {
    memory_.CheckDialogButton(dialog, id, checked);
  }
  platform::IconHandle LoadIcon(int32_t resourceId) override {
    return memory_.LoadIcon(resourceId);
  }
  bool RegisterClass(const platform::WindowClass& windowClass) override {
    return memory_.RegisterClass(windowClass);
  }
  platform::WindowHandle CreateWindow(const char* className, const char* title, uint32_t style,
                                      int32_t x, int32_t y, int32_t width,
                                      int32_t height) override {
    return memory_.CreateWindow(className, title, style, x, y, width, height);
  }
  void ShowWindow(platform::WindowHandle window) override { memory_.ShowWindow(window); }
  void UpdateWindow(platform::WindowHandle window) override { memory_.UpdateWindow(window); }
  platform::Rect GetDesktopRect() override { return memory_.GetDesktopRect(); }
  platform::Rect AdjustWindowRect(platform::Rect client, uint32_t style) override {
    return memory_.AdjustWindowRect(client, style);
  }
  void SetWindowStyle(platform::WindowHandle window, uint32_t style) override {
    memory_.SetWindowStyle(window, style);
  }
  void SetWindowPos(platform::WindowHandle window, int32_t x, int32_t y, int32_t width,
                    int32_t height, bool show) override {
    memory_.SetWindowPos(window, x, y, width, height, show);
  }
  platform::Rect GetClientRect(platform::WindowHandle window) override {
    return memory_.GetClientRect(window);
  }
  platform::Point ClientToScreen(platform::WindowHandle window, platform::Point point) override {
    return memory_.ClientToScreen(window, point);
  }
  // memory_ fills in the message, and the message then comes back through TranslateMessage and
  // DispatchMessage; all three must reach the same platform because the message names one of its
  // windows.
  bool PeekMessage(platform::Message& message) override { return memory_.PeekMessage(message); }
  void TranslateMessage(const platform::Message& message) override {
    memory_.TranslateMessage(message);
  }
  intptr_t DispatchMessage(const platform::Message& message) override {
    return memory_.DispatchMessage(message);
  }
  intptr_t DefWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) override {
    return memory_.DefWindowProc(window, message, wParam, lParam);
  }
  void PostQuitMessage(int32_t exitCode) override { memory_.PostQuitMessage(exitCode); }
  bool WaitMessage(uint32_t timeoutMs) override { return memory_.WaitMessage(timeoutMs); }
  // Time is read, slept and waited on through one platform, so a Sleep and the TimeMs after it
  // refer to the same clock. Answering one of them from the mirror side would mix two clocks and
  // could change the trace.
  uint32_t TimeMs() override { return memory_.TimeMs(); }
  void Sleep(uint32_t milliseconds) override { memory_.Sleep(milliseconds); }
  std::time_t CalendarTime() override { return memory_.CalendarTime(); }
  int32_t ShowCursor(bool show) override { return memory_.ShowCursor(show); }
  void ClipCursor(const platform::Rect* rect) override { memory_.ClipCursor(rect); }
  platform::Point GetCursorPos() override { return memory_.GetCursorPos(); }
  void MessageBox(const char* text, const char* caption) override {
    memory_.MessageBox(text, caption);
  }
  // Forwarded one for one with CoUninitialize, so the balance of the game's calls is kept on the
  // memory side.
  platform::Result CoInitialize() override { return memory_.CoInitialize(); }
  void CoUninitialize() override { memory_.CoUninitialize(); }
  platform::Result CoCreateInstance(platform::music::ObjectClass objectClass,
                                    void** object) override {
    return memory_.CoCreateInstance(objectClass, object);
  }
  // Input, like sound and COM objects, is handed out as memory_ made it, without a wrapper, since
  // it adds nothing to a picture.
  platform::Result DirectInputCreate(uint32_t version,
                                     platform::input::DirectInput** out) override {
    return memory_.DirectInputCreate(version, out);
  }
  platform::Result DirectSoundCreate(platform::sound::Device** out) override {
    return memory_.DirectSoundCreate(out);
  }

  // The mirrored graphics factories.
  platform::gfx::Direct3D* Direct3DCreate(uint32_t sdkVersion) override;
  platform::Result CreateTextureFromFile(platform::gfx::Device* device, const char* fileName,
                                         uint32_t colorKey,
                                         platform::gfx::Texture** texture) override;
  platform::Result CreateSprite(platform::gfx::Device* device,
                                platform::gfx::Sprite** sprite) override;
  // The game gets the memory side's handle and passes that same handle to CreateFont and
  // DeleteObject, so the SDL handle has to be found again through mirrorFonts_.
  platform::FontHandle CreateGdiFont(const platform::gfx::FontDescription& description) override;
  void DeleteObject(platform::FontHandle font) override;
  platform::Result CreateFont(platform::gfx::Device* device, platform::FontHandle font,
                              platform::gfx::Font** out) override;

  // Called by the tee device when it is created and released.
  void SetLatestDevice(platform::gfx::Device* mirror) { latestMirror_ = mirror; }

 private:
  platform::memory::MemoryPlatform& memory_;
  // Keyed by the memory handle because that is the one the game holds; a key has a single SDL
  // handle at a time.
  std::map<platform::FontHandle, platform::FontHandle> mirrorFonts_;  // memory -> SDL handle
  // Not owned: whoever calls SetLatestDevice must replace or clear it before the device goes away,
  // or MirrorDevice would return a dangling pointer.
  platform::gfx::Device* latestMirror_ = nullptr;
};

}  // namespace replay
