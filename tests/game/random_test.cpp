// SPDX-License-Identifier: MIT
// The game's random numbers: glibc's rand, number for number, on every build.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/random.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void TearDown() override { rng::srand(1); }  // as the program starts
};

// Written down from glibc, so that they hold where the C library draws other numbers.
TEST_F(RandomTest, SeedsGiveGlibcsNumbers) {
  struct Case {
    uint32_t seed;
    int32_t first[4];
    int32_t tenThousandth;
  };
  const Case cases[] = {
      {0, {1804289383, 846930886, 1681692777, 1714636915}, 1908609430},  // 0 counts as 1
      {1, {1804289383, 846930886, 1681692777, 1714636915}, 1908609430},
      {7, {1045618677, 1863967299, 1272579899, 461085871}, 287199247},
      {1797632643, {1224286899, 1756832585, 247049607, 1917000517}, 418343268},  // docs/demo.txt
      {2147483648u, {1336741213, 1210407648, 1447044896, 337392383}, 30485069},
      {UINT_MAX, {254925627, 1205188300, 366127624, 1401405153}, 1100600380},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    rng::srand(c.seed);
    for (int32_t want : c.first) EXPECT_EQ(rng::rand(), want);
    for (int draw = 5; draw < 10000; ++draw) rng::rand();
    EXPECT_EQ(rng::rand(), c.tenThousandth);
  }
  // The demo's first piranha bursts jitter by these (the browser's C library would give
  // 10 -22 6 -21 -10).
  rng::srand(1797632643);
  std::vector<int32_t> jitters;
  for (int i = 0; i < 5; ++i) jitters.push_back(rng::rand() % 51 - 25);
  EXPECT_EQ(jitters, (std::vector<int32_t>{-1, 13, 23, -3, -3}));
}

// Wherever the C library is glibc, its rand and ours agree over 10,000 seeds of 10,000
// numbers each: the edges, the seeds of the suite's games and a spread over all of them.
TEST_F(RandomTest, DrawsWhatTheCLibraryDrawsForEverySeed) {
#ifndef __GLIBC__
  GTEST_SKIP() << "the C library is not glibc";
#endif
  std::vector<uint32_t> seeds = {0,    1,      2,          7,       8,           99,
                                 1234, 424242, 1797632643, INT_MAX, 2147483648u, UINT_MAX};
  for (uint32_t i = 0; seeds.size() < 10000; ++i) seeds.push_back(i * 429497u + i % 7);
  for (uint32_t seed : seeds) {
    std::srand(seed);
    rng::srand(seed);
    for (int draw = 1; draw <= 10000; ++draw) {
      const int want = std::rand();
      const int32_t got = rng::rand();
      if (got != want) {
        ADD_FAILURE() << "seed " << seed << ", number " << draw << ": " << got
                      << " where the C library gives " << want;
        std::srand(1);
        return;
      }
    }
  }
  std::srand(1);
}

// What the state says: the next word is the oldest plus the 28th, and the number that word
// halved; equal states draw alike whatever led to them.
TEST_F(RandomTest, TheStateTellsTheNumbersToCome) {
  for (uint32_t seed : {1u, 7u, 1797632643u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    rng::srand(seed);
    for (int i = 0; i < 40; ++i) rng::rand();  // past a round of the ring
    rng::State state = rng::CurrentState();
    for (int draw = 0; draw < 100; ++draw) {
      const uint32_t word = state.words[0] + state.words[28];
      for (int i = 0; i < 30; ++i) state.words[i] = state.words[i + 1];
      state.words[30] = word;
      ASSERT_EQ(rng::rand(), static_cast<int32_t>(word >> 1)) << "number " << draw;
      ASSERT_EQ(rng::CurrentState(), state) << "number " << draw;
    }
  }
  rng::srand(0);
  const rng::State zero = rng::CurrentState();
  rng::srand(3);
  rng::rand();
  rng::srand(1);
  EXPECT_EQ(rng::CurrentState(), zero);
  rng::rand();
  EXPECT_NE(rng::CurrentState(), zero);
}

}  // namespace
