// SPDX-License-Identifier: MIT
// The device's render and texture-stage states, its scenes, clearing and the draw call.
#include <algorithm>
#include <cstring>

#include "platform/sdl/graphics/device.h"

namespace platform::sdl {

using namespace platform::gfx;

// Zeroes both state tables first, so a state not named below reads back as 0. With the values set
// here CurrentBlendMode gives SDL_BLENDMODE_NONE, and would even with AlphaBlendEnable switched
// on, until the source and destination factors change too.
void SdlDevice::SetDefaultStates() {
  States& s = states_;
  std::memset(&s, 0, sizeof s);
  auto rs = [&](RenderState state, uint32_t value) { s.render[static_cast<int>(state)] = value; };
  rs(RenderState::ZEnable, ZTrue);
  rs(RenderState::ShadeMode, ShadeGouraud);
  rs(RenderState::ZWriteEnable, 1);
  rs(RenderState::SrcBlend, BlendOne);
  rs(RenderState::DestBlend, BlendZero);
  rs(RenderState::CullMode, CullCcw);
  rs(RenderState::ZFunc, 4);  // less or equal
  rs(RenderState::AlphaBlendEnable, 0);
  rs(RenderState::SpecularEnable, 0);
  rs(RenderState::Lighting, 1);
  rs(RenderState::NormalizeNormals, 0);
  for (int stage = 0; stage < StageCount; ++stage) {
    uint32_t* t = s.stage[stage];
    // Only stage 0 starts out combining anything; the later stages have both their colour and
    // alpha operations disabled.
    t[static_cast<int>(TextureStageState::ColorOp)] = stage == 0 ? OpModulate : OpDisable;
    t[static_cast<int>(TextureStageState::ColorArg1)] = ArgTexture;
    t[static_cast<int>(TextureStageState::ColorArg2)] = ArgCurrent;
    t[static_cast<int>(TextureStageState::AlphaOp)] = stage == 0 ? OpSelectArg1 : OpDisable;
    t[static_cast<int>(TextureStageState::AlphaArg1)] = ArgTexture;
    t[static_cast<int>(TextureStageState::AlphaArg2)] = ArgCurrent;
    t[static_cast<int>(TextureStageState::AddressU)] = 1;  // wrap
    t[static_cast<int>(TextureStageState::AddressV)] = 1;
    t[static_cast<int>(TextureStageState::MagFilter)] = FilterPoint;
    t[static_cast<int>(TextureStageState::MinFilter)] = FilterPoint;
    t[static_cast<int>(TextureStageState::MipFilter)] = FilterNone;
  }
}

// Bad arguments are refused before the device's condition is looked at, so a lost device still
// answers InvalidCall to them and Ok to a valid clear. A rectCount of 0 means the whole back
// buffer.
Result SdlDevice::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color,
                        float, uint32_t) {
  if ((flags & (ClearTarget | ClearZBuffer)) == 0) return InvalidCall;
  if (rectCount > 0 && rects == nullptr) return InvalidCall;
  if ((flags & ClearTarget) == 0 || !usable()) return Ok;  // there is no depth buffer to clear
  // The software devices fill their surface themselves (SDL's fill writes around the cache).
  if (surface_ == nullptr) {
    // SDL_RenderFillRect blends with the renderer's draw blend mode, so it has to be NONE for the
    // colour to replace the pixels whatever its alpha. The colour is ARGB: 0x80FF4020 gives red
    // 0xFF, green 0x40, blue 0x20, alpha 0x80.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF,
                           color >> 24);
    if (rectCount == 0) {
      SDL_RenderClear(renderer_);
      return Ok;
    }
  }
  const Rect whole{0, 0, width_, height_};
  // With no rectangles the loop still runs once, for whole; only the software devices get here
  // that way, as the renderer's full clear has returned above.
  for (uint32_t i = 0; i < std::max(rectCount, 1u); ++i) {
    const Rect& rect = rectCount == 0 ? whole : rects[i];
    // Each edge is clamped by itself. At a width of 640, a span of -10 to 700 becomes 0 to 640,
    // while 700 to 800 becomes 640 to 640, which is empty and skipped below, as a reversed
    // rectangle is.
    const int left = std::clamp(rect.left, 0, width_);
    const int top = std::clamp(rect.top, 0, height_);
    const int right = std::clamp(rect.right, 0, width_);
    const int bottom = std::clamp(rect.bottom, 0, height_);
    if (right <= left || bottom <= top) continue;
    if (surface_ != nullptr) {
      FillBlock(left, top, right - left, bottom - top, color, SDL_BLENDMODE_NONE);
    } else {
      const SDL_Rect area{left, top, right - left, bottom - top};
      SDL_RenderFillRect(renderer_, &area);
    }
  }
  return Ok;
}

// Scenes don't nest: a second BeginScene is refused and leaves the first one open. DrawPrimitiveUP
// depends on this flag.
Result SdlDevice::BeginScene() {
  if (inScene_) return InvalidCall;
  inScene_ = true;
  return Ok;
}

Result SdlDevice::EndScene() {
  if (!inScene_) return InvalidCall;
  inScene_ = false;
  return Ok;
}

Result SdlDevice::SetRenderState(RenderState state, uint32_t value) {
  const uint32_t index = static_cast<uint32_t>(state);
  // Unsigned, so this one comparison also refuses a negative state. The value itself is stored
  // unchecked and takes effect when a reader such as CurrentBlendMode next looks at it.
  if (index >= RenderStateCount) return InvalidCall;
  states_.render[index] = value;
  return Ok;
}

Result SdlDevice::GetRenderState(RenderState state, uint32_t& value) {
  const uint32_t index = static_cast<uint32_t>(state);
  if (index >= RenderStateCount) return InvalidCall;
  value = states_.render[index];
  return Ok;
}

Result SdlDevice::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
  const uint32_t index = static_cast<uint32_t>(state);
  if (stage >= StageCount || index >= StageStateCount) return InvalidCall;
  states_.stage[stage][index] = value;
  return Ok;
}

Result SdlDevice::GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t& value) {
  const uint32_t index = static_cast<uint32_t>(state);
  if (stage >= StageCount || index >= StageStateCount) return InvalidCall;
  value = states_.stage[stage][index];
  return Ok;
}

Result SdlDevice::SetTexture(uint32_t stage, Texture* texture) {
  if (stage >= StageCount) return InvalidCall;
  SdlTexture* ours = nullptr;
  if (texture != nullptr) {
    // A texture of another implementation is refused at every stage, and the one bound before
    // stays. Null passes, and at stage 0 it unbinds.
    ours = dynamic_cast<SdlTexture*>(texture);
    if (ours == nullptr) return InvalidCall;
  }
  if (stage == 0) texture_ = ours;  // only stage 0 is ever sampled
  return Ok;
}

Result SdlDevice::SetVertexShader(uint32_t vertexFormat) {
  // Any format is accepted here; an unsupported one is refused only when drawing.
  vertexFormat_ = vertexFormat;
  return Ok;
}

Result SdlDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount,
                                  const void* vertices, uint32_t stride) {
  constexpr uint32_t kQuadFormat = fvf::XyzRhw | fvf::Diffuse | fvf::Specular | fvf::Tex1;
  // The one form of draw supported: a list of triangles in TransformedVertex layout, inside a
  // scene. The upper limit keeps the vertex count at 196608 or less, well within 32 bits.
  if (type != PrimitiveType::TriangleList || vertices == nullptr || primitiveCount == 0 ||
      primitiveCount > 65536 || stride != sizeof(TransformedVertex) ||
      vertexFormat_ != kQuadFormat || !inScene_) {
    return InvalidCall;
  }
  if (!usable()) return Ok;  // a lost device draws nothing and says nothing
  // Three vertices to a triangle, so a quad sent as two triangles arrives as 6.
  DrawTriangles(static_cast<const TransformedVertex*>(vertices), primitiveCount * 3);
  return Ok;
}

Result SdlDevice::SetViewport(const Viewport& viewport) {
  // Added in 64 bits, because a 32-bit sum could wrap: x = 0xFFFFFFF0 with a width of 0x20 would
  // come to 0x10 and pass.
  if (viewport.width == 0 || viewport.height == 0 ||
      uint64_t{viewport.x} + viewport.width > static_cast<uint64_t>(width_) ||
      uint64_t{viewport.y} + viewport.height > static_cast<uint64_t>(height_)) {
    return InvalidCall;
  }
  return Ok;  // the game's viewport is the whole back buffer
}

// Lights and materials are accepted and ignored: the vertices drawn arrive already transformed and
// carry their own colours.
Result SdlDevice::SetLight(uint32_t, const Light&) { return Ok; }
Result SdlDevice::SetMaterial(const Material&) { return Ok; }
Result SdlDevice::LightEnable(uint32_t, bool) { return Ok; }

SDL_BlendMode SdlDevice::CurrentBlendMode() const {
  if (states_.render[static_cast<int>(RenderState::AlphaBlendEnable)] == 0) {
    return SDL_BLENDMODE_NONE;
  }
  const uint32_t source = states_.render[static_cast<int>(RenderState::SrcBlend)];
  const uint32_t dest = states_.render[static_cast<int>(RenderState::DestBlend)];
  if (source == BlendOne && dest == BlendOne) return SDL_BLENDMODE_ADD;
  // One and zero replace the destination, the same as no blending, so the cheaper mode serves.
  if (source == BlendOne && dest == BlendZero) return SDL_BLENDMODE_NONE;
  return SDL_BLENDMODE_BLEND;  // source alpha, inverse source alpha
}

SDL_ScaleMode SdlDevice::CurrentScaleMode() const {
  // Magnification at stage 0 decides for both directions, since SDL has one scale mode per
  // texture; MinFilter is stored but not consulted here. Filters above linear count as linear.
  const uint32_t filter = states_.stage[0][static_cast<int>(TextureStageState::MagFilter)];
  return filter >= FilterLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
}

}  // namespace platform::sdl
