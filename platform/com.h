// SPDX-License-Identifier: MIT
// COM, as far as the game uses it: initialising it, and making the music objects (a
// performance and a loader) that set up, stop and go away.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

namespace sound {
class Device;
}

namespace music {
class Performance {
 public:
  virtual Result Init(sound::Device* soundDevice, WindowHandle window) = 0;
  virtual Result AddPort() = 0;  // the default port
  virtual Result Stop() = 0;     // everything, at once
  virtual void Release() = 0;

 protected:
  virtual ~Performance() = default;
};
class Loader {
 public:
  virtual void Release() = 0;

 protected:
  virtual ~Loader() = default;
};
enum class ObjectClass { Performance, Loader };
}  // namespace music

class ComService {
 public:
  virtual ~ComService() = default;

  virtual Result CoInitialize() = 0;
  virtual void CoUninitialize() = 0;
  // A new music object of the class (a music::Performance or a music::Loader) in *object.
  virtual Result CoCreateInstance(music::ObjectClass objectClass, void** object) = 0;
};

// The installed COM service (platform/platform.h).
ComService& Com();

}  // namespace platform
