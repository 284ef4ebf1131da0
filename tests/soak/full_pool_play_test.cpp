// SPDX-License-Identifier: MIT
// A game played on with every one of the 1,024 slots active: random play never gets there
// (the submarine always sinks first), so the pool is filled as a long game leaves it and
// the whole game then runs on, every invariant checked after every step.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "audio/sound.h"
#include "game/object_pool.h"
#include "platform/memory/memory_platform.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "tests/game/long_game.h"
#include "tests/support/game_globals.h"
#include "tools/replay/headless_game.h"
#include "tools/soak/game_view.h"
#include "tools/soak/invariants.h"

namespace {

TEST(FullPoolPlay, AGameWithEverySlotActiveKeepsEveryInvariant) {
  const testsupport::ResetGameGlobalsAtEnd resetAtEnd;
  ResetGameGlobals();
  platform::memory::MemoryPlatform mem;
  platform::Install(mem.Services());
  mem.SetRecording(false);
  ASSERT_TRUE(StartUp());
  appActive = true;
  replay::stepSounds.reserve(64);
  playSoundListener = replay::RecordSound;

  soak::InvariantChecker checker;
  soak::StepView view;
  std::string failure;
  long_game::Random keys{12345};
  int64_t step = 0;
  auto runStep = [&] {
    replay::stepSounds.clear();
    RunStep();
    soak::ViewGame(++step, view);
    return checker.Check(view, failure);
  };

  // Through the title into a game (Space once the prompt shows).
  for (int i = 0; i < 160; ++i) {
    mem.input.SetKey(0x39, step + 1 == 103);
    ASSERT_TRUE(runStep()) << failure;
  }
  ASSERT_EQ(currentScene, Play);
  ASSERT_EQ(playState, Playing);

  // Every slot taken, late in the schedule, where a piranha is due every 10 frames.
  long_game::Build(11);
  playFrame = 9000;
  int32_t fullSteps = 0, nearlyFullSteps = 0, playedSteps = 0;
  while (playState != GameOver && step < 20000) {
    mem.input.ReleaseAllKeys();
    const int32_t pick = keys.Below(16);
    if (pick & 1) mem.input.SetKey(0xC8, true);   // up
    if (pick & 2) mem.input.SetKey(0xCD, true);   // right
    if (pick & 4) mem.input.SetKey(0xCB, true);   // left
    if (pick == 8) mem.input.SetKey(0x2C, true);  // fire
    if (pick == 9) mem.input.SetKey(0x2D, true);  // dash
    ASSERT_TRUE(runStep()) << failure;
    if (view.objectCount == PoolSize) ++fullSteps;
    if (view.objectCount >= 1000) ++nearlyFullSteps;
    ++playedSteps;
  }
  EXPECT_EQ(playState, GameOver);
  // Played to its end, with every slot taken for part of it and nearly every slot for
  // more: spawns fail silently while the submarine is bitten, sinks and the screen fades.
  EXPECT_GT(fullSteps, 50) << playedSteps << " steps played";
  EXPECT_GT(nearlyFullSteps, 150) << playedSteps << " steps played";
  EXPECT_EQ(checker.figures().fullPoolPlayingSteps, fullSteps);

  // Button A leaves the game-over screen; the next game starts from a fresh pool.
  for (int i = 0; i < 200 && !(currentScene == Play && playState == Playing); ++i) {
    mem.input.ReleaseAllKeys();
    mem.input.SetKey(0x39, i % 2 == 0);
    ASSERT_TRUE(runStep()) << failure;
  }
  ASSERT_EQ(currentScene, Play);
  ASSERT_EQ(playState, Playing);
  EXPECT_LT(view.objectCount, 10u);
  EXPECT_EQ(ObjectPool.killCount, 0);
  EXPECT_EQ(ObjectPool.health, 765);

  playSoundListener = nullptr;
  Shutdown();
  platform::Uninstall();
}

}  // namespace
