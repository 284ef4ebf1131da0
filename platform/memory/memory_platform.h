// The whole platform in memory, for tests, the replay tool and the benchmark. Nothing is
// shown, played or read from a device: every call is recorded, and a test drives the
// clock, the messages, the dialog, the keys, failures and device loss.
//
//   platform::memory::MemoryPlatform mem;
//   platform::Install(mem.Services());
//   mem.Fail("BeginScene", platform::gfx::InvalidCall);   // the next BeginScene fails
//   ... run game code ...
//   EXPECT_EQ(mem.CountLines("Present"), 1);
//
// ---- The call log ------------------------------------------------------------------------
// Every call of the interface (the platform's and every object's) appends one line to Log(),
// in call order: the call's name, then its arguments separated by single spaces. Numbers are
// decimal unless shown as 0x (lower-case hex); texts are quoted as raw bytes (Shift-JIS stays
// Shift-JIS); flags 0/1 are bools. Where one name belongs to several objects, the first
// argument names the object kind (Release, SetCooperativeLevel). The lines:
//
//   DialogBox <resourceId>              EndDialog <result>       CheckDialogButton <id> <0|1>
//   LoadIcon <id>                       RegisterClass "<class>" 0x<classStyle>
//   CreateWindow "<class>" "<title>" 0x<style> <x> <y> <width> <height>
//   ShowWindow <hwnd>   UpdateWindow <hwnd>   GetDesktopRect   GetClientRect <hwnd>
//   AdjustWindowRect <left> <top> <right> <bottom> 0x<style>
//   SetWindowStyle <hwnd> 0x<style>     SetWindowPos <hwnd> <x> <y> <width> <height> <show>
//   ClientToScreen <hwnd> <x> <y>
//   PeekMessage 0x<message> | PeekMessage none         TranslateMessage 0x<message>
//   DispatchMessage <hwnd> 0x<message> 0x<wParam> <lParam>   (DefWindowProc the same)
//   PostQuitMessage <code>   WaitMessage <ms> | WaitMessage forever
//   TimeMs   Sleep <ms>   CalendarTime
//   ShowCursor <0|1>   ClipCursor <left> <top> <right> <bottom> | ClipCursor none
//   GetCursorPos   MessageBox "<text>" "<caption>" | MessageBox "<text>" null
//   CoInitialize   CoUninitialize   CoCreateInstance Performance|Loader
//   Direct3DCreate <sdk>   CreateTextureFromFile "<file>" 0x<colorKey>   CreateSprite
//   CreateGdiFont <height> "<face>"   DeleteObject <font>   CreateFont <font>
//   DirectInputCreate 0x<version>   DirectSoundCreate
// Direct3D:  GetAdapterDisplayMode <adapter>
//            CreateDevice Hardware|Reference 0x<behaviourFlags>
// Device:    TestCooperativeLevel   Reset <width> <height> <format> <windowed>
//            Clear <rectCount> 0x<flags> 0x<color>   BeginScene   EndScene   Present
//            SetRenderState <state> <value>   GetRenderState <state>
//            SetTextureStageState <stage> <state> <value>   GetTextureStageState <stage> <state>
//            SetTexture <stage> <textureId|-1>   SetVertexShader 0x<fvf>
//            DrawPrimitiveUP <type> <count> <stride>   SetViewport <x> <y> <width> <height>
//            SetLight <index>   SetMaterial   LightEnable <index> <0|1>
// Sprite:    Begin   End          Font: DrawText <height> <left> <top> 0x<color> 0x<format> "<text>"
// Input:     CreateDevice SystemKeyboard   SetDataFormat Keyboard
//            SetCooperativeLevel Keyboard <hwnd> 0x<flags>   Acquire   Unacquire
//            GetDeviceState <size>
// Sound:     SetCooperativeLevel Sound <hwnd> <level>
//            CreateSoundBuffer <size> 0x<flags> <bytes> <tag> <channels> <rate> <bits>
//            Lock <buffer> <offset> <bytes> 0x<flags>   Unlock <buffer> <bytes1> <bytes2>
//            Restore <buffer>   SetCurrentPosition <buffer> <position>
//            Play <buffer> <reserved> <priority> 0x<flags>
// Music:     Init <hasSoundDevice> <hwnd>   AddPort   Stop
// Release:   Release Direct3D|Device|Sprite|DirectInput|Keyboard|SoundDevice|Performance|Loader
//            Release Texture <id>   Release Font <handle it was made from>   Release Buffer <id>
//
// Ids: textures, sound buffers and fonts count from 0 (textures, buffers) or 1 (font
// handles) in creation order, so the sprite sheet, the first texture made, is texture 0.
// Window handles count from 1, dialog handles from 0x1001.
//
// Misuse the real services would punish (a call on a released object, a second Release,
// deleting an unknown font handle, ending a dialog that is not running) is not logged as a
// call but added to Errors(); a sound test ends with EXPECT_TRUE(mem.Errors().empty()).
//
// ---- Failure injection -------------------------------------------------------------------
// Fail(rule, result, times) makes the next `times` calls whose log line matches the rule
// fail (times -1: every one). A rule matches a line that equals it or starts with it followed
// by a space: "BeginScene", "CreateDevice Hardware 0x40", "CreateDevice Hardware" (both
// vertex processing variants), "Lock 2" (buffer 2's locks). Rules are consulted in the order
// they were given; the first live match is used up. A failing call does none of its work:
// calls with a Result (or intptr_t) return `result`; DialogBox returns it too; bool calls
// return false; handle and pointer factories return 0 / null (out-pointers set to null);
// calls with no result do nothing (Release always releases). Pure queries (TimeMs,
// CalendarTime, GetDesktopRect, AdjustWindowRect, GetClientRect, ClientToScreen,
// GetCursorPos, ShowCursor, PeekMessage's "none", WaitMessage) cannot fail.
//
// ---- Recording ---------------------------------------------------------------------------
// SetRecording(false) stops the call log, the draw records and the play log; the calls keep
// their effects (states, counters, clock). With recording off and no failure rules, no call
// allocates. SetLogging(false) stops the call log only (the replay tool keeps draws and plays).
#pragma once

#include <array>
#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gamepad.h"
#include "platform/platform.h"

namespace platform::memory {

class MemoryPlatform;

// A text argument as the log shows it (a null text is empty).
inline std::string Quoted(const char* text) { return text != nullptr ? text : ""; }

constexpr int Forever = -1;
// In a dialog script: close the dialog through the window manager (sends Destroy).
constexpr int32_t DialogClose = -1;
// What a missing, unreadable or malformed image file gives.
constexpr Result InvalidData = static_cast<Result>(0x88760B59u);
// What a COM object request before CoInitialize gives.
constexpr Result NotInitialized = static_cast<Result>(0x800401F0u);

struct MessageBoxRecord {
  std::string text;
  bool hasCaption = false;  // false: a null caption (the system's default)
  std::string caption;
};

struct WindowRecord {
  WindowHandle handle = 0;
  std::string className, title;
  uint32_t style = 0;  // an overlapped window (neither Popup nor child) has Caption added
  int32_t x = 0, y = 0, width = 0, height = 0;  // the outer window rectangle
  bool shown = false;
  int updates = 0;  // UpdateWindow calls
  WindowProc proc = nullptr;
};

// One quad as DrawPrimitiveUP received it, with the device state that shaped it.
struct QuadDraw {
  gfx::TransformedVertex v[6];
  bool alphaBlendEnable = false;
  uint32_t srcBlend = 0, destBlend = 0;
  uint32_t magFilter = 0, minFilter = 0, mipFilter = 0;  // texture stage 0
  bool zWriteEnable = false;
  uint32_t vertexFormat = 0;
  int texture = -1;  // id of the texture bound on stage 0, -1 when none
};
// One text as a font drew it.
struct TextDraw {
  int32_t fontHeight = 0;
  int32_t left = 0, top = 0;
  uint32_t color = 0;
  uint32_t format = 0;
  std::string text;  // Shift-JIS, as given (count bytes or up to the NUL)
};
enum class DrawKind { Quad, Text };
struct DrawRecord {
  DrawKind kind = DrawKind::Quad;
  QuadDraw quad;  // when kind is Quad
  TextDraw text;  // when kind is Text
};

// One Play of a sound buffer.
struct PlayRecord {
  const sound::Buffer* buffer = nullptr;
  int bufferId = 0;
  uint32_t position = 0;  // the play position it started from
  uint64_t sequence = 0;  // counts every Play, from 0
  uint64_t frame = 0;     // BeginScene calls made so far (the step it was played in)
};

// ---- The objects -------------------------------------------------------------------------
// All objects stay owned by the platform until it is destroyed, so tests can inspect them
// after the game released them; released() tells.

class MemoryObject {
 public:
  bool released() const { return released_; }
  int id() const { return id_; }

 protected:
  MemoryObject(MemoryPlatform* owner, const char* kind, int id)
      : owner_(owner), kind_(kind), id_(id) {}
  // Logs the call; true when it must fail (with result). A call on a released object is
  // an error (it still runs, so one fault does not hide the next).
  // With the log off and no failure rules nothing is formatted at all: the frame's many
  // device calls then cost no more than their effect.
  template <typename... Args>
  bool Enter(Result& result, const char* format, Args... args) {
    if (!released_ && Quiet()) return false;
    return EnterLogged(result, format, args...);
  }
  bool EnterLogged(Result& result, const char* format, ...);
  bool Quiet() const;  // nothing to log and no rule to match
  // The Release line ("Release <kind>", or with number when it is not negative); a second
  // Release is an error.
  void LogRelease(long long number = -1);

  MemoryPlatform* owner_;
  const char* kind_;
  int id_;
  bool released_ = false;
};

class MemoryTexture final : public gfx::Texture, public MemoryObject {
 public:
  MemoryTexture(MemoryPlatform* owner, int id, std::string fileName, int32_t width,
                int32_t height, std::vector<uint32_t> pixels);
  void Release() override;

  const std::string& fileName() const { return fileName_; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  uint32_t Pixel(int32_t x, int32_t y) const;  // ARGB; 0 outside the texture
  const std::vector<uint32_t>& pixels() const { return pixels_; }

 private:
  std::string fileName_;
  int32_t width_, height_;
  std::vector<uint32_t> pixels_;
};

enum class DeviceLoss { None, Lost, NotReset };

class MemoryDevice final : public gfx::Device, public MemoryObject {
 public:
  static constexpr uint32_t StateCount = 256;
  static constexpr uint32_t StageCount = 8;
  static constexpr uint32_t StageStateCount = 32;

  MemoryDevice(MemoryPlatform* owner, int id, gfx::DeviceType type, WindowHandle focusWindow,
               uint32_t behaviorFlags, const gfx::PresentParameters& parameters);

  Result TestCooperativeLevel() override;
  Result Reset(const gfx::PresentParameters& parameters) override;
  Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color, float z,
               uint32_t stencil) override;
  Result BeginScene() override;
  Result EndScene() override;
  Result Present() override;
  Result SetRenderState(gfx::RenderState state, uint32_t value) override;
  Result GetRenderState(gfx::RenderState state, uint32_t& value) override;
  Result SetTextureStageState(uint32_t stage, gfx::TextureStageState state,
                              uint32_t value) override;
  Result GetTextureStageState(uint32_t stage, gfx::TextureStageState state,
                              uint32_t& value) override;
  Result SetTexture(uint32_t stage, gfx::Texture* texture) override;
  Result SetVertexShader(uint32_t vertexFormat) override;
  Result DrawPrimitiveUP(gfx::PrimitiveType type, uint32_t primitiveCount,
                         const void* vertices, uint32_t stride) override;
  Result SetViewport(const gfx::Viewport& viewport) override;
  Result SetLight(uint32_t index, const gfx::Light& light) override;
  Result SetMaterial(const gfx::Material& material) override;
  Result LightEnable(uint32_t index, bool enable) override;
  void Release() override;

  // Device loss: TestCooperativeLevel answers DeviceLost for the next
  // pollsUntilResettable calls, then DeviceNotReset until a Reset, then 0. While lost,
  // Present answers DeviceLost and Reset fails with DeviceLost until it can be reset.
  void Lose(int pollsUntilResettable);
  DeviceLoss loss() const { return loss_; }

  // State, without logging. Render states and stage states not set read as the defaults
  // (also after Reset, which puts them back).
  uint32_t renderState(gfx::RenderState state) const;
  uint32_t stageState(uint32_t stage, gfx::TextureStageState state) const;
  gfx::Texture* texture(uint32_t stage = 0) const;
  int textureId(uint32_t stage = 0) const;  // -1 when none
  uint32_t vertexShader() const { return vertexShader_; }
  const gfx::Viewport& viewport() const { return viewport_; }
  const std::map<uint32_t, gfx::Light>& lights() const { return lights_; }
  bool lightEnabled(uint32_t index) const;
  const std::optional<gfx::Material>& material() const { return material_; }
  gfx::DeviceType type() const { return type_; }
  WindowHandle focusWindow() const { return focusWindow_; }
  uint32_t behaviorFlags() const { return behaviorFlags_; }
  const gfx::PresentParameters& creationParameters() const { return creationParameters_; }
  const std::optional<gfx::PresentParameters>& lastReset() const { return lastReset_; }
  int resetCount() const { return resetCount_; }
  bool inScene() const { return inScene_; }
  int beginSceneCount() const { return beginSceneCount_; }
  int endSceneCount() const { return endSceneCount_; }
  int presentCount() const { return presentCount_; }
  int clearCount() const { return clearCount_; }
  uint32_t lastClearFlags() const { return lastClearFlags_; }
  uint32_t lastClearColor() const { return lastClearColor_; }

  // For the sprite: set without logging.
  void SetStateQuietly(gfx::RenderState state, uint32_t value);
  void SetStageStateQuietly(uint32_t stage, gfx::TextureStageState state, uint32_t value);

 private:
  void SetDefaults();
  // The full ways of the calls that also have a short one. Kept out of line, so that the
  // short ways stay leaf functions without a stack frame.
  [[gnu::noinline]] Result SetRenderStateChecked(gfx::RenderState state, uint32_t value);
  [[gnu::noinline]] Result SetTextureStageStateChecked(uint32_t stage,
                                                       gfx::TextureStageState state,
                                                       uint32_t value);
  [[gnu::noinline]] Result SetTextureChecked(uint32_t stage, gfx::Texture* texture);
  [[gnu::noinline]] Result SetVertexShaderChecked(uint32_t vertexFormat);
  [[gnu::noinline]] Result DrawPrimitiveUPChecked(gfx::PrimitiveType type,
                                                  uint32_t primitiveCount,
                                                  const void* vertices, uint32_t stride);

  gfx::DeviceType type_;
  WindowHandle focusWindow_;
  uint32_t behaviorFlags_;
  gfx::PresentParameters creationParameters_;
  gfx::PresentParameters current_;
  std::optional<gfx::PresentParameters> lastReset_;
  int resetCount_ = 0;
  uint32_t renderStates_[StateCount] = {};
  uint32_t stageStates_[StageCount][StageStateCount] = {};
  gfx::Texture* textures_[StageCount] = {};
  gfx::Texture* lastCastFrom_ = nullptr;
  MemoryTexture* lastCast_ = nullptr;
  uint32_t vertexShader_ = 0;
  gfx::Viewport viewport_;
  std::map<uint32_t, gfx::Light> lights_;
  std::map<uint32_t, bool> lightEnabled_;
  std::optional<gfx::Material> material_;
  DeviceLoss loss_ = DeviceLoss::None;
  int lostPolls_ = 0;
  bool inScene_ = false;
  int beginSceneCount_ = 0, endSceneCount_ = 0, presentCount_ = 0, clearCount_ = 0;
  uint32_t lastClearFlags_ = 0, lastClearColor_ = 0;
};

class MemoryDirect3D final : public gfx::Direct3D, public MemoryObject {
 public:
  MemoryDirect3D(MemoryPlatform* owner, int id) : MemoryObject(owner, "Direct3D", id) {}
  Result GetAdapterDisplayMode(uint32_t adapter, gfx::DisplayModeInfo& mode) override;
  Result CreateDevice(uint32_t adapter, gfx::DeviceType type, WindowHandle focusWindow,
                      uint32_t behaviorFlags, const gfx::PresentParameters& parameters,
                      gfx::Device** device) override;
  void Release() override;
};

// The state a sprite's Begin captures and End restores.
struct SpriteCapture {
  uint32_t zEnable, cullMode;
  uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;  // stage 0
  uint32_t stage1ColorOp;
  uint32_t addressU, addressV;  // stage 0
};

class MemorySprite final : public gfx::Sprite, public MemoryObject {
 public:
  MemorySprite(MemoryPlatform* owner, int id, MemoryDevice* device)
      : MemoryObject(owner, "Sprite", id), device_(device) {}
  // Begin captures and sets the sprite state (InvalidCall when already begun); End
  // restores it (InvalidCall when not begun).
  Result Begin() override;
  Result End() override;
  void Release() override;

  MemoryDevice* device() const { return device_; }
  bool begun() const { return begun_; }
  const SpriteCapture& captured() const { return captured_; }

 private:
  MemoryDevice* device_;
  bool begun_ = false;
  SpriteCapture captured_ = {};
};

class MemoryFont final : public gfx::Font, public MemoryObject {
 public:
  MemoryFont(MemoryPlatform* owner, int id, MemoryDevice* device, FontHandle from,
             const gfx::FontDescription& description)
      : MemoryObject(owner, "Font", id), device_(device), from_(from), description_(description) {}
  // Records a TextDraw and returns the font height; an empty text draws nothing (0).
  int32_t DrawText(const char* text, int32_t count, const Rect& rect, uint32_t format,
                   uint32_t color) override;
  void Release() override;

  MemoryDevice* device() const { return device_; }
  FontHandle madeFrom() const { return from_; }
  const gfx::FontDescription& description() const { return description_; }

 private:
  MemoryDevice* device_;
  FontHandle from_;
  gfx::FontDescription description_;
};

class MemoryKeyboard final : public input::KeyboardDevice, public MemoryObject {
 public:
  MemoryKeyboard(MemoryPlatform* owner, int id) : MemoryObject(owner, "Keyboard", id) {}
  Result SetDataFormat(input::DataFormat format) override;
  Result SetCooperativeLevel(WindowHandle window, uint32_t flags) override;
  // Ok, then NoEffect while acquired; InvalidParam before SetDataFormat.
  Result Acquire() override;
  Result Unacquire() override;
  // NotAcquired unless acquired; InvalidParam unless size is 256 and data set.
  Result GetDeviceState(uint32_t size, void* data) override;
  void Release() override;

  bool acquired() const { return acquired_; }
  bool dataFormatSet() const { return dataFormatSet_; }
  WindowHandle cooperativeWindow() const { return window_; }
  uint32_t cooperativeFlags() const { return flags_; }

 private:
  bool acquired_ = false, dataFormatSet_ = false;
  WindowHandle window_ = 0;
  uint32_t flags_ = 0;
};

class MemoryDirectInput final : public input::DirectInput, public MemoryObject {
 public:
  MemoryDirectInput(MemoryPlatform* owner, int id) : MemoryObject(owner, "DirectInput", id) {}
  Result CreateDevice(input::DeviceKind kind, input::KeyboardDevice** device) override;
  void Release() override;
};

class MemoryBuffer final : public sound::Buffer, public MemoryObject {
 public:
  MemoryBuffer(MemoryPlatform* owner, int id, const sound::BufferDescription& description);
  // The write cursor is always 0: region 1 is the whole length asked for, region 2 empty
  // (a lock from an offset wraps into region 2). While lost, BufferLost until Restore.
  Result Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1,
              void** region2, uint32_t* bytes2, uint32_t flags) override;
  // Keeps what was written into the locked regions (they are a staging copy until then).
  Result Unlock(void* region1, uint32_t bytes1, void* region2, uint32_t bytes2) override;
  Result Restore() override;
  Result SetCurrentPosition(uint32_t position) override;
  Result Play(uint32_t reserved, uint32_t priority, uint32_t flags) override;
  void Release() override;

  void Lose() { lost_ = true; }
  bool lost() const { return lost_; }
  // The description given; its format points at format(), a copy of the one given.
  const sound::BufferDescription& description() const { return description_; }
  const sound::WaveFormat& format() const { return format_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }  // what Unlock kept
  uint32_t position() const { return position_; }
  int playCount() const { return playCount_; }
  bool locked() const { return locked_; }

 private:
  sound::BufferDescription description_;
  sound::WaveFormat format_;
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> staging_;
  bool locked_ = false, lost_ = false;
  uint32_t lockStart_ = 0;
  uint32_t position_ = 0;
  int playCount_ = 0;
};

class MemorySoundDevice final : public sound::Device, public MemoryObject {
 public:
  MemorySoundDevice(MemoryPlatform* owner, int id) : MemoryObject(owner, "SoundDevice", id) {}
  Result SetCooperativeLevel(WindowHandle window, uint32_t level) override;
  // Descriptions of size 20 or 36 with a format that IsAcceptedBufferFormat takes;
  // BadFormat (and no buffer) otherwise.
  Result CreateSoundBuffer(const sound::BufferDescription& description,
                           sound::Buffer** buffer) override;
  void Release() override;

  WindowHandle cooperativeWindow() const { return window_; }
  uint32_t cooperativeLevel() const { return level_; }

 private:
  WindowHandle window_ = 0;
  uint32_t level_ = 0;
};

class MemoryPerformance final : public music::Performance, public MemoryObject {
 public:
  MemoryPerformance(MemoryPlatform* owner, int id) : MemoryObject(owner, "Performance", id) {}
  Result Init(sound::Device* soundDevice, WindowHandle window) override;
  Result AddPort() override;
  Result Stop() override;
  void Release() override;

  bool initialised() const { return initialised_; }
  sound::Device* soundDevice() const { return soundDevice_; }
  int portCount() const { return ports_; }
  int stopCount() const { return stops_; }

 private:
  bool initialised_ = false;
  sound::Device* soundDevice_ = nullptr;
  int ports_ = 0, stops_ = 0;
};

class MemoryLoader final : public music::Loader, public MemoryObject {
 public:
  MemoryLoader(MemoryPlatform* owner, int id) : MemoryObject(owner, "Loader", id) {}
  void Release() override;
};

// ---- The platform ------------------------------------------------------------------------

class MemoryPlatform final : public WindowService, public DialogService, public ClockService,
                           public CursorService, public ComService, public GraphicsService,
                           public InputService, public SoundService {
 public:
  MemoryPlatform();
  ~MemoryPlatform() override;

  // The services to install: all of them this platform's.
  Platform Services() {
    return {this, this, this, this, this, this, this, this};
  }

  MemoryPlatform(const MemoryPlatform&) = delete;
  MemoryPlatform& operator=(const MemoryPlatform&) = delete;

  // -- Call log
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // Lines equal to prefix or starting with prefix and a space (the rule of Fail).
  std::vector<std::string> FindLines(const std::string& prefix) const;
  int CountLines(const std::string& prefix) const;
  bool HasLine(const std::string& prefix) const { return IndexOf(prefix) >= 0; }
  // Index of the first such line at or after from, -1 when none.
  int IndexOf(const std::string& prefix, int from = 0) const;
  void SetRecording(bool on) {
    logging_ = recording_ = on;
    UpdateQuiet();
  }
  void SetLogging(bool on) {
    logging_ = on;
    UpdateQuiet();
  }
  const std::vector<std::string>& Errors() const { return errors_; }

  // -- Failure injection
  void Fail(const std::string& rule, Result result, int times = 1);
  void ClearFailures() {
    rules_.clear();
    UpdateQuiet();
  }

  // -- Clock
  uint32_t Now() const { return now_; }
  void SetTime(uint32_t ms) { now_ = ms; }
  void AdvanceTime(uint32_t ms) { now_ += ms; }  // wraps
  void SetCalendarTime(std::time_t seconds) { calendar_ = seconds; }  // default 1

  // -- Windows and messages
  const std::vector<WindowRecord>& Windows() const { return windows_; }
  const WindowRecord* Window(WindowHandle handle) const;  // null when unknown
  const WindowClass* RegisteredClass(const std::string& name) const;
  void SetDesktopRect(const Rect& rect) { desktop_ = rect; }  // default 0, 0, 1920, 1080
  // The frame AdjustWindowRect adds: a style holding both Caption bits gets 3 pixels on
  // the left, right and bottom and 26 on top; any other style no frame.
  static constexpr int32_t FrameSide = 3, FrameTop = 26;
  // Messages; those without a window go to the first window created. Nothing activates
  // the application by itself (showing a window sends nothing): post the activation.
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

  // -- Dialog: DialogBox sends InitDialog, then each script entry as a Command click
  // (DialogClose sends Destroy), stopping when the procedure called EndDialog, and returns
  // EndDialog's value; -1 when the script ran out first. Clicking an automatic radio
  // button checks it and unchecks the others of its group, as the system does.
  void SetDialogScript(std::vector<int32_t> clicks) { script_ = std::move(clicks); }  // {1006}
  bool IsDialogButtonChecked(int32_t id) const;
  int dialogCount() const { return dialogCount_; }

  // -- Cursor
  int32_t CursorCount() const { return cursorCount_; }  // starts at 0
  const std::optional<Rect>& CursorClip() const { return clip_; }
  void SetCursorPos(Point point) { cursor_ = point; }

  // -- Message boxes
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }

  // -- COM and music
  int CoInitializeCount() const { return coInit_; }  // CoInitialize minus CoUninitialize
  const std::vector<std::unique_ptr<MemoryPerformance>>& Performances() const {
    return performances_;
  }
  const std::vector<std::unique_ptr<MemoryLoader>>& Loaders() const { return loaders_; }

  // -- Graphics
  // What GetAdapterDisplayMode answers; default 1920 x 1080, 60 Hz, X8R8G8B8.
  void SetAdapterDisplayMode(const gfx::DisplayModeInfo& mode) { displayMode_ = mode; }
  const gfx::DisplayModeInfo& AdapterDisplayMode() const { return displayMode_; }
  MemoryDevice* Device() const;  // the latest device created, null when none
  const std::vector<std::unique_ptr<MemoryDevice>>& Devices() const { return devices_; }
  const std::vector<std::unique_ptr<MemoryDirect3D>>& Direct3Ds() const { return d3ds_; }
  MemoryTexture* Texture(int id) const;  // null when unknown
  const std::vector<std::unique_ptr<MemoryTexture>>& Textures() const { return textures_; }
  const std::vector<std::unique_ptr<MemorySprite>>& Sprites() const { return sprites_; }
  const std::vector<std::unique_ptr<MemoryFont>>& Fonts() const { return fonts_; }
  // GDI font descriptions still alive (not deleted), by handle.
  const std::map<FontHandle, gfx::FontDescription>& GdiFonts() const { return gdiFonts_; }
  void LoseDevice(int pollsUntilResettable);  // the latest device
  // The draws since the latest BeginScene, in call order.
  std::span<const DrawRecord> Draws() const { return {draws_.data(), drawCount_}; }
  uint64_t Frame() const { return frame_; }  // BeginScene calls on any device

  // -- Keyboard: GetDeviceState calls the poll hook, then takes the next queued key array
  // (which becomes the held keys) if any, then copies the held keys.
  using KeyArray = std::array<uint8_t, 256>;
  void SetKey(uint8_t code, bool held) { keys_[code] = held ? 0x80 : 0; }
  void ReleaseAllKeys() { keys_.fill(0); }
  void SetKeys(const KeyArray& keys) { keys_ = keys; }
  const KeyArray& Keys() const { return keys_; }
  void QueueKeys(const KeyArray& keys) { keyQueue_.push_back(keys); }
  void SetKeyboardHook(std::function<void(MemoryPlatform&)> hook) { keyHook_ = std::move(hook); }
  int KeyboardPolls() const { return keyPolls_; }
  const std::vector<std::unique_ptr<MemoryKeyboard>>& Keyboards() const { return keyboards_; }

  // -- Gamepads: after the keys are copied, GetDeviceState merges every connected pad into
  // them (AddPadKeys), as the real keyboard device does. SetPad plugs a pad in (or changes
  // what it holds); RemovePad unplugs it.
  void SetPad(int index, const PadState& pad) { pads_[index] = pad; }
  void RemovePad(int index) { pads_.erase(index); }
  const std::map<int, PadState>& Pads() const { return pads_; }

  // -- Sound
  const std::vector<std::unique_ptr<MemorySoundDevice>>& SoundDevices() const {
    return soundDevices_;
  }
  const std::vector<std::unique_ptr<MemoryBuffer>>& Buffers() const { return buffers_; }
  void LoseSoundBuffers();  // every live buffer is lost until restored
  const std::vector<PlayRecord>& Plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }

  // ---- The interface -----------------------------------------------------------------
  intptr_t DialogBox(const DialogTemplate& dialog, DialogProc proc) override;
  void EndDialog(DialogHandle dialog, intptr_t result) override;
  void CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) override;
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
  uint32_t TimeMs() override;
  void Sleep(uint32_t milliseconds) override;
  std::time_t CalendarTime() override;
  int32_t ShowCursor(bool show) override;
  void ClipCursor(const Rect* rect) override;
  Point GetCursorPos() override;
  void MessageBox(const char* text, const char* caption) override;
  Result CoInitialize() override;
  void CoUninitialize() override;
  Result CoCreateInstance(music::ObjectClass objectClass, void** object) override;
  gfx::Direct3D* Direct3DCreate(uint32_t sdkVersion) override;
  Result CreateTextureFromFile(gfx::Device* device, const char* fileName, uint32_t colorKey,
                               gfx::Texture** texture) override;
  Result CreateSprite(gfx::Device* device, gfx::Sprite** sprite) override;
  FontHandle CreateGdiFont(const gfx::FontDescription& description) override;
  void DeleteObject(FontHandle font) override;
  Result CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out) override;
  Result DirectInputCreate(uint32_t version, input::DirectInput** out) override;
  Result DirectSoundCreate(sound::Device** out) override;

 private:
  friend class MemoryObject;
  friend class MemoryDevice;
  friend class MemoryDirect3D;
  friend class MemorySprite;
  friend class MemoryFont;
  friend class MemoryKeyboard;
  friend class MemoryDirectInput;
  friend class MemoryBuffer;
  friend class MemorySoundDevice;
  friend class MemoryPerformance;

  struct Rule {
    std::string text;
    Result result;
    int times;
  };
  struct DialogState {
    DialogHandle handle = 0;
    const DialogTemplate* dialog = nullptr;
    bool ended = false;
    intptr_t result = -1;
  };

  // Logs a call (when logging) and applies the first live failure rule that matches it.
  bool Enter(Result& result, const char* format, ...) __attribute__((format(printf, 3, 4)));
  bool EnterV(Result& result, const char* format, va_list args);
  void Error(const std::string& text);
  WindowRecord* FindWindow(WindowHandle handle);
  WindowHandle DefaultWindow() const;
  DrawRecord& NextDraw();
  void ClearDraws() { drawCount_ = 0; }
  void RecordPlay(const MemoryBuffer& buffer);
  void ClickRadio(const DialogTemplate& dialog, int32_t id);
  static bool HasFrame(uint32_t style);

  // Log and rules.
  void UpdateQuiet() { quiet_ = !logging_ && rules_.empty(); }

  bool logging_ = true, recording_ = true;
  bool quiet_ = false;  // nothing to log and no rule to match
  std::vector<std::string> log_;
  std::vector<std::string> errors_;
  std::vector<Rule> rules_;

  // Clock, windows, messages.
  uint32_t now_ = 0;
  std::time_t calendar_ = 1;
  std::vector<WindowClass> classes_;
  std::vector<std::string> classNames_;
  std::vector<WindowRecord> windows_;
  Rect desktop_{0, 0, 1920, 1080};
  std::deque<Message> queue_;
  std::function<void(MemoryPlatform&)> idle_;
  std::function<void(MemoryPlatform&, uint32_t)> wait_;

  // Dialog.
  std::vector<int32_t> script_{1006};
  std::map<int32_t, bool> checks_;
  DialogState dialogState_;
  int dialogCount_ = 0;

  // Cursor and message boxes.
  int32_t cursorCount_ = 0;
  std::optional<Rect> clip_;
  Point cursor_;
  std::vector<MessageBoxRecord> boxes_;

  // COM and music.
  int coInit_ = 0;
  std::vector<std::unique_ptr<MemoryPerformance>> performances_;
  std::vector<std::unique_ptr<MemoryLoader>> loaders_;

  // Graphics.
  gfx::DisplayModeInfo displayMode_{1920, 1080, 60, gfx::Format::X8R8G8B8};
  std::vector<std::unique_ptr<MemoryDirect3D>> d3ds_;
  std::vector<std::unique_ptr<MemoryDevice>> devices_;
  std::vector<std::unique_ptr<MemoryTexture>> textures_;
  std::vector<std::unique_ptr<MemorySprite>> sprites_;
  std::vector<std::unique_ptr<MemoryFont>> fonts_;
  std::map<FontHandle, gfx::FontDescription> gdiFonts_;
  FontHandle nextFont_ = 1;
  std::vector<DrawRecord> draws_;
  size_t drawCount_ = 0;
  uint64_t frame_ = 0;

  // Keyboard.
  KeyArray keys_{};
  std::deque<KeyArray> keyQueue_;
  std::function<void(MemoryPlatform&)> keyHook_;
  int keyPolls_ = 0;
  std::vector<std::unique_ptr<MemoryDirectInput>> inputs_;
  std::vector<std::unique_ptr<MemoryKeyboard>> keyboards_;
  std::map<int, PadState> pads_;

  // Sound.
  std::vector<std::unique_ptr<MemorySoundDevice>> soundDevices_;
  std::vector<std::unique_ptr<MemoryBuffer>> buffers_;
  std::vector<PlayRecord> plays_;
  uint64_t playSequence_ = 0;
};

inline bool MemoryObject::Quiet() const { return owner_->quiet_; }

}  // namespace platform::memory
