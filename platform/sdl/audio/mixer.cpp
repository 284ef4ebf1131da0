/*
 * Adds up the playing voices in blocks and writes the clipped sums, moving each voice's cursor on
 * as it goes. The list holds bare pointers it does not own, so a voice must be removed before it
 * is destroyed.
 */
#include "platform/sdl/audio/mixer.h"

#include <algorithm>

namespace platform::sdl {

void Mixer::Add(MixVoice* voice) {
  // A voice listed twice would be summed twice and run through at double speed.
  if (voice != nullptr && std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) {
    voices_.push_back(voice);
  }
}

void Mixer::Remove(MixVoice* voice) {
  voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

void Mixer::Mix(int16_t* out, size_t count) {
  constexpr size_t Block = 512;
  int32_t sum[Block];
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(Block, count - done);
    std::fill(sum, sum + n, 0);
    for (MixVoice* voice : voices_) {
      if (!voice->playing) continue;
      const size_t left =
          voice->cursor < voice->samples.size() ? voice->samples.size() - voice->cursor : 0;
      const size_t take = std::min(n, left);
      if (take > 0) {
        const int16_t* from = voice->samples.data() + voice->cursor;
        for (size_t i = 0; i < take; ++i) sum[i] += from[i];
        voice->cursor += take;
      }
      if (voice->cursor >= voice->samples.size()) voice->playing = false;
    }
    for (size_t i = 0; i < n; ++i) {
      // Two samples of 30000 and 10000 sum to 40000 in 32 bits and come out as 32767.
      out[done + i] = static_cast<int16_t>(std::clamp<int32_t>(sum[i], INT16_MIN, INT16_MAX));
    }
    done += n;
  }
}

}  // namespace platform::sdl
