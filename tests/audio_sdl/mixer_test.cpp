// SPDX-License-Identifier: MIT
// The sound device's mixer: what the audio callback writes for the playing sounds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/audio/mixer.h"

using platform::sdl::Mixer;
using platform::sdl::MixVoice;

namespace {

std::vector<int16_t> MixBlock(Mixer& mixer, size_t count) {
  std::vector<int16_t> out(count, 12345);  // garbage that must be overwritten
  mixer.Mix(out.data(), out.size());
  return out;
}

MixVoice Voice(std::vector<int16_t> samples) {
  MixVoice voice;
  voice.samples = std::move(samples);
  return voice;
}

}  // namespace

TEST(Mixer, SilenceWithoutPlayingVoices) {
  Mixer mixer;
  MixVoice idle = Voice({100, 200});
  mixer.Add(&idle);
  EXPECT_EQ(MixBlock(mixer, 3), (std::vector<int16_t>{0, 0, 0}));
}

TEST(Mixer, DifferentVoicesSumAndEachStopsAtItsEnd) {
  Mixer mixer;
  MixVoice a = Voice({100, 200, 300, 400});
  MixVoice b = Voice({-50, 5});
  mixer.Add(&a);
  mixer.Add(&b);
  a.playing = b.playing = true;
  EXPECT_EQ(MixBlock(mixer, 6), (std::vector<int16_t>{50, 205, 300, 400, 0, 0}));
  EXPECT_FALSE(a.playing);
  EXPECT_FALSE(b.playing);
}

TEST(Mixer, SumsClipInsteadOfWrapping) {
  Mixer mixer;
  MixVoice a = Voice({30000, -30000, 20000, 32767});
  MixVoice b = Voice({30000, -30000, -25000, 32767});
  MixVoice c = Voice({0, 0, 0, -32768});
  for (MixVoice* v : {&a, &b, &c}) {
    mixer.Add(v);
    v->playing = true;
  }
  // The third sample shows the sum is taken wide first: 20000 + -25000, not clip(…) steps.
  EXPECT_EQ(MixBlock(mixer, 4), (std::vector<int16_t>{32767, -32768, -5000, 32766}));
}

TEST(Mixer, RestartingAVoiceCutsItsPreviousPlay) {
  Mixer mixer;
  MixVoice a = Voice({1, 2, 3, 4, 5, 6});
  mixer.Add(&a);
  a.playing = true;
  EXPECT_EQ(MixBlock(mixer, 3), (std::vector<int16_t>{1, 2, 3}));
  a.cursor = 0;  // what SetCurrentPosition(0) and Play do
  a.playing = true;
  // One voice, one play: from the start again, never 4 + 1.
  EXPECT_EQ(MixBlock(mixer, 8), (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 0, 0}));
}

TEST(Mixer, LongBlocksAndRemovedVoices) {
  Mixer mixer;
  std::vector<int16_t> ramp(1500);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
  MixVoice a = Voice(ramp);
  MixVoice b = Voice(std::vector<int16_t>(2000, 7));
  mixer.Add(&a);
  mixer.Add(&b);
  mixer.Add(&b);  // once only
  EXPECT_EQ(mixer.VoiceCount(), 2u);
  a.playing = b.playing = true;
  // More than one internal block, a voice ending inside one.
  std::vector<int16_t> out = MixBlock(mixer, 1700);
  for (size_t i = 0; i < out.size(); ++i) {
    ASSERT_EQ(out[i], (i < 1500 ? static_cast<int>(i) : 0) + 7) << "sample " << i;
  }
  mixer.Remove(&b);
  EXPECT_EQ(mixer.VoiceCount(), 1u);
  EXPECT_EQ(MixBlock(mixer, 2), (std::vector<int16_t>{0, 0}));
}
