// SPDX-License-Identifier: MIT
// The 3D device in memory.
#include "platform/memory/graphics/memory_device.h"

#include <cstring>

#include "platform/memory/graphics/memory_graphics.h"

namespace platform::memory {

namespace {

using gfx::RenderState;
using gfx::TextureStageState;

// The enum value is itself the slot in the state arrays. Nothing is range-checked here, so a value
// from a caller has to be compared with StateCount or StageStateCount before it is used as an
// index.
constexpr uint32_t Index(RenderState state) { return static_cast<uint32_t>(state); }
constexpr uint32_t Index(TextureStageState state) { return static_cast<uint32_t>(state); }

}  // namespace

// The parameters are kept twice: creationParameters_ stays as given here, while current_ is
// replaced by every successful Reset.
MemoryDevice::MemoryDevice(CallLog* log, int id, MemoryGraphics* graphics, gfx::DeviceType type,
                           WindowHandle focusWindow, uint32_t behaviorFlags,
                           const gfx::PresentParameters& parameters)
    : MemoryObject(log, "Device", id),
      graphics_(graphics),
      type_(type),
      focusWindow_(focusWindow),
      behaviorFlags_(behaviorFlags),
      creationParameters_(parameters),
      current_(parameters) {
  // SetDefaults reads current_ for the depth test and the viewport, so it can run only once the
  // parameters are stored.
  SetDefaults();
}

// The states a new or reset device starts with.
void MemoryDevice::SetDefaults() {
  // Zero everything first: a state not named below then reads as 0, also after a Reset, whatever
  // was set before.
  std::memset(renderStates_, 0, sizeof renderStates_);
  std::memset(stageStates_, 0, sizeof stageStates_);
  // The depth test starts on only when the device was asked to make its own depth buffer.
  renderStates_[Index(RenderState::ZEnable)] = current_.enableAutoDepthStencil ? gfx::ZTrue : 0;
  renderStates_[Index(RenderState::ShadeMode)] = gfx::ShadeGouraud;
  renderStates_[Index(RenderState::ZWriteEnable)] = 1;
  renderStates_[Index(RenderState::SrcBlend)] = gfx::BlendOne;
  renderStates_[Index(RenderState::DestBlend)] = gfx::BlendZero;
  renderStates_[Index(RenderState::CullMode)] = gfx::CullCcw;
  renderStates_[Index(RenderState::ZFunc)] = 4;  // less or equal
  renderStates_[Index(RenderState::Lighting)] = 1;
  // Stage 0 alone starts active, taking its colour from texture times current and its alpha from
  // the texture. The other seven start disabled.
  for (uint32_t stage = 0; stage < StageCount; ++stage) {
    uint32_t* s = stageStates_[stage];
    s[Index(TextureStageState::ColorOp)] = stage == 0 ? gfx::OpModulate : gfx::OpDisable;
    s[Index(TextureStageState::ColorArg1)] = gfx::ArgTexture;
    s[Index(TextureStageState::ColorArg2)] = gfx::ArgCurrent;
    s[Index(TextureStageState::AlphaOp)] = stage == 0 ? gfx::OpSelectArg1 : gfx::OpDisable;
    s[Index(TextureStageState::AlphaArg1)] = gfx::ArgTexture;
    s[Index(TextureStageState::AlphaArg2)] = gfx::ArgCurrent;
    s[Index(TextureStageState::AddressU)] = 1;  // wrap
    s[Index(TextureStageState::AddressV)] = 1;
    s[Index(TextureStageState::MagFilter)] = gfx::FilterPoint;
    s[Index(TextureStageState::MinFilter)] = gfx::FilterPoint;
    s[Index(TextureStageState::MipFilter)] = gfx::FilterNone;
  }
  // Only the bindings go. The remembered cast in lastCast_ stays, since it tells a texture's type
  // and not where it is bound.
  for (gfx::Texture*& texture : textures_) texture = nullptr;
  vertexShader_ = 0;
  // The viewport covers the whole back buffer with depth 0 to 1: a 640 x 480 buffer gives {0, 0,
  // 640, 480, 0, 1}.
  viewport_ = gfx::Viewport{0, 0, current_.backBufferWidth, current_.backBufferHeight, 0, 1};
  // Only the enable flags are dropped here; Reset clears the lights themselves and the material.
  lightEnabled_.clear();
}

// A negative count is taken as 0. After Lose(2), TestCooperativeLevel answers DeviceLost,
// DeviceLost, then DeviceNotReset; after Lose(0) the first poll already answers DeviceNotReset.
void MemoryDevice::Lose(int pollsUntilResettable) {
  loss_ = DeviceLoss::Lost;
  lostPolls_ = pollsUntilResettable > 0 ? pollsUntilResettable : 0;
}

Result MemoryDevice::TestCooperativeLevel() {
  Result failure = Ok;
  if (Enter(failure, "TestCooperativeLevel")) return failure;
  // Each poll that gets this far uses up one of the count. A call that Enter stops has returned
  // above and leaves the count as it was.
  if (loss_ == DeviceLoss::Lost && lostPolls_ > 0) {
    --lostPolls_;
    return gfx::DeviceLost;
  }
  // Reached by a lost device whose polls are used up and by one already waiting for its Reset.
  // Polling alone never leads back to None; only Reset does.
  if (loss_ != DeviceLoss::None) {
    loss_ = DeviceLoss::NotReset;
    return gfx::DeviceNotReset;
  }
  return Ok;
}

Result MemoryDevice::Reset(const gfx::PresentParameters& parameters) {
  Result failure = Ok;
  if (Enter(failure, "Reset %u %u %u %d", parameters.backBufferWidth,
            parameters.backBufferHeight, static_cast<uint32_t>(parameters.backBufferFormat),
            parameters.windowed ? 1 : 0))
    return failure;
  // A refused Reset changes nothing, not even the poll count. After Lose(1), Reset fails, one
  // TestCooperativeLevel brings the count to 0, and the next Reset succeeds, even though
  // DeviceNotReset was never answered.
  if (loss_ == DeviceLoss::Lost && lostPolls_ > 0) return gfx::DeviceLost;  // not yet
  loss_ = DeviceLoss::None;
  lostPolls_ = 0;
  // A scene left open is dropped without counting in endSceneCount_, so that the next BeginScene
  // is accepted.
  inScene_ = false;
  // This must come before SetDefaults, which takes the viewport size and the depth test from the
  // new parameters.
  current_ = parameters;
  lastReset_ = parameters;
  ++resetCount_;
  SetDefaults();
  lights_.clear();
  material_.reset();
  return Ok;
}

// The depth and stencil values are unnamed because they are not kept, nor are the rectangles; only
// the count of clears and the last flags and colour can be read back.
Result MemoryDevice::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color,
                           float, uint32_t) {
  Result failure = Ok;
  if (Enter(failure, "Clear %u 0x%x 0x%x", rectCount, flags, color)) return failure;
  // A null list is accepted only with a count of 0.
  if (rectCount > 0 && rects == nullptr) return gfx::InvalidCall;
  ++clearCount_;
  lastClearFlags_ = flags;
  lastClearColor_ = color;
  return Ok;
}

Result MemoryDevice::BeginScene() {
  Result failure = Ok;
  if (Enter(failure, "BeginScene")) return failure;
  // A second BeginScene is refused before BeginFrame runs, so it can't wipe the draws of the scene
  // in progress.
  if (inScene_) return gfx::InvalidCall;
  inScene_ = true;
  ++beginSceneCount_;
  // This empties the draw list that all devices of this MemoryGraphics share, and moves its frame
  // number on.
  graphics_->BeginFrame();
  return Ok;
}

Result MemoryDevice::EndScene() {
  Result failure = Ok;
  if (Enter(failure, "EndScene")) return failure;
  if (!inScene_) return gfx::InvalidCall;
  // The recorded draws stay readable after the scene ends, until the next BeginScene.
  inScene_ = false;
  ++endSceneCount_;
  return Ok;
}

Result MemoryDevice::Present() {
  Result failure = Ok;
  if (Enter(failure, "Present")) return failure;
  // A device waiting for its Reset answers DeviceLost here too; DeviceNotReset comes only from
  // TestCooperativeLevel. A failed Present is not counted.
  if (loss_ != DeviceLoss::None) return gfx::DeviceLost;
  ++presentCount_;
  return Ok;
}

// The calls a frame makes by the thousand take a short way when nothing is logged or
// checked against a rule: the same effect, without a stack frame.

Result MemoryDevice::SetRenderState(RenderState state, uint32_t value) {
  // The range check is part of the condition, so an index of 256 or more goes on to the full way
  // and gets InvalidCall there.
  if (Quiet() && !released_ && Index(state) < StateCount) [[likely]] {
    renderStates_[Index(state)] = value;
    return Ok;
  }
  return SetRenderStateChecked(state, value);
}

Result MemoryDevice::SetTextureStageState(uint32_t stage, TextureStageState state,
                                          uint32_t value) {
  if (Quiet() && !released_ && stage < StageCount && Index(state) < StageStateCount)
      [[likely]] {
    stageStates_[stage][Index(state)] = value;
    return Ok;
  }
  return SetTextureStageStateChecked(stage, state, value);
}

Result MemoryDevice::SetTexture(uint32_t stage, gfx::Texture* texture) {
  // Beyond null, the short way takes only the texture whose cast is remembered, so no dynamic_cast
  // is needed. A first binding, a change to another texture and a released texture go the full
  // way, which fills the memory or logs the error.
  if (Quiet() && !released_ && stage < StageCount &&
      (texture == nullptr || (texture == lastCastFrom_ && lastCast_ != nullptr &&
                              !lastCast_->released()))) [[likely]] {
    textures_[stage] = texture;
    return Ok;
  }
  return SetTextureChecked(stage, texture);
}

Result MemoryDevice::SetVertexShader(uint32_t vertexFormat) {
  // There is no range to check: any format value is stored as it is.
  if (Quiet() && !released_) [[likely]] {
    vertexShader_ = vertexFormat;
    return Ok;
  }
  return SetVertexShaderChecked(vertexFormat);
}

Result MemoryDevice::DrawPrimitiveUP(gfx::PrimitiveType type, uint32_t primitiveCount,
                                     const void* vertices, uint32_t stride) {
  // With recording off, a valid draw leaves no trace, so it can return at once. These tests must
  // match those in DrawPrimitiveUPChecked, or the two ways would accept different draws.
  if (Quiet() && !released_ && !log_->recording() && type == gfx::PrimitiveType::TriangleList &&
      primitiveCount == 2 && vertices != nullptr && stride == sizeof(gfx::TransformedVertex))
      [[likely]]
    return Ok;
  return DrawPrimitiveUPChecked(type, primitiveCount, vertices, stride);
}

Result MemoryDevice::SetRenderStateChecked(RenderState state, uint32_t value) {
  Result failure = Ok;
  // Enter comes before the range check, so that it sees calls with a bad index as well.
  if (Enter(failure, "SetRenderState %u %u", Index(state), value)) return failure;
  if (Index(state) >= StateCount) return gfx::InvalidCall;
  renderStates_[Index(state)] = value;
  return Ok;
}

Result MemoryDevice::GetRenderState(RenderState state, uint32_t& value) {
  Result failure = Ok;
  if (Enter(failure, "GetRenderState %u", Index(state))) return failure;
  // On failure the caller's value is left untouched.
  if (Index(state) >= StateCount) return gfx::InvalidCall;
  value = renderStates_[Index(state)];
  return Ok;
}

Result MemoryDevice::SetTextureStageStateChecked(uint32_t stage, TextureStageState state,
                                                 uint32_t value) {
  Result failure = Ok;
  if (Enter(failure, "SetTextureStageState %u %u %u", stage, Index(state), value))
    return failure;
  if (stage >= StageCount || Index(state) >= StageStateCount) return gfx::InvalidCall;
  stageStates_[stage][Index(state)] = value;
  return Ok;
}

Result MemoryDevice::GetTextureStageState(uint32_t stage, TextureStageState state,
                                          uint32_t& value) {
  Result failure = Ok;
  if (Enter(failure, "GetTextureStageState %u %u", stage, Index(state))) return failure;
  if (stage >= StageCount || Index(state) >= StageStateCount) return gfx::InvalidCall;
  value = stageStates_[stage][Index(state)];
  return Ok;
}

Result MemoryDevice::SetTextureChecked(uint32_t stage, gfx::Texture* texture) {
  // The platform keeps every texture it made until it goes, so a pointer seen once keeps
  // its type: the cast is worked out once per texture, not once per draw.
  if (texture != lastCastFrom_) {
    // The cast is settled before Enter because the call's text needs the texture's id. It is
    // therefore remembered even when the call then fails.
    lastCastFrom_ = texture;
    lastCast_ = dynamic_cast<MemoryTexture*>(texture);
  }
  MemoryTexture* memoryTexture = lastCast_;
  Result failure = Ok;
  if (Enter(failure, "SetTexture %u %d", stage, memoryTexture ? memoryTexture->id() : -1))
    return failure;
  // A pointer that is not null but gave no MemoryTexture is some other kind of texture, and is
  // refused.
  if (stage >= StageCount || (texture != nullptr && memoryTexture == nullptr))
    return gfx::InvalidCall;
  // A released texture is reported as an error but still bound, and the call succeeds.
  if (memoryTexture && memoryTexture->released())
    log_->Error("SetTexture of a released texture " + std::to_string(memoryTexture->id()));
  textures_[stage] = texture;
  return Ok;
}

Result MemoryDevice::SetVertexShaderChecked(uint32_t vertexFormat) {
  Result failure = Ok;
  if (Enter(failure, "SetVertexShader 0x%x", vertexFormat)) return failure;
  vertexShader_ = vertexFormat;
  return Ok;
}

Result MemoryDevice::DrawPrimitiveUPChecked(gfx::PrimitiveType type, uint32_t primitiveCount,
                                            const void* vertices, uint32_t stride) {
  Result failure = Ok;
  if (Enter(failure, "DrawPrimitiveUP %u %u %u", static_cast<uint32_t>(type), primitiveCount,
            stride))
    return failure;
  // This device takes the game's one kind of draw: a quad of two pre-transformed triangles.
  if (type != gfx::PrimitiveType::TriangleList || primitiveCount != 2 || vertices == nullptr ||
      stride != sizeof(gfx::TransformedVertex))
    return gfx::InvalidCall;
  // The arguments are checked first, so a bad draw fails whether or not recording is on.
  if (!log_->recording()) return Ok;
  // The record may be one reused from an earlier frame, so each field of QuadDraw has to be
  // written below. A field added there without a line here would show an old draw's value.
  DrawRecord& draw = graphics_->NextDraw();
  draw.kind = DrawKind::Quad;
  QuadDraw& quad = draw.quad;
  // Two triangles of three vertices make the six of quad.v. They are copied, so the caller may
  // reuse its buffer at once.
  std::memcpy(quad.v, vertices, sizeof quad.v);
  // The states are copied as they stand at this draw; later changes don't touch the record.
  quad.alphaBlendEnable = renderStates_[Index(RenderState::AlphaBlendEnable)] != 0;
  quad.srcBlend = renderStates_[Index(RenderState::SrcBlend)];
  quad.destBlend = renderStates_[Index(RenderState::DestBlend)];
  quad.zWriteEnable = renderStates_[Index(RenderState::ZWriteEnable)] != 0;
  quad.magFilter = stageStates_[0][Index(TextureStageState::MagFilter)];
  quad.minFilter = stageStates_[0][Index(TextureStageState::MinFilter)];
  quad.mipFilter = stageStates_[0][Index(TextureStageState::MipFilter)];
  quad.vertexFormat = vertexShader_;
  quad.texture = textureId(0);
  return Ok;
}

Result MemoryDevice::SetViewport(const gfx::Viewport& viewport) {
  Result failure = Ok;
  if (Enter(failure, "SetViewport %u %u %u %u", viewport.x, viewport.y, viewport.width,
            viewport.height))
    return failure;
  viewport_ = viewport;
  return Ok;
}

Result MemoryDevice::SetLight(uint32_t index, const gfx::Light& light) {
  Result failure = Ok;
  if (Enter(failure, "SetLight %u", index)) return failure;
  // Setting a light replaces the one at that index but does not switch it on.
  lights_[index] = light;
  return Ok;
}

Result MemoryDevice::SetMaterial(const gfx::Material& material) {
  Result failure = Ok;
  if (Enter(failure, "SetMaterial")) return failure;
  material_ = material;
  return Ok;
}

Result MemoryDevice::LightEnable(uint32_t index, bool enable) {
  Result failure = Ok;
  if (Enter(failure, "LightEnable %u %d", index, enable ? 1 : 0)) return failure;
  // Switching an unset light off also creates it, so lights() gains an entry either way.
  if (lights_.find(index) == lights_.end()) lights_[index] = gfx::Light{};  // a default light
  lightEnabled_[index] = enable;
  return Ok;
}

// The object itself stays owned by MemoryGraphics, so its counters and states can still be read
// afterwards.
void MemoryDevice::Release() { LogRelease(); }

// An index out of range reads as 0 here, where GetRenderState would answer InvalidCall.
uint32_t MemoryDevice::renderState(RenderState state) const {
  return Index(state) < StateCount ? renderStates_[Index(state)] : 0;
}

uint32_t MemoryDevice::stageState(uint32_t stage, TextureStageState state) const {
  return stage < StageCount && Index(state) < StageStateCount ? stageStates_[stage][Index(state)]
                                                              : 0;
}

gfx::Texture* MemoryDevice::texture(uint32_t stage) const {
  return stage < StageCount ? textures_[stage] : nullptr;
}

int MemoryDevice::textureId(uint32_t stage) const {
  // The remembered cast can't serve here: it belongs to the texture last passed to SetTexture,
  // perhaps for another stage.
  auto* bound = dynamic_cast<const MemoryTexture*>(texture(stage));
  return bound ? bound->id() : -1;
}

bool MemoryDevice::lightEnabled(uint32_t index) const {
  // Looked up with find, since operator[] would add an entry and can't be used in a const method.
  auto found = lightEnabled_.find(index);
  return found != lightEnabled_.end() && found->second;
}

// This goes past Enter, so it can't fail; an index out of range is dropped in silence.
void MemoryDevice::SetStateQuietly(RenderState state, uint32_t value) {
  if (Index(state) < StateCount) renderStates_[Index(state)] = value;
}

void MemoryDevice::SetStageStateQuietly(uint32_t stage, TextureStageState state, uint32_t value) {
  if (stage < StageCount && Index(state) < StageStateCount)
    stageStates_[stage][Index(state)] = value;
}

}  // namespace platform::memory
