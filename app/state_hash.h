// SPDX-License-Identifier: MIT
// The hash of the game's state that the next steps depend on: what a recording's check lines
// hold (input/input_script.h), and what playback compares them with.
//
// FNV-1a of 64 bits over a fixed serialisation, each value as the little-endian bytes of its
// integer value (a float by its bits), never a structure's memory (no padding, no pointer):
//   the generator's 31 words;
//   the scenes: currentScene, fadeLevel, titleState, titleCounter, playState, playFrame,
//     backdropCycle;
//   the pool's play-wide values: scrollX, health, sinking, sinkFrames, killCount, surfaceTick;
//   InputState's previous, current and pressed direction and buttons (not the cursor, which
//     no step reads and which differs between the real game and the replay tool);
//   every active slot of the pool, ascending: its index, then each field in declaration order.
// The score text and the draw list are made anew from these each time; the free slots are
// left out, as the replay trace leaves them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/input_script.h"

uint64_t GameStateHash();

// The checks of a played recording, walked as its steps run. Allocates nothing.
class StepChecks {
 public:
  explicit StepChecks(const std::vector<inputscript::Check>& checks) : checks_(checks) {}
  // After step `step` has run (steps ascending): false when the recording checks that step
  // and the game's state has another hash.
  bool Hold(int64_t step);

 private:
  const std::vector<inputscript::Check>& checks_;
  size_t next_ = 0;
};

// The exit status of a playback that went out of step, and the line that says so.
constexpr int OutOfStepStatus = 3;
std::string OutOfStepMessage(int64_t step, const std::optional<inputscript::RecordedBy>& by);
