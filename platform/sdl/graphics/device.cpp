// SPDX-License-Identifier: MIT
// Making and releasing a device, its targets and resources, loss and reset, reading back
// its back buffer.
#include "platform/sdl/graphics/device.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/graphics/renderer_choice.h"
#include "platform/sdl/graphics/sdl_graphics.h"
#include "platform/sdl/window/compositor.h"
#include "platform/sdl/window/window_layout.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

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

bool BackBufferSize(const PresentParameters& parameters, int& width, int& height) {
  if (parameters.backBufferWidth == 0 || parameters.backBufferHeight == 0 ||
      parameters.backBufferWidth > MaxBackBufferSide ||
      parameters.backBufferHeight > MaxBackBufferSide) {
    return false;
  }
  width = static_cast<int>(parameters.backBufferWidth);
  height = static_cast<int>(parameters.backBufferHeight);
  return true;
}

SdlDevice* SdlDevice::CreateWindowed(SDL_Window* window, bool accelerated, int width, int height,
                                     RendererChoice renderer) {
  SdlDevice* device = CreateDevice(window, accelerated, width, height, renderer);
  if (device != nullptr && OnWayland()) {
    // The window is on screen only once it has a picture, and gets the keyboard focus (the
    // game's activation) only then: before that, no step would ever run to show one.
    device->Clear(0, nullptr, ClearTarget, 0xFF000000u, 1.0f, 0);
    device->Present();
  }
  return device;
}

SdlDevice* SdlDevice::CreateDevice(SDL_Window* window, bool accelerated, int width, int height,
                                   RendererChoice renderer) {
  if (!accelerated || renderer == RendererChoice::Software)
    return CreateSoftwareWindowed(window, width, height);
  SDL_Renderer* accelerator = CreateAcceleratedRenderer(window);
  if (accelerator == nullptr) return nullptr;
  if (renderer == RendererChoice::Automatic && DrawsWithSoftwareGl(accelerator)) {
    // The GL draws on the CPU: our own rasteriser does the same work for far less, shown in
    // the window's surface or, where it has none, through a texture of a renderer of the
    // window. Where neither can be had, the GL it is after all.
    SDL_DestroyRenderer(accelerator);
    if (SdlDevice* software = CreateSoftwareWindowed(window, width, height)) return software;
    accelerator = CreateAcceleratedRenderer(window);
    if (accelerator == nullptr) return nullptr;
  }
  SdlDevice* device = new SdlDevice();
  device->window_ = window;
  device->renderer_ = accelerator;
  device->software_ = false;
  device->SetSize(width, height);
  if (!device->CreateTargets()) {
    device->Release();
    return nullptr;
  }
  device->SetDefaultStates();
  LiveDevices().push_back(device);
  return device;
}

SdlDevice* SdlDevice::CreateSoftwareWindowed(SDL_Window* window, int width, int height) {
  // The window's surface must not be put on screen through OpenGL: far more CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* shown = WindowSurface(window);
  // In the window's own 32-bit layout where it has one, so that showing a frame is a plain
  // copy, not a per-pixel format conversion; a texture takes ARGB.
  const bool rgb = shown != nullptr && shown->format->format == SDL_PIXELFORMAT_RGB888;
  SdlDevice* device =
      CreateOffscreen(width, height, rgb ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
  if (device == nullptr) return nullptr;
  device->window_ = window;
  device->SetSize(width, height);  // the window learns it
  if (shown == nullptr && !device->OpenShownTexture()) {
    device->Release();
    return nullptr;
  }
  return device;
}

SdlDevice* SdlDevice::CreateOffscreen(int width, int height, uint32_t format) {
  SdlDevice* device = new SdlDevice();
  device->software_ = true;
  device->SetSize(width, height);
  if (!device->CreateSurface(format)) {
    device->Release();
    return nullptr;
  }
  device->SetDefaultStates();
  LiveDevices().push_back(device);
  return device;
}

bool SdlDevice::CreateSurface(uint32_t format) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, format);
  if (surface_ == nullptr) return false;
  SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);  // copied as it is when presented
  changes_.Reset(height_);
  wholePresentDue_ = true;
  if (!frame_.Resize(width_, height_, format)) return false;
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  return renderer_ != nullptr;
}

void SdlDevice::DropSurface() {
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

void SdlDevice::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  looks_.SetLargestLook(static_cast<int64_t>(width) * height);  // one look at most the screen
  SetPictureSize(window_, width, height);
}

SdlDevice::~SdlDevice() {
  frame_.Discard();  // the frame is not drawn: what it points to goes now
  const std::vector<DeviceResource*> resources = resources_;
  for (DeviceResource* resource : resources) resource->DropSdlObjects();
  for (DeviceResource* resource : resources) resource->OnDeviceGone();
  resources_.clear();
  looks_.Clear();
  DropTargets();
  DropSurface();
  DropShownTexture();
  if (converted_ != nullptr) SDL_FreeSurface(converted_);
  auto& live = LiveDevices();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void SdlDevice::Release() { delete this; }

bool SdlDevice::CreateTargets() {
  if (renderer_ == nullptr) return false;
  if (software_) return true;  // the surface is the back buffer
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              width_, height_);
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
  enlargedRefused_ = PresentLayout{};
  if (target_ != nullptr) {
    if (renderer_ != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
    SDL_DestroyTexture(target_);
    target_ = nullptr;
  }
}

void SdlDevice::DropSdlObjects() {
  FlushDraws();
  for (DeviceResource* resource : resources_) resource->DropSdlObjects();
  looks_.Clear();
  DropTargets();
}

void SdlDevice::AddResource(DeviceResource* resource) { resources_.push_back(resource); }

void SdlDevice::RemoveResource(DeviceResource* resource) {
  FlushDraws();  // the frame may draw from it
  frame_.ForgetLastFrame();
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
    DropShownTexture();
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

Result SdlDevice::Reset(const PresentParameters& parameters) {
  // The back buffer takes the size asked for, and stays windowed: an exclusive full-screen
  // request is presented in the window, which then covers the desktop, with the picture's
  // shape kept.
  int width = 0, height = 0;
  if (renderer_ == nullptr || !BackBufferSize(parameters, width, height)) return InvalidCall;
  DropSdlObjects();
  SDL_RenderFlush(renderer_);
  const bool resized = width != width_ || height != height_;
  SetSize(width, height);
  if (resized && software_) {
    const uint32_t format = surface_->format->format;
    DropSurface();
    if (!CreateSurface(format)) {
      lost_ = LostState::NotReset;
      return NotAvailable;
    }
  }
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
  WroteBackBuffer();
  wholePresentDue_ = true;
  return Ok;
}

bool SdlDevice::ReadPixels(std::vector<uint32_t>& pixels) {
  if (renderer_ == nullptr) return false;
  pixels.assign(static_cast<size_t>(width_) * height_, 0);
  if (surface_ != nullptr) {
    FlushDraws();
    SDL_RenderFlush(renderer_);
    for (int y = 0; y < height_; ++y) {
      std::memcpy(&pixels[static_cast<size_t>(y) * width_],
                  static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch,
                  width_ * sizeof(uint32_t));
    }
  } else {
    if (target_ == nullptr) return false;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width_ * sizeof(uint32_t)) != 0) {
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

void NotifyWindowExposed(SDL_Window* window) {
  for (SdlDevice* device : LiveDevices()) {
    if (device->window() == window) device->NeedWholePresent();
  }
}

}  // namespace platform::sdl
