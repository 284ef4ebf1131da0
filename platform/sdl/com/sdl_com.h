// SPDX-License-Identifier: MIT
// COM over SDL, which has none: a count of its users, and the music objects (com/music.h).
#pragma once

#include "platform/com.h"

namespace platform::sdl {

class SdlCom final : public ComService {
 public:
  Result CoInitialize() override;
  void CoUninitialize() override;
  Result CoCreateInstance(music::ObjectClass objectClass, void** object) override;

 private:
  int users_ = 0;
};

}  // namespace platform::sdl
