// SPDX-License-Identifier: MIT
// What holds SDL objects made by a device's renderer (textures, fonts, sprites), so that a
// reset can rebuild them and a released device can let go of them first.
#pragma once

namespace platform::sdl {

class DeviceResource {
 public:
  // The renderer's textures are about to go (reset, release, window gone): drop them.
  virtual void DropSdlObjects() = 0;
  // After a reset: make again what has to exist (caches refill by themselves).
  virtual void RecreateSdlObjects() = 0;
  // The device is being released: forget it (DropSdlObjects has run).
  virtual void OnDeviceGone() = 0;

 protected:
  ~DeviceResource() = default;
};

}  // namespace platform::sdl
