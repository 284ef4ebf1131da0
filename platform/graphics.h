// SPDX-License-Identifier: MIT
// Graphics: the 3D device and its textures, the frame sprite, and fonts.
//
// Objects the game creates and releases (the Direct3D object, the device, textures, the
// sprite, fonts) are abstract classes handed out by the factories of GraphicsService and
// dropped with Release(), like the objects they stand in for.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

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

class GraphicsService {
 public:
  virtual ~GraphicsService() = default;

  virtual gfx::Direct3D* Direct3DCreate(uint32_t sdkVersion) = 0;
  virtual Result CreateTextureFromFile(gfx::Device* device, const char* fileName,
                                       uint32_t colorKey, gfx::Texture** texture) = 0;
  virtual Result CreateSprite(gfx::Device* device, gfx::Sprite** sprite) = 0;
  virtual FontHandle CreateGdiFont(const gfx::FontDescription& description) = 0;
  virtual void DeleteObject(FontHandle font) = 0;
  virtual Result CreateFont(gfx::Device* device, FontHandle font, gfx::Font** out) = 0;
};

// The installed graphics service (platform/platform.h).
GraphicsService& Graphics();

}  // namespace platform
