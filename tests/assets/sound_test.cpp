// SPDX-License-Identifier: MIT
// The five effects are canonical PCM WAV files of the promised length, loud enough but
// never clipped, and they start and end in silence so that nothing clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/assets/asset_files.h"

using namespace assets_test;

namespace {

struct Effect {
  const char* file;
  double seconds;
};

const Effect kEffects[] = {
    {"piko.wav", 0.2}, {"ban.wav", 0.4}, {"syu.wav", 0.3}, {"gogo.wav", 1.5}, {"ga.wav", 0.2},
};

std::vector<int> Samples(const Bytes& file) {
  std::vector<int> samples;
  for (size_t at = 44; at + 1 < file.size(); at += 2) {
    samples.push_back(static_cast<int16_t>(Le16(file, at)));
  }
  return samples;
}

double Rms(const std::vector<int>& s, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(SoundEffects, HaveTheCanonicalPcmHeader) {
  for (const Effect& effect : kEffects) {
    SCOPED_TRACE(effect.file);
    const Bytes file = ReadFile(ResDir() / effect.file);
    ASSERT_GE(file.size(), 44u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(Le32(file, 4), file.size() - 8);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le32(file, 16), 16u);     // plain PCM format block
    EXPECT_EQ(Le16(file, 20), 1u);      // PCM
    EXPECT_EQ(Le16(file, 22), 1u);      // mono
    EXPECT_EQ(Le32(file, 24), 22050u);  // samples per second
    EXPECT_EQ(Le32(file, 28), 44100u);  // bytes per second
    EXPECT_EQ(Le16(file, 32), 2u);      // block align
    EXPECT_EQ(Le16(file, 34), 16u);     // bits per sample
    EXPECT_EQ(std::string(file.begin() + 36, file.begin() + 40), "data");
    EXPECT_EQ(Le32(file, 40), file.size() - 44);
    EXPECT_EQ((file.size() - 44) / 2, static_cast<size_t>(std::lround(effect.seconds * 22050)));
  }
}

TEST(SoundEffects, PeakNearMinus3DbfsWithoutClipping) {
  for (const Effect& effect : kEffects) {
    SCOPED_TRACE(effect.file);
    const std::vector<int> s = Samples(ReadFile(ResDir() / effect.file));
    ASSERT_FALSE(s.empty());
    int peak = 0;
    for (int v : s) peak = std::max(peak, std::abs(v));
    const double dbfs = 20.0 * std::log10(peak / 32768.0);
    EXPECT_GT(dbfs, -3.5);
    EXPECT_LT(dbfs, -2.5);
    // Well above silence: the effect has a body, not one spike.
    EXPECT_GT(Rms(s, 0, s.size()), 32768.0 * 0.05);
  }
}

TEST(SoundEffects, RiseFromSilenceAndFadeOut) {
  for (const Effect& effect : kEffects) {
    SCOPED_TRACE(effect.file);
    const std::vector<int> s = Samples(ReadFile(ResDir() / effect.file));
    ASSERT_GT(s.size(), 2000u);
    EXPECT_LE(std::abs(s.front()), 64);
    EXPECT_LE(std::abs(s.back()), 64);
    // An attack ramp: the first samples climb from silence instead of jumping to full
    // strength, and the last 2 ms are the quiet end of a fade.
    int peak = 0;
    for (int v : s) peak = std::max(peak, std::abs(v));
    for (size_t i = 0; i < 4; ++i) EXPECT_LE(std::abs(s[i]), peak / 8) << "sample " << i;
    const size_t edge = 44;
    EXPECT_LT(Rms(s, s.size() - edge, s.size()), Rms(s, 0, s.size()) * 0.1);
  }
}

}  // namespace
