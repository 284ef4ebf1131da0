// SPDX-License-Identifier: MIT
// The play scene: one game from the submarine's launch to the game-over screen.
#pragma once

#include <cstdint>

enum PlayState : int32_t { Start = 0, Playing = 1, GameOver = 2 };

extern int32_t playState;   // a PlayState
extern int32_t playFrame;   // frames since the play scene last started; drives the schedule
extern char scoreText[64];  // Shift-JIS result line of the game-over screen

// One frame of play; true on the frame the player leaves the game-over screen.
bool PlayScene();
