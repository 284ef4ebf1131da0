// SPDX-License-Identifier: MIT
// The 3D device in memory: it keeps its render and stage states, counts scenes, presents and
// clears, can be lost and reset, and records each draw for the test.
//
// Log lines (Device):
//   TestCooperativeLevel   Reset <width> <height> <format> <windowed>
//   Clear <rectCount> 0x<flags> 0x<color>   BeginScene   EndScene   Present
//   SetRenderState <state> <value>   GetRenderState <state>
//   SetTextureStageState <stage> <state> <value>   GetTextureStageState <stage> <state>
//   SetTexture <stage> <textureId|-1>   SetVertexShader 0x<fvf>
//   DrawPrimitiveUP <type> <count> <stride>   SetViewport <x> <y> <width> <height>
//   SetLight <index>   SetMaterial   LightEnable <index> <0|1>
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/graphics.h"
#include "platform/memory/call_log.h"
#include "platform/memory/graphics/memory_texture.h"

namespace platform::memory {

class MemoryGraphics;

enum class DeviceLoss { None, Lost, NotReset };

class MemoryDevice final : public gfx::Device, public MemoryObject {
 public:
  static constexpr uint32_t StateCount = 256;
  static constexpr uint32_t StageCount = 8;
  static constexpr uint32_t StageStateCount = 32;

  // graphics keeps the frame count and the draw records.
  MemoryDevice(CallLog* log, int id, MemoryGraphics* graphics, gfx::DeviceType type,
               WindowHandle focusWindow, uint32_t behaviorFlags,
               const gfx::PresentParameters& parameters);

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

  MemoryGraphics* graphics_;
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

}  // namespace platform::memory
