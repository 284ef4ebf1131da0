// SPDX-License-Identifier: MIT
// The sound service over one SDL audio device (audio/sound_device.cpp).
#pragma once

#include "platform/sound.h"

namespace platform::sdl {

Result CreateSoundDevice(sound::Device** out);

class SdlSound final : public SoundService {
 public:
  Result DirectSoundCreate(sound::Device** out) override { return CreateSoundDevice(out); }
};

}  // namespace platform::sdl
