// SPDX-License-Identifier: MIT
// What the SDL sound device shows of itself beyond the sound interfaces (for tests).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound.h"

namespace platform::sdl {

// The sample rate and channel count the device plays at (signed 16-bit samples); false
// for a device that is not an SDL sound device.
bool SoundDeviceFormat(sound::Device* device, int& rate, int& channels);

// The samples a buffer plays, as its last unlock converted them to the device's format;
// false for a buffer that is not an SDL sound buffer.
bool ConvertedSamples(sound::Buffer* buffer, std::vector<int16_t>& samples);

}  // namespace platform::sdl
