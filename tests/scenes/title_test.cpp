// SPDX-License-Identifier: MIT
// The title scene: fade-in, picture and prompt, button A, fade-out, and the hand-over to play.
#include <optional>

#include "tests/scenes/scene_fixture.h"

namespace {

// "  スペースキーを押してね"
const std::string kPrompt =
    "  \x83\x58\x83\x79\x81\x5B\x83\x58\x83\x4C\x81\x5B\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xCB";

// The fade-in runs at increment 5 and draws the alphas 255, 250, ... 0, which makes 52 frames with
// the last one fully transparent.
constexpr int kFadeInFrames = 52;
constexpr int kFirstPromptFrame = kFadeInFrames + 51;  // 103: the picture reaches 250

// Recognises the picture by its source rectangle on the sheet, so it is found at any position or
// alpha; nullopt when the frame did not draw it.
std::optional<LogicalQuad> Picture(const std::vector<FrameDraw>& draws) {
  for (const LogicalQuad& q : Quads(draws))
    if (q.srcX == 64 && q.srcY == 64 && q.srcW == 160 && q.srcH == 112) return q;
  return std::nullopt;
}

// Index of the veil (the full-field white fill) among the draws, -1 when none.
int VeilIndex(const std::vector<FrameDraw>& draws) {
  for (size_t i = 0; i < draws.size(); ++i) {
    const LogicalQuad& q = draws[i].quad;
    // The alpha is left out of the test because the veil fades with the title. The size tells it
    // from the fade rectangle, which is 640 by 480.
    if (!draws[i].isText && q.IsFill() && q.w == 320 && q.h == 240 &&
        (q.color & 0xFFFFFFu) == 0xFFFFFFu)
      return static_cast<int>(i);
  }
  return -1;
}

// Gives the position among all draws, quads included, so that it can be compared with VeilIndex to
// tell which of the two is drawn on top.
int PromptIndex(const std::vector<FrameDraw>& draws) {
  for (size_t i = 0; i < draws.size(); ++i)
    if (draws[i].isText && draws[i].text.text == kPrompt) return static_cast<int>(i);
  return -1;
}

class TitleTest : public SceneTest {
 protected:
  // Frame `frame` (1-based) of the run, with Space held on exactly the frames in `pressOn`.
  std::vector<FrameDraw> RunFrame(int frame, std::initializer_list<int> pressOn) {
    bool press = false;
    for (int p : pressOn) press = press || p == frame;
    // Set on every frame, so the key is released again on frames not listed. Two neighbouring
    // frames in the list would be one long press and not two.
    Hold(key::Space, press);
    return Tick();
  }
};

TEST_F(TitleTest, ButtonIgnoredDuringFadeInAndBeforeThePromptShows) {
  // The first, a middle and the last frame of the fade-in, then the first and the last frame on
  // which the picture rises without the prompt.
  for (int pressFrame : {1, 30, kFadeInFrames, kFadeInFrames + 1, kFirstPromptFrame - 1}) {
    SCOPED_TRACE(pressFrame);
    // Starts the title again for each case. The record of played sounds is compared with a count
    // taken here, as earlier cases may have added to it.
    ResetSceneState();
    const int playsBefore = Plays();
    for (int frame = 1; frame <= kFirstPromptFrame; ++frame) {
      RunFrame(frame, {pressFrame});
      ASSERT_NE(titleState, FadeOut) << "frame " << frame;
    }
    EXPECT_EQ(titleState, Prompt);
    EXPECT_EQ(titleCounter, 250);
    EXPECT_EQ(Plays(), playsBefore);
  }
}

TEST_F(TitleTest, FadesInThenRaisesThePictureAndShowsThePromptOverTheVeil) {
  // Runs five frames past the first prompt, to show that the picture's alpha stays at 250 and the
  // prompt stays visible.
  for (int frame = 1; frame <= kFirstPromptFrame + 5; ++frame) {
    SCOPED_TRACE(frame);
    const auto draws = RunFrame(frame, {});
    const auto quads = Quads(draws);
    ASSERT_GE(quads.size(), 47u);
    const int veil = VeilIndex(draws);
    // Index 46 follows from the 13 quads of the back layer and the 33 of the front layer; a quad
    // more or less in either moves the veil.
    ASSERT_EQ(veil, 46) << "the veil follows the two backdrop layers";
    EXPECT_EQ(draws[veil].quad.alpha(), 100);
    const auto picture = Picture(draws);
    const int prompt = PromptIndex(draws);
    if (frame <= kFadeInFrames) {
      EXPECT_FALSE(picture);
      ASSERT_TRUE(IsFadeRect(quads.back()));
      // The rectangle is still drawn on frame 52, with alpha 255 - 5 * 51 = 0.
      EXPECT_EQ(quads.back().alpha(), 255 - 5 * (frame - 1));
      EXPECT_EQ(prompt, -1);
    } else {
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->x, 80);
      EXPECT_EQ(picture->y, 48);
      EXPECT_EQ(picture->w, 160);
      EXPECT_EQ(picture->h, 112);
      // The picture is drawn from frame 53 on, at first with alpha 0, and gains 5 per frame: frame
      // 103 gives 5 * 50 = 250.
      EXPECT_EQ(picture->alpha(), std::min(250, 5 * (frame - kFadeInFrames - 1)));
      EXPECT_EQ(picture->color & 0xFFFFFFu, 0xFFFFFFu);
      if (frame < kFirstPromptFrame) {
        EXPECT_EQ(prompt, -1);
      } else {
        // Later draws cover earlier ones, so a higher index puts the prompt above the veil; a
        // missing prompt, -1, fails here too.
        ASSERT_GT(prompt, veil) << "the veil never covers the prompt";
        const auto& text = draws[prompt].text;
        EXPECT_EQ(text.fontHeight, 32);
        EXPECT_EQ(text.left, 128);
        EXPECT_EQ(text.top, 360);
        EXPECT_EQ(text.color, 0xFFFFFFFFu);
      }
    }
  }
  EXPECT_EQ(titleState, Prompt);
}

TEST_F(TitleTest, PressWhenThePromptFirstShowsFadesOutIntoPlay) {
  // Space stays up during these frames: the list names only frame 103, which the loop does not
  // reach.
  for (int frame = 1; frame < kFirstPromptFrame; ++frame) RunFrame(frame, {kFirstPromptFrame});

  const int playsBefore = Plays();
  const auto pressFrame = RunFrame(kFirstPromptFrame, {kFirstPromptFrame});
  EXPECT_GE(PromptIndex(pressFrame), 0);
  EXPECT_EQ(titleState, FadeOut);
  ASSERT_EQ(Plays(), playsBefore + 1) << "the sound plays in the frame of the press";
  EXPECT_EQ(mem.sound.Plays().back().buffer, soundSlots[0]);

  // 51 frames of fade-out: picture 250 down to 0, veil 100 down to 0, no prompt.
  const int firstFadeOut = kFirstPromptFrame + 1;
  for (int k = 0; k <= 50; ++k) {
    SCOPED_TRACE(k);
    // The title must still be current before each of the 51 steps, so that the hand-over can
    // happen only in the last one.
    ASSERT_EQ(currentScene, Title);
    const auto draws = RunFrame(firstFadeOut + k, {kFirstPromptFrame});
    const auto picture = Picture(draws);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->alpha(), 250 - 5 * k);
    const int veil = VeilIndex(draws);
    ASSERT_GE(veil, 0);
    // The veil loses 2 per frame while the picture loses 5, so both reach 0 together at k = 50.
    EXPECT_EQ(draws[veil].quad.alpha(), 100 - 2 * k);
    EXPECT_EQ(PromptIndex(draws), -1);
  }
  // The step on which the title finished ran no play frame.
  EXPECT_EQ(currentScene, Play);
  // The title is left in its first state, ready to fade in again when play returns to it.
  EXPECT_EQ(titleState, FadeIn);
  EXPECT_EQ(titleCounter, 0);
  EXPECT_EQ(playFrame, 0);
  EXPECT_EQ(playState, Start);
  EXPECT_EQ(Plays(), playsBefore + 1);

  // The very next frame is play: backdrop, objects, health bar, and no black frame.
  const auto play = Quads(RunFrame(firstFadeOut + 51, {}));
  EXPECT_EQ(playFrame, 1);
  EXPECT_EQ(playState, Playing);
  ASSERT_FALSE(play.empty());
  EXPECT_EQ(play.front().color, 0xFF6496FFu) << "the play frame opens with the sky band";
  for (const LogicalQuad& q : play) EXPECT_FALSE(IsFadeRect(q));
  bool healthBar = false;
  // The health bar is known by its fixed corner at (32, 224); its width and colour depend on the
  // health.
  for (const LogicalQuad& q : play) healthBar = healthBar || (q.IsFill() && q.x == 32 && q.y == 224);
  EXPECT_TRUE(healthBar);
}

}  // namespace
