// SPDX-License-Identifier: MIT
// Recording and playing back a demo, check lines included, allocates nothing while the game
// plays: every step of a long recorded game counted, and of its playback.
#include "tests/demo/demo_session.h"
#include "tests/support/allocation_counter.h"

namespace demo_test {
namespace {

using testsupport::allocations;
using testsupport::counting;

TEST(DemoAllocations, RecordingAndPlayingBackAllocateNothingPerStep) {
  const testsupport::ResetGameGlobalsAtEnd resetAtEnd;
  const testsupport::ScratchDir folder;
  inputscript::InputScript game;
  std::string error;
  ASSERT_TRUE(inputscript::ParseInputScript(
                  ReadFile(std::string(NAKRULEN_SOURCE_DIR) + "/docs/demo.txt"), game, error))
      << error;
  // The counter sees allocations at all.
  allocations = 0;
  counting = true;
  {
    void* volatile probe = ::operator new(16);
    ::operator delete(probe);
  }
  counting = false;
  ASSERT_EQ(allocations.load(), 1);

  const auto count = [](bool starting) { counting = starting; };
  GameOptions options;
  options.recordFile = folder.File("recorded.txt");
  allocations = 0;
  EXPECT_EQ(RunHeadless(options, *game.seed, game.LastStep(), game, count), game.LastStep());
  EXPECT_EQ(allocations.load(), 0) << "while recording";

  options = {};
  options.playDemoFile = folder.File("recorded.txt");
  allocations = 0;
  EXPECT_EQ(RunHeadless(options, 0, game.LastStep() + 10, {}, count), game.LastStep());
  EXPECT_EQ(allocations.load(), 0) << "while playing back";
  EXPECT_EQ(ObjectPool.killCount, 11);
}

}  // namespace
}  // namespace demo_test
