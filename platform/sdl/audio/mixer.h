// SPDX-License-Identifier: MIT
// The mixer of the SDL sound device: sums the playing sounds, already converted to the
// device's format (interleaved signed 16-bit samples), into one output block, saturating
// instead of wrapping. It takes no lock of its own: the device calls it from the audio
// callback and changes voices only with the audio device locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::sdl {

struct MixVoice {
  std::vector<int16_t> samples;  // in the device format
  size_t cursor = 0;             // the next sample to play
  bool playing = false;
};

class Mixer {
 public:
  Mixer() { voices_.reserve(32); }
  void Add(MixVoice* voice);
  void Remove(MixVoice* voice);
  size_t VoiceCount() const { return voices_.size(); }
  // Writes count samples: the sum of every playing voice, clipped to the 16-bit range.
  // A voice that reaches its end stops.
  void Mix(int16_t* out, size_t count);

 private:
  std::vector<MixVoice*> voices_;
};

}  // namespace platform::sdl
