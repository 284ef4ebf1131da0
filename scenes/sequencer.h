// SPDX-License-Identifier: MIT
// The scene sequencer (title and play alternate for the life of the program) and the one
// full-screen fade both scenes use.
#pragma once

#include <cstdint>

enum Scene : int32_t { Title = 0, Play = 1 };

extern int32_t currentScene;  // a Scene: the one the next step runs
extern int32_t fadeLevel;     // progress of the fade in progress, 0..255 between calls

// Runs the current scene for one step; the other scene takes over on the next step.
void SceneTick();

// Draws one frame of a full-screen fade in (red, green, blue) and advances it by increment;
// true on the call that completes it.
bool FadeStep(uint8_t red, uint8_t green, uint8_t blue, int32_t increment, bool inverted);

// Puts every scene global (sequencer, title, play, backdrop) back to its program-start value.
void ResetSceneState();
