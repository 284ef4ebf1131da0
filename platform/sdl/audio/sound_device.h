// What the SDL sound device shows of itself beyond the sound interfaces (for tests).
#pragma once

#include "platform/sound.h"

namespace platform::sdl {

// The sample rate and channel count the device plays at (signed 16-bit samples); false
// for a device that is not an SDL sound device.
bool SoundDeviceFormat(sound::Device* device, int& rate, int& channels);

}  // namespace platform::sdl
