// Making and releasing a device, its targets and resources, loss and reset, reading back
// its back buffer.
#include "platform/sdl/graphics/device.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/graphics/renderer_choice.h"
#include "platform/sdl/graphics/sdl_graphics.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

constexpr int kBackBufferWidth = BackBufferWidth;
constexpr int kBackBufferHeight = BackBufferHeight;

std::vector<SdlDevice*>& LiveDevices() {
  static std::vector<SdlDevice*> devices;
  return devices;
}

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

}  // namespace

SdlDevice* AsSdlDevice(Device* device) { return dynamic_cast<SdlDevice*>(device); }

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
  looks_.Clear();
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

void SdlDevice::DropSdlObjects() {
  for (DeviceResource* resource : resources_) resource->DropSdlObjects();
  looks_.Clear();
  DropTargets();
}

void SdlDevice::AddResource(DeviceResource* resource) { resources_.push_back(resource); }

void SdlDevice::RemoveResource(DeviceResource* resource) {
  resources_.erase(std::remove(resources_.begin(), resources_.end(), resource), resources_.end());
  if (texture_ != nullptr && static_cast<DeviceResource*>(texture_) == resource) {
    texture_ = nullptr;
  }
  if (dynamic_cast<SdlTexture*>(resource) != nullptr) looks_.Clear();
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
  DropSdlObjects();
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
  DropSdlObjects();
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

bool ReadBackBuffer(Device* device, std::vector<uint32_t>& pixels) {
  SdlDevice* ours = AsSdlDevice(device);
  return ours != nullptr && ours->ReadPixels(pixels);
}

void NotifyRenderReset() {
  for (SdlDevice* device : LiveDevices()) device->MarkLost();
}

}  // namespace platform::sdl
