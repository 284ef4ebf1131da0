// SPDX-License-Identifier: MIT
// The software device's frames drawn band by band at the present against the same frames
// drawn straight through, each draw into the whole back buffer as it comes: the game's own
// frames with the real sprite sheet and fonts, byte for byte, however they follow one another
// (a band left as the last frame drew it must be one that frame drew).
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/object_pool.h"
#include "game/random.h"
#include "scenes/backdrop.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "scenes/title.h"
#include "tests/game/long_game.h"
#include "tests/gfx_sdl/sdl_fixture.h"

namespace gfxsdl {
namespace {

using platform::sdl::FramePath;
using platform::sdl::SetFramePathForTesting;

class BandedFrameTest : public SdlGraphicsTest {
 protected:
  void SetUp() override {
    SdlGraphicsTest::SetUp();
    // The real sheet: its title picture, its sprites of binary alpha.
    textureSlots[0].texture->Release();
    textureSlots[0].texture = nullptr;
    LoadTexture(NAKRULEN_SOURCE_DIR "/res/image.bmp", 0);
    ASSERT_NE(textureSlots[0].texture, nullptr);
  }
  void TearDown() override {
    SetFramePathForTesting(FramePath::Banded);
    SdlGraphicsTest::TearDown();
  }

  // The frame a step draws from the state the case sets, on the path given.
  std::vector<uint32_t> Step(const std::function<void()>& setUp, FramePath path) {
    SetFramePathForTesting(path);
    setUp();
    return Frame([] { SceneTick(); });
  }
};

struct GameFrame {
  const char* name;
  std::function<void()> setUp;
};

// The scenes, the pool and the keys as at the program's start (the device, its texture and
// fonts stay).
void SceneStart() {
  ResetSceneState();
  titleState = FadeIn;
  titleCounter = 0;
  fadeLevel = 0;
  playState = Start;
  playFrame = 0;
  backdropCycle = 0;
  std::memset(&ObjectPool, 0, sizeof ObjectPool);
  ResetObjectPool();
  InputState = {};
  rng::srand(1);
}

// The scenes' state for each frame.
std::vector<GameFrame> GameFrames() {
  auto fullPool = [](int32_t scrolled) {
    return [scrolled] {
      SceneStart();
      currentScene = Play;
      playState = Playing;
      long_game::Build(1);
      ObjectPool.scrollX += scrolled;
    };
  };
  return {
      {"title fading in", [] { SceneStart(); titleState = FadeIn; fadeLevel = 120; }},
      {"title with its prompt", [] { SceneStart(); titleState = Prompt; titleCounter = 250; }},
      {"title fading out", [] { SceneStart(); titleState = FadeOut; titleCounter = 20; }},
      {"play, the whole pool", fullPool(0)},
      {"play, the whole pool a little further on", fullPool(7)},
      {"play fading to the game-over screen",
       [fullPool] {
         fullPool(0)();
         ObjectPool.sinkFrames = 301;
         fadeLevel = 128;
       }},
      {"the game-over screen",
       [] {
         SceneStart();
         currentScene = Play;
         playState = GameOver;
         std::snprintf(scoreText, sizeof scoreText, "%s", "\x81\x40\x93\x7c\x82\xb5\x82\xbd 12");
       }},
  };
}

TEST_F(BandedFrameTest, GameFramesAreThoseDrawnStraightThrough) {
  const std::vector<GameFrame> frames = GameFrames();
  std::vector<std::vector<uint32_t>> straight;
  for (const GameFrame& frame : frames) straight.push_back(Step(frame.setUp, FramePath::StraightThrough));
  // One after the other, each twice (the second time its bands are as the first left them),
  // so that each frame's bands also follow the last frame's.
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(frames[i].name);
    EXPECT_EQ(Step(frames[i].setUp, FramePath::Banded), straight[i]);
    EXPECT_EQ(Step(frames[i].setUp, FramePath::Banded), straight[i]) << "drawn again";
  }
  // A frame drawn straight over the back buffer in between: no band is taken to be as the
  // last banded frame left it.
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(frames[i].name);
    const size_t other = (i + 1) % frames.size();
    Step(frames[i].setUp, FramePath::Banded);
    EXPECT_EQ(Step(frames[other].setUp, FramePath::StraightThrough), straight[other]);
    EXPECT_EQ(Step(frames[i].setUp, FramePath::Banded), straight[i]) << "after a straight frame";
  }
}

}  // namespace
}  // namespace gfxsdl
