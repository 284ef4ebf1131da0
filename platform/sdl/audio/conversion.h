// SPDX-License-Identifier: MIT
// Converting a static buffer's samples to the device's format (signed 16 bits at its rate
// and channel count) in one go, with SDL's converter. The converter works in a buffer of its
// own, many times larger than the samples where the rate goes up a long way (a sound at
// 100 Hz asks for 7056 times its bytes), so its size is known, and bounded, before any of it
// is taken.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/sound.h"

namespace platform::sdl {

// The most memory the conversion of one buffer may take: 45 s of sound or more at the
// device's 44100 Hz (the work buffer holds floats), far beyond any effect of the game.
constexpr uint64_t MaxConversionBytes = uint64_t{32} << 20;

// The bytes the conversion of `bytes` bytes of this format takes at its largest: SDL's work
// buffer, or the bytes themselves where they only need reordering. 0 when SDL cannot
// convert the format at all.
uint64_t ConversionBytes(const sound::WaveFormat& format, uint64_t bytes,
                         const SDL_AudioSpec& deviceFormat);

// The samples converted to the device's format; false when SDL cannot convert them.
bool ConvertToDevice(const sound::WaveFormat& format, const std::vector<uint8_t>& data,
                     const SDL_AudioSpec& deviceFormat, std::vector<int16_t>& out);

}  // namespace platform::sdl
