// The services the game uses from the operating system and the multimedia layers, as small
// interfaces of our own. The game code includes only this header (never SDL); the selected
// implementation (platform/sdl for the real game, platform/memory for tests and the replay
// tool) is installed once at start with platform::Install and reached with platform::Get().
//
// Objects the game creates and releases (the 3D device, textures, sprite, fonts, keyboard
// device, sound device and buffers, music objects) are abstract classes handed out by the
// factories below and dropped with Release(), like the objects they stand in for. Result
// codes are plain 32-bit integers: negative means failure for the graphics, input, music
// and COM services; for the sound services anything but SoundOk is a failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>

namespace platform {

// ---------------------------------------------------------------------------------------
// Basic values
// ---------------------------------------------------------------------------------------

using Result = int32_t;
constexpr uint32_t WaitForever = 0xFFFFFFFFu;
constexpr Result Ok = 0;
constexpr Result NoEffect = 1;                          // "already so" (e.g. already acquired)
constexpr Result Fail = static_cast<Result>(0x80004005u);
constexpr Result NoInterface = static_cast<Result>(0x80004002u);
constexpr Result InvalidArg = static_cast<Result>(0x80070057u);  // a bad argument

// Releases an object the game holds, if it holds one, and forgets it.
template <typename T>
void ReleaseAndClear(T*& object) {
  if (object != nullptr) {
    object->Release();
    object = nullptr;
  }
}

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};
struct Point {
  int32_t x = 0, y = 0;
};

// Opaque handles; 0 is "none".
using WindowHandle = uintptr_t;
using DialogHandle = uintptr_t;
using IconHandle = uintptr_t;
using FontHandle = uintptr_t;  // a described font (what CreateGdiFont returns)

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
using DialogProc = intptr_t (*)(DialogHandle, uint32_t message, uintptr_t wParam, intptr_t lParam);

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

// A modal dialog described in dialog units, the way a resource script describes it.
// Texts are Shift-JIS. A static text is drawn from its top left, a line for each line of it.
enum class ControlKind { DefaultPushButton, PushButton, GroupBox, AutoRadioButton, StaticText };
struct DialogControl {
  int32_t id;
  const char* text;
  ControlKind kind;
  bool tabStop;
  bool group;
  int32_t x, y, width, height;
};
struct DialogTemplate {
  int32_t resourceId;
  const char* title;
  const char* fontFace;
  int32_t fontPoints;
  int32_t x, y, width, height;
  const DialogControl* controls;
  int32_t controlCount;
};

// ---------------------------------------------------------------------------------------
// 3D device
// ---------------------------------------------------------------------------------------

namespace gfx {
constexpr uint32_t SdkVersion = 220;
constexpr Result DeviceLost = static_cast<Result>(0x88760868u);
constexpr Result DeviceNotReset = static_cast<Result>(0x88760869u);
constexpr Result InvalidCall = static_cast<Result>(0x8876086Cu);
constexpr Result NotAvailable = static_cast<Result>(0x8876086Au);

enum class DeviceType : uint32_t { Hardware = 1, Reference = 2 };
namespace create {
constexpr uint32_t SoftwareVertexProcessing = 0x20;
constexpr uint32_t HardwareVertexProcessing = 0x40;
}  // namespace create

enum class Format : uint32_t { Unknown = 0, X8R8G8B8 = 22, R5G6B5 = 23, A8R8G8B8 = 21, D16 = 80 };
enum class SwapEffect : uint32_t { Discard = 1, Flip = 2, Copy = 3 };

struct DisplayModeInfo {
  uint32_t width = 0, height = 0, refreshRate = 0;
  Format format = Format::Unknown;
};

struct PresentParameters {
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  Format backBufferFormat = Format::Unknown;
  uint32_t backBufferCount = 0;
  uint32_t multiSampleType = 0;
  SwapEffect swapEffect = SwapEffect::Discard;
  WindowHandle deviceWindow = 0;
  bool windowed = false;
  bool enableAutoDepthStencil = false;
  Format autoDepthStencilFormat = Format::Unknown;
  uint32_t flags = 0;
  uint32_t refreshRate = 0;
  uint32_t presentationInterval = 0;
};

// Render states and their values, numbered as the game's design knows them.
enum class RenderState : uint32_t {
  ZEnable = 7,
  ShadeMode = 9,
  ZWriteEnable = 14,
  SrcBlend = 19,
  DestBlend = 20,
  CullMode = 22,
  ZFunc = 23,
  AlphaBlendEnable = 27,
  SpecularEnable = 29,
  Lighting = 137,
  NormalizeNormals = 143,
};
constexpr uint32_t ZTrue = 1;
constexpr uint32_t ShadeGouraud = 2;
constexpr uint32_t CullNone = 1;
constexpr uint32_t CullCcw = 3;
enum Blend : uint32_t { BlendZero = 1, BlendOne = 2, BlendSrcAlpha = 5, BlendInvSrcAlpha = 6 };

enum class TextureStageState : uint32_t {
  ColorOp = 1,
  ColorArg1 = 2,
  ColorArg2 = 3,
  AlphaOp = 4,
  AlphaArg1 = 5,
  AlphaArg2 = 6,
  AddressU = 13,
  AddressV = 14,
  MagFilter = 16,
  MinFilter = 17,
  MipFilter = 18,
};
enum TextureOp : uint32_t { OpDisable = 1, OpSelectArg1 = 2, OpSelectArg2 = 3, OpModulate = 4 };
enum TextureArg : uint32_t { ArgDiffuse = 0, ArgCurrent = 1, ArgTexture = 2 };
enum TextureFilter : uint32_t { FilterNone = 0, FilterPoint = 1, FilterLinear = 2 };
constexpr uint32_t AddressClamp = 3;

constexpr uint32_t ClearTarget = 0x1;
constexpr uint32_t ClearZBuffer = 0x2;

enum class PrimitiveType : uint32_t { TriangleList = 4 };

// Vertex format flags; a pre-transformed, diffuse + specular, one-texture vertex is 0x1C4.
namespace fvf {
constexpr uint32_t XyzRhw = 0x004;
constexpr uint32_t Diffuse = 0x040;
constexpr uint32_t Specular = 0x080;
constexpr uint32_t Tex1 = 0x100;
}  // namespace fvf

// The one vertex layout DrawPrimitiveUP accepts from this game (format 0x1C4, 32 bytes).
struct TransformedVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  uint32_t specular;
  float u, v;
};
static_assert(sizeof(TransformedVertex) == 32);

struct Viewport {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};
struct ColorValue {
  float r = 0, g = 0, b = 0, a = 0;
};
struct Vector3 {
  float x = 0, y = 0, z = 0;
};
enum class LightType : uint32_t { Point = 1, Spot = 2, Directional = 3 };
struct Light {
  LightType type = LightType::Directional;
  ColorValue diffuse, specular, ambient;
  Vector3 position, direction;
  float range = 0, falloff = 0, attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
  float theta = 0, phi = 0;
};
struct Material {
  ColorValue diffuse, ambient, specular, emissive;
  float power = 0;
};

class Texture {
 public:
  virtual void Release() = 0;

 protected:
  virtual ~Texture() = default;
};

class Device {
 public:
  virtual Result TestCooperativeLevel() = 0;
  virtual Result Reset(const PresentParameters& parameters) = 0;
  virtual Result Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color,
                       float z, uint32_t stencil) = 0;
  virtual Result BeginScene() = 0;
  virtual Result EndScene() = 0;
  virtual Result Present() = 0;  // whole back buffer to the whole client area
  virtual Result SetRenderState(RenderState state, uint32_t value) = 0;
  virtual Result GetRenderState(RenderState state, uint32_t& value) = 0;
  virtual Result SetTextureStageState(uint32_t stage, TextureStageState state,
                                      uint32_t value) = 0;
  virtual Result GetTextureStageState(uint32_t stage, TextureStageState state,
                                      uint32_t& value) = 0;
  virtual Result SetTexture(uint32_t stage, Texture* texture) = 0;
  virtual Result SetVertexShader(uint32_t vertexFormat) = 0;
  virtual Result DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount,
                                 const void* vertices, uint32_t stride) = 0;
  virtual Result SetViewport(const Viewport& viewport) = 0;
  virtual Result SetLight(uint32_t index, const Light& light) = 0;
  virtual Result SetMaterial(const Material& material) = 0;
  virtual Result LightEnable(uint32_t index, bool enable) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~Device() = default;
};

class Direct3D {
 public:
  virtual Result GetAdapterDisplayMode(uint32_t adapter, DisplayModeInfo& mode) = 0;
  virtual Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                              uint32_t behaviorFlags, const PresentParameters& parameters,
                              Device** device) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~Direct3D() = default;
};

// The frame sprite: Begin captures the device state and sets the sprite drawing state
// (depth test off, culling off, stage 0 colour and alpha texture x diffuse, stage 1 off,
// clamped addressing); End restores what Begin captured.
class Sprite {
 public:
  virtual Result Begin() = 0;
  virtual Result End() = 0;
  virtual void Release() = 0;

 protected:
  virtual ~Sprite() = default;
};

// A font description, the fields the game fills in.
struct FontDescription {
  int32_t height = 0;  // cell height in pixels (ascent + descent)
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;
  bool italic = false, underline = false, strikeOut = false;
  uint32_t charSet = 0;  // 128 = Shift-JIS
  uint32_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  char faceName[32] = {};  // Shift-JIS
};

constexpr uint32_t TextNoClip = 256;

class Font {
 public:
  // Draws NUL-terminated (count -1) Shift-JIS text at rect's top-left; returns the height
  // drawn, 0 when nothing was drawn.
  virtual int32_t DrawText(const char* text, int32_t count, const Rect& rect, uint32_t format,
                           uint32_t color) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~Font() = default;
};

}  // namespace gfx

// ---------------------------------------------------------------------------------------
// Keyboard input
// ---------------------------------------------------------------------------------------

namespace input {
constexpr uint32_t Version = 0x0800;
constexpr uint32_t NonExclusive = 0x02;
constexpr uint32_t Background = 0x08;
constexpr Result NotAcquired = static_cast<Result>(0x8007000Cu);
constexpr Result InputLost = static_cast<Result>(0x8007001Eu);
constexpr Result AccessDenied = static_cast<Result>(0x80070005u);

enum class DeviceKind { SystemKeyboard };
enum class DataFormat { Keyboard };  // 256 one-byte key states

class KeyboardDevice {
 public:
  virtual Result SetDataFormat(DataFormat format) = 0;
  virtual Result SetCooperativeLevel(WindowHandle window, uint32_t flags) = 0;
  virtual Result Acquire() = 0;  // Ok, NoEffect when already acquired, negative on failure
  virtual Result Unacquire() = 0;
  virtual Result GetDeviceState(uint32_t size, void* data) = 0;  // 256 bytes, bit 7 = held
  virtual void Release() = 0;

 protected:
  virtual ~KeyboardDevice() = default;
};

class DirectInput {
 public:
  virtual Result CreateDevice(DeviceKind kind, KeyboardDevice** device) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~DirectInput() = default;
};
}  // namespace input

// ---------------------------------------------------------------------------------------
// Sound and music
// ---------------------------------------------------------------------------------------

namespace sound {
constexpr Result SoundOk = 0;
constexpr Result BufferLost = static_cast<Result>(0x88780096u);
constexpr Result BadFormat = static_cast<Result>(0x88780064u);
constexpr Result InvalidParam = InvalidArg;
constexpr Result NoDriver = static_cast<Result>(0x88780078u);
constexpr uint32_t CooperativeNormal = 1;
constexpr uint32_t LockFromWriteCursor = 0x1;
constexpr uint32_t LockEntireBuffer = 0x2;

namespace caps {
constexpr uint32_t Static = 0x02;
constexpr uint32_t CtrlFrequency = 0x20;
constexpr uint32_t CtrlPan = 0x40;
constexpr uint32_t CtrlVolume = 0x80;
}  // namespace caps

constexpr uint16_t FormatPcm = 1;

// The 18-byte wave format record as it stands in a file (little-endian on disk).
struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};

struct BufferDescription {
  uint32_t size = 0;  // 36
  uint32_t flags = 0;
  uint32_t bufferBytes = 0;
  uint32_t reserved = 0;
  const WaveFormat* format = nullptr;
  uint8_t algorithm3d[16] = {};
};

// The one format check both implementations apply when a static buffer is created:
// PCM, 8 or 16 bits, 1 or 2 channels, 100..200000 Hz, consistent block align and byte rate,
// and a buffer size that is a whole number of blocks and not zero.
bool IsAcceptedBufferFormat(const WaveFormat& format, uint32_t bufferBytes);

class Buffer {
 public:
  virtual Result Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1,
                      void** region2, uint32_t* bytes2, uint32_t flags) = 0;
  virtual Result Unlock(void* region1, uint32_t bytes1, void* region2, uint32_t bytes2) = 0;
  virtual Result Restore() = 0;
  virtual Result SetCurrentPosition(uint32_t position) = 0;
  virtual Result Play(uint32_t reserved, uint32_t priority, uint32_t flags) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~Buffer() = default;
};

class Device {
 public:
  virtual Result SetCooperativeLevel(WindowHandle window, uint32_t level) = 0;
  virtual Result CreateSoundBuffer(const BufferDescription& description, Buffer** buffer) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~Device() = default;
};
}  // namespace sound

namespace music {
class Performance {
 public:
  virtual Result Init(sound::Device* soundDevice, WindowHandle window) = 0;
  virtual Result AddPort() = 0;  // the default port
  virtual Result Stop() = 0;     // everything, at once
  virtual void Release() = 0;

 protected:
  virtual ~Performance() = default;
};
class Loader {
 public:
  virtual void Release() = 0;

 protected:
  virtual ~Loader() = default;
};
enum class ObjectClass { Performance, Loader };
}  // namespace music

// ---------------------------------------------------------------------------------------
// The platform: system services and the factories
// ---------------------------------------------------------------------------------------

class Platform {
 public:
  virtual ~Platform() = default;

  // Modal dialog: runs the dialog until the procedure calls EndDialog, returns that value.
  // The procedure gets InitDialog first, then Command with a control id for each click.
  // Closing the dialog through the window manager sends Destroy.
  virtual intptr_t DialogBox(const DialogTemplate& dialog, DialogProc proc) = 0;
  virtual void EndDialog(DialogHandle dialog, intptr_t result) = 0;
  virtual void CheckDialogButton(DialogHandle dialog, int32_t id, bool checked) = 0;

  // Window class, window and messages.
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

  // Clock.
  virtual uint32_t TimeMs() = 0;  // wrapping 32-bit millisecond count
  virtual void Sleep(uint32_t milliseconds) = 0;
  virtual std::time_t CalendarTime() = 0;  // seconds, what seeds the random generator

  // Cursor.
  virtual int32_t ShowCursor(bool show) = 0;  // returns the new display counter
  virtual void ClipCursor(const Rect* rect) = 0;  // null releases clipping
  virtual Point GetCursorPos() = 0;

  // Message box with an OK button; a null caption means the system's default caption.
  virtual void MessageBox(const char* text, const char* caption) = 0;

  // COM.
  virtual Result CoInitialize() = 0;
  virtual void CoUninitialize() = 0;
  virtual Result CoCreateInstance(music::ObjectClass objectClass, void** object) = 0;

  // Factories.
  virtual gfx::Direct3D* Direct3DCreate(uint32_t sdkVersion) = 0;
  virtual Result CreateTextureFromFile(gfx::Device* device, const char* fileName,
                                       uint32_t colorKey, gfx::Texture** texture) = 0;
  virtual Result CreateSprite(gfx::Device* device, gfx::Sprite** sprite) = 0;
  virtual FontHandle CreateGdiFont(const gfx::FontDescription& description) = 0;
  virtual void DeleteObject(FontHandle font) = 0;
  virtual Result CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out) = 0;
  virtual Result DirectInputCreate(uint32_t version, input::DirectInput** out) = 0;
  virtual Result DirectSoundCreate(sound::Device** out) = 0;
};

// The implementation in use. Install before WinMain runs; tests install a fresh one per test.
void Install(Platform* platform);
Platform& Get();

}  // namespace platform
