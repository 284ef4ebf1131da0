// SPDX-License-Identifier: MIT
// The shared fade and the scene switch.
#include <algorithm>

#include "tests/scenes/scene_fixture.h"

namespace {

using FadeTest = SceneTest;

// One fade: its arguments, the number of calls until FadeStep returns true, and the alphas drawn,
// as a first value and a change per call.
struct FadeCase {
  const char* name;
  int32_t increment;
  bool inverted;
  int calls;
  int firstAlpha;
  int alphaStep;
};

// The call count is the number of levels up to 255: increment 5 draws 0, 5, ... 255, which makes
// 52, and increment 8 draws 0, 8, ... 248, which makes 32. Inverted fades draw 255 minus the
// level.
const FadeCase kFadeCases[] = {
    {"title fade-in", 5, true, 52, 255, -5},
    {"end of play", 8, false, 32, 0, 8},
    {"increment 5 upward", 5, false, 52, 0, 5},
};

TEST_F(FadeTest, DrawsOneFullScreenAlphaPerCallAndCompletesOnTheLast) {
  for (const FadeCase& c : kFadeCases) {
    SCOPED_TRACE(c.name);
    // The cases share fadeLevel, so each one relies on the fade before it having run to its end.
    ASSERT_EQ(fadeLevel, 0);
    int calls = 0;
    bool done = false;
    std::vector<int> alphas;
    // The limit turns a fade that never completes into a failed count instead of a hanging test.
    while (!done && calls < 300) {
      const auto quads = Quads(Frame([&] { done = FadeStep(10, 20, 30, c.increment, c.inverted); }));
      ++calls;
      ASSERT_EQ(quads.size(), 1u);
      ASSERT_TRUE(IsFadeRect(quads[0]));
      EXPECT_FALSE(quads[0].additive);
      EXPECT_EQ(quads[0].color & 0xFFFFFFu, 0x0A141Eu);
      alphas.push_back(quads[0].alpha());
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(fadeLevel, 0) << "a completed fade leaves the level at 0";
    for (int i = 0; i < calls; ++i) EXPECT_EQ(alphas[i], c.firstAlpha + i * c.alphaStep) << i;
  }
}

TEST_F(FadeTest, IncrementEightNeverDrawsFullBlack) {
  int maxAlpha = -1;
  bool done = false;
  while (!done) {
    const auto quads = Quads(Frame([&] { done = FadeStep(0, 0, 0, 8, false); }));
    maxAlpha = std::max(maxAlpha, quads.at(0).alpha());
  }
  // 31 * 8 = 248 is the last level drawn; the next would be 256, past the range, so the fade
  // completes without a fully opaque frame.
  EXPECT_EQ(maxAlpha, 248);
}

using SequencerTest = SceneTest;

TEST_F(SequencerTest, ProgramStartsInTheTitleFadeIn) {
  EXPECT_EQ(currentScene, Title);
  EXPECT_EQ(titleState, FadeIn);
  EXPECT_EQ(playState, Start);
  const auto quads = Quads(Tick());
  ASSERT_FALSE(quads.empty());
  EXPECT_TRUE(IsFadeRect(quads.back()));
  EXPECT_EQ(quads.back().alpha(), 255);
  EXPECT_EQ(playFrame, 0) << "the play scene does not run while the title is current";
}

}  // namespace
