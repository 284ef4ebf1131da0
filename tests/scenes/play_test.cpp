// SPDX-License-Identifier: MIT
// The play scene: piranha schedule, health bar, end-of-play fade and the game-over screen.
#include "game/random.h"
#include "tests/scenes/scene_fixture.h"

namespace {

// "　潜水艦撃沈！"
const std::string kSunk = "\x81\x40\x90\xF6\x90\x85\x8A\xCD\x8C\x82\x92\xBE\x81\x49";
// "　　 GAMEOVER"
const std::string kGameOver = "\x81\x40\x81\x40 GAMEOVER";
// "　倒したピラニア　7匹"
const std::string kSevenKilled =
    "\x81\x40\x93\x7C\x82\xB5\x82\xBD\x83\x73\x83\x89\x83\x6A\x83\x41\x81\x40" "7\x95\x43";

// Helpers that drive the spawn schedule alone and read its effect from the pool, since a spawn
// shows only as one more active piranha.
class PlayTest : public SceneTest {
 protected:
  int ActivePiranhas() const {
    int n = 0;
    for (const GameObject& o : ObjectPool.slots) n += o.active && o.kind == Piranha;
    return n;
  }
  // The schedule runs in every state; on the game-over screen the pool is neither updated
  // nor drawn, so spawned piranhas stay exactly as the schedule made them.
  std::vector<FrameDraw> ScheduleFrame() {
    // Set before every frame, because a scene left in Start would reset the pool and one in
    // Playing would move the piranhas.
    playState = GameOver;
    return Frame([] { EXPECT_FALSE(PlayScene()); });
  }
  // Frames from playFrame + 1 to last on which a piranha was spawned.
  std::vector<int> SpawnFramesUpTo(int last) {
    std::vector<int> frames;
    // PlayScene itself advances playFrame, which ends the loop. The frame playFrame holds on entry
    // is not run again, so a test that wants frame n included sets n - 1 first.
    while (playFrame < last) {
      const int before = ActivePiranhas();
      ScheduleFrame();
      if (ActivePiranhas() > before) frames.push_back(playFrame);
    }
    return frames;
  }
  // Returns the active piranha in the highest slot, or nullptr when there is none. That is the
  // newest one only while each spawn lands above the earlier ones, so tests clear the pool or let
  // it fill without removals.
  const GameObject* NewestPiranha() const {
    const GameObject* found = nullptr;
    for (const GameObject& o : ObjectPool.slots)
      if (o.active && o.kind == Piranha) found = &o;
    return found;
  }
};

// The expected frames fit an interval of 60 - playFrame / 100 that stops at 10, with a spawn where
// playFrame is a multiple of it. From frame 100 the interval is 59, hence 118 and 177; at 5100 it
// would be 9 but stays 10.
TEST_F(PlayTest, ScheduleQuickensFromSixtyFramesDownToTen) {
  const std::vector<int> first = SpawnFramesUpTo(200);
  EXPECT_EQ(first, (std::vector<int>{60, 118, 177}));

  playFrame = 4999;
  const std::vector<int> late = SpawnFramesUpTo(5100);
  std::vector<int> everyTen;
  for (int n = 5000; n <= 5100; n += 10) everyTen.push_back(n);
  EXPECT_EQ(late, everyTen);
}

TEST_F(PlayTest, FrameCounterWrapsInsteadOfOverflowing) {
  playFrame = 2147483647;
  ScheduleFrame();
  // INT_MIN is written as a subtraction because 2147483648 does not fit an int, so it cannot
  // simply be negated as one.
  EXPECT_EQ(playFrame, -2147483647 - 1);
  for (int frame = 0; frame < 200; ++frame) ScheduleFrame();  // the schedule stays sound
  EXPECT_EQ(playFrame, -2147483647 - 1 + 200);
}

TEST_F(PlayTest, StrengthStepsUpEveryTwoThousandFrames) {
  struct Case {
    int frame;
    float strength;
  };
  // Each frame must be one on which the schedule spawns: 1968 = 48 * 41, 2000 = 50 * 40, 4000 =
  // 200 * 20 and 6000 = 600 * 10. The strength fits playFrame / 2000 in whole steps, with 0.5 in
  // place of 0.
  for (const Case c : {Case{1968, 0.5f}, Case{2000, 1.0f}, Case{4000, 2.0f}, Case{6000, 3.0f}}) {
    SCOPED_TRACE(c.frame);
    // The frame counter goes up before the schedule looks at it, so the test starts one frame
    // early.
    playFrame = c.frame - 1;
    const int before = ActivePiranhas();
    ScheduleFrame();
    ASSERT_EQ(ActivePiranhas(), before + 1);
    EXPECT_EQ(NewestPiranha()->strength, c.strength);
  }
  playFrame = 1968;
  // After 1968 the next multiple of 41 is 2009, and by then the interval has already changed to 40
  // at frame 2000.
  EXPECT_EQ(SpawnFramesUpTo(1999), std::vector<int>{}) << "interval 41 has no multiple left";
}

TEST_F(PlayTest, PiranhaEntersBeyondTheSideDrawnFirstAtTheElevationDrawnSecond) {
  int sides[2] = {0, 0};
  for (int32_t scrollX : {0, -200, -640}) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(testing::Message() << "scrollX " << scrollX << " seed " << seed);
      rng::srand(seed);
      // These two draws must keep the scene's order, side first and elevation second, or the
      // prediction no longer matches. The elevation ranges from -32 down to -251.
      const int side = rng::rand() % 2;
      const int elevation = -32 - rng::rand() % 220;
      ++sides[side];

      // Clears the piranha of the previous round, so that NewestPiranha can find only this
      // round's. It also wipes scrollX, which therefore has to be set afterwards.
      std::memset(&ObjectPool, 0, sizeof ObjectPool);
      ObjectPool.scrollX = scrollX;
      playFrame = 59;
      // Seeds again, so that the scene draws the same two numbers the test has just drawn for its
      // prediction.
      rng::srand(seed);
      ScheduleFrame();
      const GameObject* p = NewestPiranha();
      ASSERT_NE(p, nullptr);
      // Both sides lie 128 beyond the 320 wide view: at scrollX -200 the piranha enters at -328 on
      // the left or at 248 on the right.
      EXPECT_EQ(p->x, static_cast<float>(side == 0 ? scrollX - 128 : scrollX + 448));
      EXPECT_EQ(p->y, static_cast<float>(elevation));
      EXPECT_EQ(p->z, 0.0f);
      EXPECT_EQ(p->side, 3);
      EXPECT_EQ(p->facing, 0);
      EXPECT_EQ(p->strength, 0.5f);
    }
  }
  // Makes sure the seeds reached both sides; otherwise one branch of the expected x would go
  // untested.
  EXPECT_GT(sides[0], 0);
  EXPECT_GT(sides[1], 0);
}

TEST_F(PlayTest, StartResetsThePoolLaunchesTheSubmarineAndPlaysInTheSameFrame) {
  // Leftovers of an earlier game, which the Start state must clear before it launches the
  // submarine into slot 0.
  ObjectPool.health = 3;
  ObjectPool.killCount = 9;
  ObjectPool.slots[5].active = 1;
  ObjectPool.slots[5].kind = Piranha;
  const auto quads = Quads(Frame([] { EXPECT_FALSE(PlayScene()); }));
  EXPECT_EQ(playState, Playing);
  EXPECT_EQ(playFrame, 1);
  EXPECT_EQ(ObjectPool.killCount, 0);
  EXPECT_FALSE(ObjectPool.slots[5].active);
  ASSERT_TRUE(ObjectPool.slots[0].active);
  EXPECT_EQ(ObjectPool.slots[0].kind, Submarine);
  EXPECT_EQ(ObjectPool.slots[0].side, 1);
  // Back layer, objects, front layer, bar: drawn in this very frame.
  ASSERT_GE(quads.size(), 13u + 33u + 2u);
  EXPECT_EQ(quads.front().color, 0xFF6496FFu);
}

struct BarCase {
  int32_t health;
  float length;
  uint32_t color;
};

// The bar's length is a third of the health in whole pixels: 765 gives 255, and 254 gives 84. Red
// fades out above 510 and green fades in above 255, while below 255 red itself darkens, so 254
// gives 0xFE.
TEST_F(PlayTest, HealthBarRunsFromRedThroughYellowToGreen) {
  const BarCase cases[] = {
      {765, 255, 0xFF00FF00u}, {510, 170, 0xFFFFFF00u}, {255, 85, 0xFFFF0000u},
      {254, 84, 0xFFFE0000u},  {0, 0, 0xFF000000u},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.health);
    // Start would reset the pool and overwrite the health set on the next line.
    playState = Playing;  // an empty pool: only the scene itself draws
    ObjectPool.health = c.health;
    const auto quads = Quads(Frame([] { PlayScene(); }));
    ASSERT_EQ(quads.size(), 13u + 33u + 2u);
    // Quads 0 to 45 are the two backdrop layers, 13 and 33. The black strip comes next and the
    // coloured bar over it, drawn with width 0 even when the health is 0.
    const LogicalQuad& empty = quads[46];
    const LogicalQuad& bar = quads[47];
    EXPECT_TRUE(empty.IsFill());
    EXPECT_EQ(empty.x, 32);
    EXPECT_EQ(empty.y, 224);
    EXPECT_EQ(empty.w, 255);
    EXPECT_EQ(empty.h, 8);
    EXPECT_EQ(empty.color, 0xFF000000u);
    EXPECT_TRUE(bar.IsFill());
    EXPECT_EQ(bar.x, 32);
    EXPECT_EQ(bar.y, 224);
    EXPECT_EQ(bar.w, c.length);
    EXPECT_EQ(bar.h, 8);
    EXPECT_EQ(bar.color, c.color);
  }
}

TEST_F(PlayTest, EndOfPlayFadeStartsAfterThreeHundredSinkingFrames) {
  playState = Playing;
  ObjectPool.sinkFrames = 300;
  auto quads = Quads(Frame([] { PlayScene(); }));
  for (const LogicalQuad& q : quads) EXPECT_FALSE(IsFadeRect(q));
  EXPECT_EQ(fadeLevel, 0);

  ObjectPool.sinkFrames = 301;
  ObjectPool.killCount = 7;
  for (int call = 1; call <= 32; ++call) {
    SCOPED_TRACE(call);
    // Checked before each call, so that only the 32nd can end the play; that call draws alpha 248
    // and its next step would reach 256.
    ASSERT_EQ(playState, Playing);
    quads = Quads(Frame([] { EXPECT_FALSE(PlayScene()); }));
    ASSERT_TRUE(IsFadeRect(quads.back())) << "the fade is drawn over the running game";
    EXPECT_EQ(quads.back().alpha(), 8 * (call - 1));
    EXPECT_GT(quads.size(), 46u) << "the game goes on drawing beneath the fade";
  }
  EXPECT_EQ(playState, GameOver);
  EXPECT_EQ(fadeLevel, 0);
  // The score line is written when the play ends, from the kill count of that moment.
  EXPECT_EQ(std::string(scoreText), kSevenKilled);
}

TEST_F(PlayTest, GameOverScreenShowsTheThreeLinesOnBlack) {
  playState = GameOver;
  // Setting playState directly skips the end of play, which would otherwise have filled scoreText.
  std::snprintf(scoreText, sizeof scoreText, "%s", kSevenKilled.c_str());
  const auto draws = Frame([] { EXPECT_FALSE(PlayScene()); });
  const auto quads = Quads(draws);
  const auto texts = Texts(draws);
  ASSERT_EQ(quads.size(), 1u) << "neither backdrop nor objects on the game-over screen";
  EXPECT_TRUE(quads[0].IsFill());
  EXPECT_EQ(quads[0].w, 320);
  EXPECT_EQ(quads[0].h, 240);
  EXPECT_EQ(quads[0].color, 0xFF000000u);
  ASSERT_EQ(texts.size(), 3u);
  // Text positions are in 640 by 480 pixels, because the fixture halves only the quads'
  // coordinates; top 320 is 160 in the logical field.
  struct Line {
    std::string text;
    int left, top, height;
    uint32_t color;
  };
  const Line lines[3] = {{kSunk, 144, 128, 48, 0xFFFF0000u},
                         {kGameOver, 144, 192, 48, 0xFFFF0000u},
                         {kSevenKilled, 128, 320, 32, 0xFFFFFFFFu}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i].text, lines[i].text);
    EXPECT_EQ(texts[i].left, lines[i].left);
    EXPECT_EQ(texts[i].top, lines[i].top);
    EXPECT_EQ(texts[i].fontHeight, lines[i].height);
    EXPECT_EQ(texts[i].color, lines[i].color);
  }
}

TEST_F(PlayTest, HeldButtonGivesNoEdgeOnTheGameOverScreen) {
  playState = Playing;
  ObjectPool.sinkFrames = 301;
  Hold(key::Z, true);  // held down through the end of play
  while (playState == Playing) Frame([] { EXPECT_FALSE(PlayScene()); });
  // The button counts only when it goes down, so a key still held from the game must not leave the
  // screen, however many frames pass.
  for (int frame = 0; frame < 10; ++frame) Frame([] { EXPECT_FALSE(PlayScene()); });
  EXPECT_EQ(playState, GameOver);

  // One frame with the key up has to be polled, or the next press would not count as a new one.
  Hold(key::Z, false);
  Frame([] { EXPECT_FALSE(PlayScene()); });
  Hold(key::Return, true);
  bool left = false;
  const auto texts = Texts(Frame([&] { left = PlayScene(); }));
  EXPECT_TRUE(left);
  EXPECT_EQ(texts.size(), 3u) << "the frame of the press is still drawn";
  EXPECT_EQ(playState, Start);
  EXPECT_EQ(playFrame, 0);
}

TEST_F(PlayTest, PressOnTheFirstGameOverFrameLeavesAtItsEnd) {
  playState = Playing;
  ObjectPool.sinkFrames = 301;
  for (int call = 0; call < 32; ++call) Frame([] { PlayScene(); });
  ASSERT_EQ(playState, GameOver);
  Hold(key::Space, true);
  // The frames so far called PlayScene directly, so the sequencer still has the title as its
  // scene; Tick needs Play to be current.
  currentScene = Play;
  const auto texts = Texts(Tick());
  EXPECT_EQ(texts.size(), 3u);
  EXPECT_EQ(currentScene, Title);
  EXPECT_EQ(playState, Start);
}

}  // namespace
