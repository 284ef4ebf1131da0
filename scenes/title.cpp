// SPDX-License-Identifier: MIT
// The title scene.
#include "scenes/title.h"

#include "audio/sound.h"
#include "gfx/quad_renderer.h"
#include "gfx/text.h"
#include "input/input.h"
#include "scenes/backdrop.h"
#include "scenes/sequencer.h"

int32_t titleState = FadeIn;
int32_t titleCounter = 0;

namespace {

// "  スペースキーを押してね"
constexpr char kPrompt[] =
    "  \x83\x58\x83\x79\x81\x5B\x83\x58\x83\x4C\x81\x5B\x82\xF0\x89\x9F\x82\xB5\x82\xC4\x82\xCB";

// The 160 x 112 title picture at (64, 64) of the sheet, centred across the field.
void DrawTitlePicture(int32_t alpha) {
  DrawQuad(80.0f, 48.0f, 1.0f, 1.0f, 0.0f, 0, 255, 255, 255, static_cast<uint8_t>(alpha), 64, 64,
           160, 112, 0, 0);
}

}  // namespace

bool TitleScene() {
  DrawBackdrop(false);
  DrawBackdrop(true);
  // The fade-out draws with counts 0 to 50, so the veil falls from 100 to 0 and never goes
  // negative before the cast.
  const int32_t veil = titleState == FadeOut ? 100 - 2 * titleCounter : 100;
  FillRect(0, 0, 320, 240, 255, 255, 255, static_cast<uint8_t>(veil), 0);

  switch (titleState) {
    case FadeIn:
      // Inverted, the black starts at alpha 255 and loses 5 a frame; the 52nd call draws alpha 0
      // and returns true.
      if (FadeStep(0, 0, 0, 5, true)) {
        titleState = Prompt;
        titleCounter = 0;
      }
      break;
    case Prompt:
      DrawTitlePicture(titleCounter);
      titleCounter += 5;
      // The frame that draws the picture at 250 is the first to show the prompt and look at button
      // A; earlier presses are ignored. Holding the counter at 250 matches the alpha at which the
      // fade-out begins.
      if (titleCounter > 250) {
        // Drawn after the veil, so the veil never covers it.
        DrawText(64, 180, kPrompt, 255, 255, 255, 255, 1);
        titleCounter = 250;
        if (InputState.pressed.buttonA == 1) {
          PlaySound(0);
          titleCounter = 0;
          titleState = FadeOut;
        }
      }
      break;
    case FadeOut:
      DrawTitlePicture(250 - 5 * titleCounter);
      titleCounter += 1;
      if (titleCounter > 50) {
        // Set back before returning, so the next visit to the title starts with its fade-in.
        titleState = FadeIn;
        titleCounter = 0;
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}
