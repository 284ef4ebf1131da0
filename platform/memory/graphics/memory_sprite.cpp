/*
 * Switches a memory device into sprite drawing and back. Begin saves eleven render and stage
 * states in captured_ and then overwrites them; End writes the saved values back. Both use the
 * device's quiet setters, which store straight into its state arrays without going through Enter.
 * begun_ makes the calls alternate, so a second Begin cannot replace the caller's saved states
 * with the sprite's own.
 */
#include "platform/memory/graphics/memory_sprite.h"

namespace platform::memory {

using gfx::RenderState;
using gfx::TextureStageState;

Result MemorySprite::Begin() {
  Result failure = Ok;
  if (Enter(failure, "Begin")) return failure;
  if (begun_) return gfx::InvalidCall;
  if (device_->released()) log_->Error("Begin of a sprite whose device was released");
  MemoryDevice& d = *device_;
  // The values fill SpriteCapture by position and are all uint32_t, so a swapped pair would still
  // compile and End would restore the wrong states. The capture must also come before the first
  // setter below.
  captured_ = SpriteCapture{
      d.renderState(RenderState::ZEnable),
      d.renderState(RenderState::CullMode),
      d.stageState(0, TextureStageState::ColorOp),
      d.stageState(0, TextureStageState::ColorArg1),
      d.stageState(0, TextureStageState::ColorArg2),
      d.stageState(0, TextureStageState::AlphaOp),
      d.stageState(0, TextureStageState::AlphaArg1),
      d.stageState(0, TextureStageState::AlphaArg2),
      d.stageState(1, TextureStageState::ColorOp),
      d.stageState(0, TextureStageState::AddressU),
      d.stageState(0, TextureStageState::AddressV),
  };
  // A sprite is drawn flat over the scene: no depth test, no culling, and texture times diffuse
  // for both colour and alpha in stage 0 alone.
  d.SetStateQuietly(RenderState::ZEnable, 0);
  d.SetStateQuietly(RenderState::CullMode, gfx::CullNone);
  d.SetStageStateQuietly(0, TextureStageState::ColorOp, gfx::OpModulate);
  d.SetStageStateQuietly(0, TextureStageState::ColorArg1, gfx::ArgTexture);
  d.SetStageStateQuietly(0, TextureStageState::ColorArg2, gfx::ArgDiffuse);
  d.SetStageStateQuietly(0, TextureStageState::AlphaOp, gfx::OpModulate);
  d.SetStageStateQuietly(0, TextureStageState::AlphaArg1, gfx::ArgTexture);
  d.SetStageStateQuietly(0, TextureStageState::AlphaArg2, gfx::ArgDiffuse);
  d.SetStageStateQuietly(1, TextureStageState::ColorOp, gfx::OpDisable);
  d.SetStageStateQuietly(0, TextureStageState::AddressU, gfx::AddressClamp);
  d.SetStageStateQuietly(0, TextureStageState::AddressV, gfx::AddressClamp);
  begun_ = true;
  return Ok;
}

Result MemorySprite::End() {
  Result failure = Ok;
  if (Enter(failure, "End")) return failure;
  if (!begun_) return gfx::InvalidCall;
  MemoryDevice& d = *device_;
  const SpriteCapture& c = captured_;
  // The saved values win over anything set since Begin: if CullMode was 3 at Begin and was changed
  // to 2 in between, it is 3 again here.
  d.SetStateQuietly(RenderState::ZEnable, c.zEnable);
  d.SetStateQuietly(RenderState::CullMode, c.cullMode);
  d.SetStageStateQuietly(0, TextureStageState::ColorOp, c.colorOp);
  d.SetStageStateQuietly(0, TextureStageState::ColorArg1, c.colorArg1);
  d.SetStageStateQuietly(0, TextureStageState::ColorArg2, c.colorArg2);
  d.SetStageStateQuietly(0, TextureStageState::AlphaOp, c.alphaOp);
  d.SetStageStateQuietly(0, TextureStageState::AlphaArg1, c.alphaArg1);
  d.SetStageStateQuietly(0, TextureStageState::AlphaArg2, c.alphaArg2);
  d.SetStageStateQuietly(1, TextureStageState::ColorOp, c.stage1ColorOp);
  d.SetStageStateQuietly(0, TextureStageState::AddressU, c.addressU);
  d.SetStageStateQuietly(0, TextureStageState::AddressV, c.addressV);
  begun_ = false;
  return Ok;
}

void MemorySprite::Release() { LogRelease(); }

}  // namespace platform::memory
