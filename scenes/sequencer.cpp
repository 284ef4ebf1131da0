// SPDX-License-Identifier: MIT
// The scene sequencer and the shared screen fade.
#include "scenes/sequencer.h"

#include <cstring>

#include "gfx/quad_renderer.h"
#include "scenes/backdrop.h"
#include "scenes/play.h"
#include "scenes/title.h"

int32_t currentScene = Title;
int32_t fadeLevel = 0;

void SceneTick() {
  // One branch per step, chosen on entry: the next scene starts on the following step.
  if (currentScene == Title) {
    if (TitleScene()) currentScene = Play;
  } else if (currentScene == Play) {
    if (PlayScene()) currentScene = Title;
  }
}

bool FadeStep(uint8_t red, uint8_t green, uint8_t blue, int32_t increment, bool inverted) {
  const uint8_t alpha = static_cast<uint8_t>(inverted ? 255 - fadeLevel : fadeLevel);
  // Twice the logical field: it covers the whole screen whatever was drawn before.
  FillRect(0, 0, 640, 480, red, green, blue, alpha, 0);
  fadeLevel += increment;
  if (fadeLevel > 255) {
    fadeLevel = 0;
    return true;
  }
  return false;
}

void ResetSceneState() {
  currentScene = Title;
  fadeLevel = 0;
  titleState = FadeIn;
  titleCounter = 0;
  playState = Start;
  playFrame = 0;
  std::memset(scoreText, 0, sizeof scoreText);
  backdropCycle = 0;
}
