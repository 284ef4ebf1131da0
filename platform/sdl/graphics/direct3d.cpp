// SPDX-License-Identifier: MIT
// The Direct3D objects: the windowed one makes devices on the platform's windows, the
// offscreen one devices of their own surface.
#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/sdl/graphics/device.h"
#include "platform/sdl/graphics/renderer_choice.h"
#include "platform/sdl/graphics/sdl_graphics.h"
#include "platform/sdl/window/window_registry.h"
#include "platform/sdl/window/window_system.h"

namespace platform::sdl {

using namespace platform::gfx;

namespace {

// What an adapter reports without a display (and the offscreen adapter always): the desktop
// of a machine without one (window_system.h).
constexpr DisplayModeInfo NoDisplayMode{static_cast<uint32_t>(DesktopWithoutDisplay.right),
                                        static_cast<uint32_t>(DesktopWithoutDisplay.bottom), 60,
                                        Format::X8R8G8B8};

// Exactly one of the two vertex processing flags must be set: both or neither makes the two
// booleans equal, and the behaviour is refused. Other bits in flags are not looked at.
bool ValidBehavior(uint32_t flags) {
  const bool hardware = (flags & create::HardwareVertexProcessing) != 0;
  const bool software = (flags & create::SoftwareVertexProcessing) != 0;
  return hardware != software;
}

class WindowedDirect3D final : public Direct3D {
 public:
  explicit WindowedDirect3D(std::string rendererVariable)
      : rendererVariable_(std::move(rendererVariable)) {}

  Result GetAdapterDisplayMode(uint32_t adapter, DisplayModeInfo& mode) override {
    // Adapter 0 is the only one there is.
    if (adapter != 0) return InvalidCall;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
      // No display: the adapter is still there, and the device creation that follows fails
      // for want of a window, saying so in its message boxes.
      mode = NoDisplayMode;
      return Ok;
    }
    SDL_DisplayMode desktop;
    // Here video is running, so a failure is reported to the caller, with mode left as it was.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return NotAvailable;
    mode.width = static_cast<uint32_t>(desktop.w);
    mode.height = static_cast<uint32_t>(desktop.h);
    // SDL gives 0 for an unknown rate, which is passed on. The clamp keeps a negative rate from
    // wrapping in the cast, where -1 would become 4294967295.
    mode.refreshRate = static_cast<uint32_t>(std::max(desktop.refresh_rate, 0));
    mode.format = Format::X8R8G8B8;
    return Ok;
  }

  // Once device is known to be non-null, *device is cleared before anything else is checked, so
  // every later failure leaves the caller with null and not with an old pointer. Refused arguments
  // give InvalidCall; a device that could not be made gives NotAvailable.
  Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle focusWindow,
                      uint32_t behaviorFlags, const PresentParameters& parameters,
                      Device** device) override {
    if (device == nullptr) return InvalidCall;
    *device = nullptr;
    if (adapter != 0 || !ValidBehavior(behaviorFlags)) return InvalidCall;
    if (type != DeviceType::Hardware && type != DeviceType::Reference) return InvalidCall;
    // The window named in the parameters wins; the focus window serves only when that handle is 0.
    const WindowHandle handle = parameters.deviceWindow != 0 ? parameters.deviceWindow : focusWindow;
    SDL_Window* window = WindowFromHandle(handle);
    int width = 0, height = 0;
    if (window == nullptr || !BackBufferSize(parameters, width, height)) return InvalidCall;
    // A Reference device takes the same path as a Hardware one, with false for the flag. The
    // renderer is chosen anew for each device.
    SdlDevice* created = SdlDevice::CreateWindowed(window, type == DeviceType::Hardware, width,
                                                   height, ChosenRenderer(rendererVariable_));
    if (created == nullptr) return NotAvailable;
    *device = created;
    return Ok;
  }

  // There is no reference count: the first Release destroys the object, so it must come from new
  // and not be used afterwards.
  void Release() override { delete this; }

 private:
  std::string rendererVariable_;  // the environment variable that picks the renderer
};

class OffscreenDirect3D final : public Direct3D {
 public:
  Result GetAdapterDisplayMode(uint32_t adapter, DisplayModeInfo& mode) override {
    if (adapter != 0) return InvalidCall;
    mode = NoDisplayMode;
    return Ok;
  }

  // Makes the same checks in the same order as the windowed one, but needs no window, so the focus
  // window is ignored.
  Result CreateDevice(uint32_t adapter, DeviceType type, WindowHandle, uint32_t behaviorFlags,
                      const PresentParameters& parameters, Device** device) override {
    if (device == nullptr) return InvalidCall;
    *device = nullptr;
    if (adapter != 0 || !ValidBehavior(behaviorFlags)) return InvalidCall;
    if (type != DeviceType::Hardware && type != DeviceType::Reference) return InvalidCall;
    int width = 0, height = 0;
    if (!BackBufferSize(parameters, width, height)) return InvalidCall;
    // The type has been checked but is not passed on: Hardware and Reference give the same
    // offscreen device.
    SdlDevice* created = SdlDevice::CreateOffscreen(width, height);
    if (created == nullptr) return NotAvailable;
    *device = created;
    return Ok;
  }

  void Release() override { delete this; }
};

}  // namespace

// The caller owns the result and ends it with Release.
Direct3D* CreateDirect3D(const std::string& rendererVariable) {
  return new WindowedDirect3D(rendererVariable);
}

Direct3D* CreateOffscreenDirect3D() { return new OffscreenDirect3D(); }

}  // namespace platform::sdl
