// SPDX-License-Identifier: MIT
// The render device, the frame sprite and the texture table, and the per-step frame cycle.
#include "gfx/render_device.h"

#include "app/state/shell_state.h"
#include "gfx/quad_renderer.h"
#include "gfx/text.h"

using namespace platform::gfx;

// Owns the graphics objects the drawing code shares through globals, from creation to release.
// CreateRenderDevice comes first, since the textures and the sprite are made from its device;
// LoadTextures then fills the slot table that SubmitQuad reads. A frame runs through ClearFrame,
// BeginFrame, the drawing, EndFrame and PresentFrame. IsDeviceLost tells when the device has gone,
// and ResetRenderDevice brings it back in the current display mode.
platform::gfx::Direct3D* direct3D = nullptr;
platform::gfx::Device* renderDevice = nullptr;
platform::gfx::DisplayModeInfo desktopMode;
platform::gfx::PresentParameters presentParameters;
platform::gfx::Sprite* frameSprite = nullptr;
TextureSlot textureSlots[TextureSlotCount] = {};

namespace {

// "HALモードでDIRECT3Dデバイスを作成できません\nREFモードで再試行します"
constexpr char kHalFailedText[] =
    "HAL\x83\x82\x81\x5B\x83\x68\x82\xC5" "DIRECT3D\x83\x66\x83\x6F\x83\x43\x83\x58\x82\xF0"
    "\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\n"
    "REF\x83\x82\x81\x5B\x83\x68\x82\xC5\x8D\xC4\x8E\x8E\x8D\x73\x82\xB5\x82\xDC\x82\xB7";
// "DIRECT3Dデバイスの作成に失敗しました"
constexpr char kDeviceFailedText[] =
    "DIRECT3D\x83\x66\x83\x6F\x83\x43\x83\x58\x82\xCC\x8D\xEC\x90\xAC\x82\xC9"
    "\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD";
// "スプライトの作成に失敗しました"
constexpr char kSpriteFailedText[] =
    "\x83\x58\x83\x76\x83\x89\x83\x43\x83\x67\x82\xCC\x8D\xEC\x90\xAC\x82\xC9"
    "\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD";

constexpr char kSpriteSheet[] = "res/image.bmp";

// The present parameters for creation (windowed = true, desktop format) or for a reset in
// the current display mode.
void FillPresentParameters(bool windowed) {
  // Starts from an empty structure, so nothing set for an earlier mode carries over. The windowed
  // format comes from desktopMode, which must have been read by then.
  presentParameters = PresentParameters{};
  presentParameters.backBufferWidth = 640;
  presentParameters.backBufferHeight = 480;
  presentParameters.backBufferFormat = windowed ? desktopMode.format : Format::R5G6B5;
  presentParameters.backBufferCount = 1;
  presentParameters.swapEffect = SwapEffect::Discard;
  presentParameters.windowed = windowed;
  presentParameters.enableAutoDepthStencil = true;
  presentParameters.autoDepthStencilFormat = Format::D16;
}

void SetStartStates() {
  // Colour and alpha are both texture times vertex diffuse: white leaves a texel as it is, and a
  // vertex alpha of 128 makes an opaque one about half transparent. The quad renderer changes only
  // the filters of this stage, so its tinting and fading rest on these settings.
  renderDevice->SetTextureStageState(0, TextureStageState::ColorOp, OpModulate);
  renderDevice->SetTextureStageState(0, TextureStageState::ColorArg1, ArgTexture);
  renderDevice->SetTextureStageState(0, TextureStageState::ColorArg2, ArgDiffuse);
  renderDevice->SetTextureStageState(0, TextureStageState::MagFilter, FilterPoint);
  renderDevice->SetTextureStageState(0, TextureStageState::MinFilter, FilterPoint);
  renderDevice->SetTextureStageState(0, TextureStageState::MipFilter, FilterPoint);
  renderDevice->SetTextureStageState(0, TextureStageState::AlphaOp, OpModulate);
  renderDevice->SetTextureStageState(0, TextureStageState::AlphaArg1, ArgTexture);
  renderDevice->SetTextureStageState(0, TextureStageState::AlphaArg2, ArgDiffuse);

  renderDevice->SetRenderState(RenderState::ZEnable, ZTrue);
  renderDevice->SetRenderState(RenderState::ZWriteEnable, 1);

  Viewport viewport;
  viewport.x = 0;
  viewport.y = 0;
  viewport.width = 640;
  viewport.height = 480;
  viewport.minZ = 0.0f;
  viewport.maxZ = 1.0f;
  renderDevice->SetViewport(viewport);

  // SubmitQuad takes its angle, scale, colour and blend from these shared parameters, so the first
  // quad must find them neutral.
  ResetRenderParams();

  // Lighting is set up and then switched off: the game draws only pre-transformed vertices.
  Material material;
  material.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  material.ambient = {0.5f, 0.5f, 0.5f, 0.0f};
  Light light;
  light.type = LightType::Directional;
  light.diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
  light.ambient = {0.5f, 0.5f, 0.5f, 0.0f};
  light.direction = {0.0f, 0.0f, 1.0f};
  renderDevice->SetRenderState(RenderState::Lighting, 1);
  renderDevice->SetRenderState(RenderState::ShadeMode, ShadeGouraud);
  renderDevice->SetRenderState(RenderState::SpecularEnable, 0);
  renderDevice->SetLight(0, light);
  renderDevice->SetMaterial(material);
  renderDevice->SetRenderState(RenderState::NormalizeNormals, 1);
  renderDevice->LightEnable(0, true);
  renderDevice->SetRenderState(RenderState::Lighting, 0);
}

}  // namespace

// Goes from the interface to the device, its states and the sprite, and stops at the first step
// that fails. False does not undo the earlier steps: after a sprite failure the device and the
// interface are still held in their globals.
bool CreateRenderDevice() {
  platform::GraphicsService& system = platform::Graphics();
  platform::DialogService& dialogs = platform::Dialogs();
  direct3D = system.Direct3DCreate(SdkVersion);
  if (direct3D == nullptr) return false;
  if (direct3D->GetAdapterDisplayMode(0, desktopMode) < 0) return false;

  FillPresentParameters(true);
  // The && tries software vertex processing only if hardware processing was refused, and the
  // message appears only when both have failed. The reference device is the last resort.
  if (direct3D->CreateDevice(0, DeviceType::Hardware, mainWindow,
                             create::HardwareVertexProcessing, presentParameters,
                             &renderDevice) < 0 &&
      direct3D->CreateDevice(0, DeviceType::Hardware, mainWindow,
                             create::SoftwareVertexProcessing, presentParameters,
                             &renderDevice) < 0) {
    dialogs.MessageBox(kHalFailedText, nullptr);
    if (direct3D->CreateDevice(0, DeviceType::Reference, mainWindow,
                               create::SoftwareVertexProcessing, presentParameters,
                               &renderDevice) < 0) {
      // Null is how the rest of the code knows there is no device: the quad renderer and
      // IsDeviceLost test for it.
      renderDevice = nullptr;
      dialogs.MessageBox(kDeviceFailedText, nullptr);
      return false;
    }
  }

  SetStartStates();

  if (system.CreateSprite(renderDevice, &frameSprite) < 0) {
    frameSprite = nullptr;
    dialogs.MessageBox(kSpriteFailedText, "");
    return false;
  }
  return true;
}

void LoadTextures() { LoadTexture(kSpriteSheet, 0); }

void LoadTexture(const char* fileName, int slot) {
  TextureSlot& entry = textureSlots[slot];
  // The old texture is let go before the load, so a reload does not leak it, and a failed load
  // leaves the slot empty rather than showing the old picture.
  platform::ReleaseAndClear(entry.texture);
  // The size is fixed, not read from the file. SubmitQuad divides by it, so source x 64 becomes u
  // = 0.25; a sheet of another size needs other numbers here.
  entry.height = 256;
  entry.width = 256;
  if (platform::Graphics().CreateTextureFromFile(renderDevice, fileName, 0xFF000000u,
                                                 &entry.texture) < 0) {
    entry.texture = nullptr;
    platform::Dialogs().MessageBox(fileName, "");
  }
}

void ClearFrame() { renderDevice->Clear(0, nullptr, ClearTarget, 0x00000000u, 1.0f, 0); }

// The result speaks for the scene alone; a missing sprite does not stop the frame.
bool BeginFrame() {
  if (frameSprite != nullptr) frameSprite->Begin();
  return renderDevice->BeginScene() >= 0;
}

void EndFrame() {
  if (frameSprite != nullptr) frameSprite->End();
  renderDevice->EndScene();
}

// The result is not looked at here; a lost device is noticed through IsDeviceLost.
void PresentFrame() { renderDevice->Present(); }

// With anyFailure set, any result but 0 counts, including a device that is back but still waiting
// for its reset; without it, only the lost state itself does. No device at all is not a lost one.
bool IsDeviceLost(bool anyFailure) {
  if (renderDevice == nullptr) return false;
  const platform::Result result = renderDevice->TestCooperativeLevel();
  if (anyFailure) return result != 0;
  return result == DeviceLost;
}

void ResetRenderDevice() {
  FillPresentParameters(DisplayMode != 0);
  // Fonts and sprite are let go before the reset and made again after it, because Direct3D refuses
  // a reset while resources in its default memory pool are still held. The texture slots are left
  // alone.
  ReleaseFonts();
  platform::ReleaseAndClear(frameSprite);
  renderDevice->Reset(presentParameters);
  // No message here, unlike at creation: the frames simply go on without the sprite.
  if (platform::Graphics().CreateSprite(renderDevice, &frameSprite) < 0) frameSprite = nullptr;
  CreateFonts();
}

// What was made from the device goes first, then the device, then the interface that made it. The
// cleared pointers make later quad calls return without drawing.
void ReleaseRenderDevice() {
  ReleaseFonts();
  // The sprite sheet goes with the device it was made for.
  for (TextureSlot& entry : textureSlots) {
    platform::ReleaseAndClear(entry.texture);
  }
  platform::ReleaseAndClear(frameSprite);
  platform::ReleaseAndClear(renderDevice);
  platform::ReleaseAndClear(direct3D);
}
