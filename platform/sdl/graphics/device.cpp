// The 3D device over SDL_Renderer: a 640 x 480 back buffer (a target texture, or for the
// software devices a surface of their own drawn by the software renderer and our own code),
// presented into the window as PresentLayout places it; the device states, scenes,
// clearing, loss and reset, and the frame sprite. Quad drawing is in graphics_quads.cpp.
#include "platform/sdl/graphics/device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sdl/graphics/sdl_graphics.h"
#include "platform/sdl/window/window_layout.h"
#include "platform/sdl/window/window_registry.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

constexpr int kBackBufferWidth = BackBufferWidth;
constexpr int kBackBufferHeight = BackBufferHeight;

std::vector<SdlDevice*>& LiveDevices() {
  static std::vector<SdlDevice*> devices;
  return devices;
}

SdlDevice* AsSdlDevice(Device* device) { return dynamic_cast<SdlDevice*>(device); }

// An accelerated renderer of the window, or null.
SDL_Renderer* CreateAcceleratedRenderer(SDL_Window* window) {
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) return nullptr;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
      (info.flags & SDL_RENDERER_ACCELERATED) == 0) {
    SDL_DestroyRenderer(renderer);
    return nullptr;
  }
  return renderer;
}

bool windowSurfaceMissing = false;

// The surface the software devices show their frames in.
SDL_Surface* WindowSurface(SDL_Window* window) {
  return windowSurfaceMissing ? nullptr : SDL_GetWindowSurface(window);
}

bool ValidBehavior(uint32_t flags) {
  const bool hardware = (flags & create::HardwareVertexProcessing) != 0;
  const bool software = (flags & create::SoftwareVertexProcessing) != 0;
  return hardware != software;
}

// ---- Direct3D objects -----------------------------------------------------------------

class WindowedDirect3D final : public Direct3D {
 public:
  Result GetAdapterDisplayMode(uint32_t adapter, DisplayModeInfo& mode) override {
    if (adapter != 0) return InvalidCall;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      // No display: the adapter is still there, and the device creation that follows fails
      // for want of a window, saying so in its message boxes.
      mode = {kBackBufferWidth, kBackBufferHeight, 60, Format::X8R8G8B8};
      return Ok;
    }
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return NotAvailable;
    mode.width = static_cast<uint32_t>(desktop.w);
    mode.height = static_cast<uint32_t>(desktop.h);
    mode.refreshRate = static_cast<uint32_t>(std::max(desktop.refresh_rate, 0));
    mode.format = Format::X8R8G8B8;
    return Ok;
  }

  Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                      uint32_t behaviorFlags, const PresentParameters& parameters,
                      Device** device) override {
    if (device == nullptr) return InvalidCall;
    *device = nullptr;
    if (adapter != 0 || !ValidBehavior(behaviorFlags)) return InvalidCall;
    if (type != DeviceType::Hardware && type != DeviceType::Reference) return InvalidCall;
    const WindowHandle handle = parameters.deviceWindow != 0 ? parameters.deviceWindow : focusWindow;
    SDL_Window* window = WindowFromHandle(handle);
    if (window == nullptr) return InvalidCall;
    SdlDevice* created = SdlDevice::CreateWindowed(window, type == DeviceType::Hardware);
    if (created == nullptr) return NotAvailable;
    *device = created;
    return Ok;
  }

  void Release() override { delete this; }
};

class OffscreenDirect3D final : public Direct3D {
 public:
  Result GetAdapterDisplayMode(uint32_t adapter, DisplayModeInfo& mode) override {
    if (adapter != 0) return InvalidCall;
    mode.width = kBackBufferWidth;
    mode.height = kBackBufferHeight;
    mode.refreshRate = 60;
    mode.format = Format::X8R8G8B8;
    return Ok;
  }

  Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle, uint32_t behaviorFlags,
                      const PresentParameters&, Device** device) override {
    if (device == nullptr) return InvalidCall;
    *device = nullptr;
    if (adapter != 0 || !ValidBehavior(behaviorFlags)) return InvalidCall;
    if (type != DeviceType::Hardware && type != DeviceType::Reference) return InvalidCall;
    SdlDevice* created = SdlDevice::CreateOffscreen();
    if (created == nullptr) return NotAvailable;
    *device = created;
    return Ok;
  }

  void Release() override { delete this; }
};

// ---- The frame sprite ------------------------------------------------------------------

class SdlSprite final : public Sprite, public DeviceResource {
 public:
  explicit SdlSprite(SdlDevice* device) : device_(device) { device_->AddResource(this); }

  Result Begin() override {
    if (device_ == nullptr || began_) return InvalidCall;
    captured_ = device_->states();
    device_->SetRenderState(RenderState::ZEnable, 0);
    device_->SetRenderState(RenderState::CullMode, CullNone);
    device_->SetTextureStageState(0, TextureStageState::ColorOp, OpModulate);
    device_->SetTextureStageState(0, TextureStageState::ColorArg1, ArgTexture);
    device_->SetTextureStageState(0, TextureStageState::ColorArg2, ArgDiffuse);
    device_->SetTextureStageState(0, TextureStageState::AlphaOp, OpModulate);
    device_->SetTextureStageState(0, TextureStageState::AlphaArg1, ArgTexture);
    device_->SetTextureStageState(0, TextureStageState::AlphaArg2, ArgDiffuse);
    device_->SetTextureStageState(1, TextureStageState::ColorOp, OpDisable);
    device_->SetTextureStageState(1, TextureStageState::AlphaOp, OpDisable);
    device_->SetTextureStageState(0, TextureStageState::AddressU, AddressClamp);
    device_->SetTextureStageState(0, TextureStageState::AddressV, AddressClamp);
    began_ = true;
    return Ok;
  }

  Result End() override {
    if (device_ == nullptr || !began_) return InvalidCall;
    device_->RestoreStates(captured_);
    began_ = false;
    return Ok;
  }

  void Release() override {
    if (device_ != nullptr) device_->RemoveResource(this);
    delete this;
  }

  void DropSdlObjects() override {}
  void RecreateSdlObjects() override { began_ = false; }
  void OnDeviceGone() override { device_ = nullptr; }

 private:
  ~SdlSprite() override = default;
  SdlDevice* device_;
  bool began_ = false;
  SdlDevice::States captured_{};
};

}  // namespace

// ---- Device ----------------------------------------------------------------------------

void SetWindowSurfaceMissingForTesting(bool missing) { windowSurfaceMissing = missing; }

SdlDevice* SdlDevice::CreateWindowed(SDL_Window* window, bool accelerated) {
  if (!accelerated) return CreateSoftwareWindowed(window);
  const RendererChoice choice = ChosenRenderer();
  if (choice == RendererChoice::Software) return CreateSoftwareWindowed(window);
  SDL_Renderer* renderer = CreateAcceleratedRenderer(window);
  if (renderer == nullptr) return nullptr;
  if (choice == RendererChoice::Automatic && DrawsWithSoftwareGl(renderer)) {
    // The GL draws on the CPU: our own rasteriser does the same work for far less, where the
    // window has a surface to show its frames in. Where it has none (a video driver without
    // a framebuffer of its own), the GL it is after all.
    SDL_DestroyRenderer(renderer);
    if (SdlDevice* software = CreateSoftwareWindowed(window)) return software;
    renderer = CreateAcceleratedRenderer(window);
    if (renderer == nullptr) return nullptr;
  }
  SdlDevice* device = new SdlDevice();
  device->window_ = window;
  device->renderer_ = renderer;
  device->software_ = false;
  if (!device->CreateTargets()) {
    device->Release();
    return nullptr;
  }
  device->SetDefaultStates();
  LiveDevices().push_back(device);
  return device;
}

SdlDevice* SdlDevice::CreateSoftwareWindowed(SDL_Window* window) {
  // The window's surface must not be put on screen through OpenGL: far more CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* shown = WindowSurface(window);
  if (shown == nullptr) return nullptr;
  // In the window's own 32-bit layout where it has one, so that showing a frame is a plain
  // copy, not a per-pixel format conversion.
  SdlDevice* device = CreateOffscreen(shown->format->format == SDL_PIXELFORMAT_RGB888
                                          ? SDL_PIXELFORMAT_RGB888
                                          : SDL_PIXELFORMAT_ARGB8888);
  if (device != nullptr) device->window_ = window;
  return device;
}

SdlDevice* SdlDevice::CreateOffscreen(uint32_t format) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kBackBufferWidth, kBackBufferHeight, 32, format);
  if (surface == nullptr) return nullptr;
  SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);  // copied as it is when presented
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  SdlDevice* device = new SdlDevice();
  device->surface_ = surface;
  device->renderer_ = renderer;
  device->software_ = true;
  device->SetDefaultStates();
  LiveDevices().push_back(device);
  return device;
}

SdlDevice::~SdlDevice() {
  const std::vector<DeviceResource*> resources = resources_;
  for (DeviceResource* resource : resources) resource->DropSdlObjects();
  for (DeviceResource* resource : resources) resource->OnDeviceGone();
  resources_.clear();
  DropPreparedCopies();
  DropTargets();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  if (converted_ != nullptr) SDL_FreeSurface(converted_);
  auto& live = LiveDevices();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void SdlDevice::Release() { delete this; }

bool SdlDevice::CreateTargets() {
  if (renderer_ == nullptr) return false;
  if (software_) return true;  // the surface is the back buffer
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              kBackBufferWidth, kBackBufferHeight);
  if (target_ == nullptr) return false;
  SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
  if (SDL_SetRenderTarget(renderer_, target_) != 0) {
    SDL_DestroyTexture(target_);
    target_ = nullptr;
    return false;
  }
  return true;
}

void SdlDevice::DropTargets() {
  if (enlarged_ != nullptr) {
    SDL_DestroyTexture(enlarged_);
    enlarged_ = nullptr;
    enlargedScale_ = 0;
  }
  enlargedRefused_ = PresentLayout{0, 0, 0, 0, 0};
  if (target_ != nullptr) {
    if (renderer_ != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target_);
    target_ = nullptr;
  }
}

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

void SdlDevice::AddResource(DeviceResource* resource) { resources_.push_back(resource); }

void SdlDevice::RemoveResource(DeviceResource* resource) {
  resources_.erase(std::remove(resources_.begin(), resources_.end(), resource), resources_.end());
  if (texture_ != nullptr && static_cast<DeviceResource*>(texture_) == resource) {
    texture_ = nullptr;
  }
  if (dynamic_cast<SdlTexture*>(resource) != nullptr) DropPreparedCopies();
}

void SdlDevice::MarkLost() {
  if (lost_ == LostState::Usable) lost_ = LostState::Lost;
}

void SdlDevice::DetachFromWindow() {
  if (window_ == nullptr) return;
  if (software_) {  // draws on into its own surface, shows it nowhere
    window_ = nullptr;
    return;
  }
  if (renderer_ == nullptr) return;
  for (DeviceResource* resource : resources_) resource->DropSdlObjects();
  DropPreparedCopies();
  DropTargets();
  SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  window_ = nullptr;
  lost_ = LostState::NotReset;
}

Result SdlDevice::TestCooperativeLevel() {
  switch (lost_) {
    case LostState::Usable:
      return renderer_ != nullptr ? Ok : DeviceNotReset;
    case LostState::Lost:
      // SDL has already rebuilt its side by the time it reports the reset, so the device
      // can be reset as soon as the loss has been seen once.
      lost_ = LostState::NotReset;
      return DeviceLost;
    case LostState::NotReset:
      return DeviceNotReset;
  }
  return DeviceNotReset;
}

Result SdlDevice::Reset(const PresentParameters&) {
  // The back buffer stays 640 x 480 and windowed: an exclusive full-screen request is
  // presented in the window, which then covers the desktop, with the picture's shape kept.
  if (renderer_ == nullptr) return InvalidCall;
  for (DeviceResource* resource : resources_) resource->DropSdlObjects();
  DropPreparedCopies();
  DropTargets();
  SDL_RenderFlush(renderer_);
  if (!CreateTargets()) {
    lost_ = LostState::NotReset;
    return NotAvailable;
  }
  const std::vector<DeviceResource*> resources = resources_;
  for (DeviceResource* resource : resources) resource->RecreateSdlObjects();
  SetDefaultStates();
  texture_ = nullptr;
  vertexFormat_ = 0;
  inScene_ = false;
  lost_ = LostState::Usable;
  return Ok;
}

Result SdlDevice::Clear(uint32_t rectCount, const Rect* rects, uint32_t flags, uint32_t color,
                        float, uint32_t) {
  if ((flags & (ClearTarget | ClearZBuffer)) == 0) return InvalidCall;
  if (rectCount > 0 && rects == nullptr) return InvalidCall;
  if ((flags & ClearTarget) == 0 || !usable()) return Ok;  // there is no depth buffer to clear
  // The software devices fill their surface themselves (SDL's fill writes around the cache).
  if (surface_ == nullptr) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF,
                           color >> 24);
    if (rectCount == 0) {
      SDL_RenderClear(renderer_);
      return Ok;
    }
  }
  const Rect whole{0, 0, kBackBufferWidth, kBackBufferHeight};
  for (uint32_t i = 0; i < std::max(rectCount, 1u); ++i) {
    const Rect& rect = rectCount == 0 ? whole : rects[i];
    const int left = std::clamp(rect.left, 0, kBackBufferWidth);
    const int top = std::clamp(rect.top, 0, kBackBufferHeight);
    const int right = std::clamp(rect.right, 0, kBackBufferWidth);
    const int bottom = std::clamp(rect.bottom, 0, kBackBufferHeight);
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

Result SdlDevice::Present() {
  if (renderer_ == nullptr) return DeviceLost;
  if (lost_ != LostState::Usable) return DeviceLost;
  if (software_) {
    SDL_RenderFlush(renderer_);
    if (window_ == nullptr) return Ok;
    return PresentToSurface();
  }
  return PresentWithRenderer();
}

Result SdlDevice::PresentToSurface() {
  // Fetched every time: SDL makes the window's surface anew when the window's size changed.
  SDL_Surface* shown = WindowSurface(window_);
  if (shown == nullptr) return DeviceLost;
  int width = 0, height = 0;
  const PresentLayout layout = WindowLayout(window_, width, height);
  // SDL makes the surface at the window's size and makes it anew whenever that changes; were
  // the two ever to disagree, the picture would not be written past the surface's pixels.
  if (shown->w != width || shown->h != height) return DeviceLost;
  if (layout.Covers(width, height) && layout.wholeScale == 1 && layout.Whole()) {
    SDL_BlitSurface(surface_, nullptr, shown, nullptr);  // a 640 x 480 client area
    SDL_UpdateWindowSurface(window_);
    return Ok;
  }
  // Black all over once for each surface and layout; the picture covers its own place every
  // frame. A surface is known by the mark the device leaves in its userdata: SDL makes each
  // window surface anew (after a resize, say) with userdata empty, maybe where the last one
  // was, so its address would not tell.
  if (shown->userdata != this || !(layout == borderedLayout_)) {
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
    shown->userdata = this;
    borderedLayout_ = layout;
  }
  const SDL_PixelFormat* format = shown->format;
  const bool sameLayout = format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u &&
                          format->Gmask == 0x0000FF00u && format->Bmask == 0x000000FFu;
  const uint32_t* from = static_cast<const uint32_t*>(surface_->pixels);
  const int fromPitch = surface_->pitch / 4;
  if (sameLayout) {
    if (SDL_MUSTLOCK(shown) && SDL_LockSurface(shown) != 0) return DeviceLost;
    uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shown->pixels) +
                                               static_cast<size_t>(layout.y) * shown->pitch) +
                   layout.x;
    scaler_.Scale(from, fromPitch, to, shown->pitch / 4, layout);
    if (SDL_MUSTLOCK(shown)) SDL_UnlockSurface(shown);
  } else {
    // Scaled in our own layout, then converted by SDL's copy.
    if (converted_ == nullptr || converted_->w != layout.width || converted_->h != layout.height) {
      if (converted_ != nullptr) SDL_FreeSurface(converted_);
      converted_ = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32,
                                                  SDL_PIXELFORMAT_RGB888);
      if (converted_ == nullptr) return DeviceLost;
      SDL_SetSurfaceBlendMode(converted_, SDL_BLENDMODE_NONE);
    }
    scaler_.Scale(from, fromPitch, static_cast<uint32_t*>(converted_->pixels), converted_->pitch / 4,
                  layout);
    SDL_Rect place{layout.x, layout.y, layout.width, layout.height};
    SDL_BlitSurface(converted_, nullptr, shown, &place);
  }
  SDL_UpdateWindowSurface(window_);
  return Ok;
}

Result SdlDevice::PresentWithRenderer() {
  SDL_SetRenderTarget(renderer_, nullptr);
  int width = 0, height = 0;
  const PresentLayout layout = WindowLayout(window_, width, height);
  if (!layout.Covers(width, height)) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  const SDL_Rect place{layout.x, layout.y, layout.width, layout.height};
  SDL_Texture* shown = target_;
  if (layout.wholeScale > 1 && !layout.Whole() && !(layout == enlargedRefused_)) {
    // The whole-number enlargement first, with nearest sampling, into a texture of its own.
    if (enlarged_ == nullptr || enlargedScale_ != layout.wholeScale) {
      if (enlarged_ != nullptr) SDL_DestroyTexture(enlarged_);
      enlargedScale_ = layout.wholeScale;
      enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    kBackBufferWidth * enlargedScale_,
                                    kBackBufferHeight * enlargedScale_);
      if (enlarged_ != nullptr) SDL_SetTextureBlendMode(enlarged_, SDL_BLENDMODE_NONE);
      // Too large for this renderer, say: smooth scaling alone, without asking again every
      // frame, until the size changes or the device is reset.
      if (enlarged_ == nullptr) enlargedRefused_ = layout;
    }
    if (enlarged_ != nullptr && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      shown = enlarged_;
    }
  }
  // The last step smooth, unless the picture is the whole-number enlargement itself.
  SDL_SetTextureScaleMode(shown, layout.Whole() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, shown, nullptr, &place);
  SDL_RenderPresent(renderer_);
  SDL_SetRenderTarget(renderer_, target_);
  return Ok;
}

Result SdlDevice::SetRenderState(RenderState state, uint32_t value) {
  const uint32_t index = static_cast<uint32_t>(state);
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
    ours = dynamic_cast<SdlTexture*>(texture);
    if (ours == nullptr) return InvalidCall;
  }
  if (stage == 0) texture_ = ours;  // only stage 0 is ever sampled
  return Ok;
}

Result SdlDevice::SetVertexShader(uint32_t vertexFormat) {
  vertexFormat_ = vertexFormat;
  return Ok;
}

Result SdlDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount,
                                  const void* vertices, uint32_t stride) {
  constexpr uint32_t kQuadFormat = fvf::XyzRhw | fvf::Diffuse | fvf::Specular | fvf::Tex1;
  if (type != PrimitiveType::TriangleList || vertices == nullptr || primitiveCount == 0 ||
      primitiveCount > 65536 || stride != sizeof(TransformedVertex) ||
      vertexFormat_ != kQuadFormat || !inScene_) {
    return InvalidCall;
  }
  if (!usable()) return Ok;  // a lost device draws nothing and says nothing
  DrawTriangles(static_cast<const TransformedVertex*>(vertices), primitiveCount * 3);
  return Ok;
}

Result SdlDevice::SetViewport(const Viewport& viewport) {
  if (viewport.width == 0 || viewport.height == 0 ||
      viewport.x + viewport.width > static_cast<uint32_t>(kBackBufferWidth) ||
      viewport.y + viewport.height > static_cast<uint32_t>(kBackBufferHeight)) {
    return InvalidCall;
  }
  return Ok;  // the game's viewport is the whole back buffer
}

Result SdlDevice::SetLight(uint32_t, const Light&) { return Ok; }
Result SdlDevice::SetMaterial(const Material&) { return Ok; }
Result SdlDevice::LightEnable(uint32_t, bool) { return Ok; }

bool SdlDevice::ReadPixels(std::vector<uint32_t>& pixels) {
  if (renderer_ == nullptr) return false;
  pixels.assign(static_cast<size_t>(kBackBufferWidth) * kBackBufferHeight, 0);
  if (surface_ != nullptr) {
    SDL_RenderFlush(renderer_);
    for (int y = 0; y < kBackBufferHeight; ++y) {
      std::memcpy(&pixels[static_cast<size_t>(y) * kBackBufferWidth],
                  static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch,
                  kBackBufferWidth * sizeof(uint32_t));
    }
  } else {
    if (target_ == nullptr) return false;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kBackBufferWidth * sizeof(uint32_t)) != 0) {
      return false;
    }
  }
  // The back buffer has no alpha channel (X8R8G8B8).
  for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
  return true;
}

void DetachDevicesFromWindow(SDL_Window* window) {
  if (window == nullptr) return;
  const std::vector<SdlDevice*> devices = LiveDevices();
  for (SdlDevice* device : devices) {
    if (device->window() == window) device->DetachFromWindow();
  }
}

// ---- The free functions of the SDL layer -------------------------------------------------

Direct3D* CreateDirect3D() { return new WindowedDirect3D(); }

Direct3D* CreateOffscreenDirect3D() { return new OffscreenDirect3D(); }

Result CreateSprite(Device* device, Sprite** sprite) {
  if (sprite == nullptr) return InvalidCall;
  *sprite = nullptr;
  SdlDevice* ours = AsSdlDevice(device);
  if (ours == nullptr) return InvalidCall;
  *sprite = new SdlSprite(ours);
  return Ok;
}

bool ReadBackBuffer(Device* device, std::vector<uint32_t>& pixels) {
  SdlDevice* ours = AsSdlDevice(device);
  return ours != nullptr && ours->ReadPixels(pixels);
}

void NotifyRenderReset() {
  for (SdlDevice* device : LiveDevices()) device->MarkLost();
}

}  // namespace platform::sdl
