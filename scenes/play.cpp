// SPDX-License-Identifier: MIT
// The play scene: piranha schedule, the objects between the backdrop layers, the hull-strength
// bar, the fade to black once the submarine has sunk, and the game-over screen.
#include "scenes/play.h"

#include <algorithm>
#include <cstdio>

#include "game/object_pool.h"
#include "game/random.h"
#include "gfx/quad_renderer.h"
#include "gfx/text.h"
#include "input/input.h"
#include "scenes/backdrop.h"
#include "scenes/sequencer.h"

int32_t playState = Start;
int32_t playFrame = 0;
char scoreText[64] = {};

namespace {

// "　潜水艦撃沈！"
constexpr char kSunkText[] = "\x81\x40\x90\xF6\x90\x85\x8A\xCD\x8C\x82\x92\xBE\x81\x49";
// "　　 GAMEOVER"
constexpr char kGameOverText[] = "\x81\x40\x81\x40 GAMEOVER";
// "　倒したピラニア　%d匹"
constexpr char kScoreFormat[] =
    "\x81\x40\x93\x7C\x82\xB5\x82\xBD\x83\x73\x83\x89\x83\x6A\x83\x41\x81\x40%d\x95\x43";

// Piranhas come ever faster (every 60 frames, one frame less every 100 frames, down to 10)
// and ever tougher (strength 0.5, then one more every 2000 frames), from either side.
void RunPiranhaSchedule() {
  // Counted with wrap-around, so that even a game-over screen left standing for over a
  // year cannot overflow the counter; no reachable frame number is affected.
  playFrame = static_cast<int32_t>(static_cast<uint32_t>(playFrame) + 1u);
  const int32_t n = playFrame;
  const int32_t ramp = std::min(n / 100, 50);
  const int32_t interval = 60 - ramp;
  if (n % interval != 0) return;

  float strength = static_cast<float>(n / 2000);
  if (strength < 0.5f) strength = 0.5f;
  const int32_t side = rng::rand() % 2;
  const int32_t y = -32 - rng::rand() % 220;
  const int32_t x = side == 0 ? ObjectPool.scrollX - 128 : ObjectPool.scrollX + 448;
  SpawnObject(static_cast<float>(x), static_cast<float>(y), 0.0f, Piranha, 3, 0, strength);
}

// Black through red and yellow to green; a third of the strength long.
void DrawHealthBar() {
  FillRect(32, 224, 255, 8, 0, 0, 0, 255, 0);
  const int32_t h = ObjectPool.health;
  const int32_t q = h / 255;
  uint8_t red;
  uint8_t green;
  switch (q) {
    case 0:
      red = static_cast<uint8_t>(h);
      green = 0;
      break;
    case 1:
      red = 255;
      green = static_cast<uint8_t>(h - 255);
      break;
    case 2:
    case 3:
      red = static_cast<uint8_t>(765 - h);
      green = 255;
      break;
    default:
      return;
  }
  FillRect(32, 224, h / 3, 8, red, green, 0, 255, 0);
}

bool RunGameOver() {
  FillRect(0, 0, 320, 240, 0, 0, 0, 255, 0);
  DrawText(72, 64, kSunkText, 255, 0, 0, 255, 2);
  DrawText(72, 96, kGameOverText, 255, 0, 0, 255, 2);
  DrawText(64, 160, scoreText, 255, 255, 255, 255, 1);
  if (InputState.pressed.buttonA == 1) {
    playState = Start;
    playFrame = 0;
    return true;
  }
  return false;
}

}  // namespace

bool PlayScene() {
  RunPiranhaSchedule();

  if (playState == Start) {
    ResetObjectPool();
    SpawnObject(0.0f, -120.0f, 0.0f, Submarine, 1, 0, 0.0f);  // slot 0
    playState = Playing;
  }

  if (playState == Playing) {
    DrawBackdrop(false);
    UpdateObjects();
    DrawObjects();
    DrawBackdrop(true);
    DrawHealthBar();
    if (ObjectPool.sinkFrames > 300 && FadeStep(0, 0, 0, 8, false)) {
      std::snprintf(scoreText, sizeof scoreText, kScoreFormat, ObjectPool.killCount);
      playState = GameOver;
    }
    return false;
  }

  if (playState == GameOver) return RunGameOver();
  return false;
}
