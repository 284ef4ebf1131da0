// SPDX-License-Identifier: MIT
// What must hold after every step of the game, however long it runs and whatever keys are
// pressed, checked on a view of the step that comes either from the game's globals or from
// a line of the replay tool's trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace soak {

struct ObjectView {
  int32_t slot = 0, kind = 0, side = 0, state = 0;
  // x, y, z, vx, vy, scaleX, scaleY, angle, heading, strength (NaN where the trace has null)
  float values[10] = {};
  float x() const { return values[0]; }
  float y() const { return values[1]; }
};

struct StepView {
  int64_t step = 0;
  int32_t scene = 0, titleState = 0, playState = 0, playFrame = 0, fadeLevel = 0;
  int32_t scrollX = 0, health = 0, sinking = 0, sinkFrames = 0, killCount = 0;
  std::vector<int32_t> sounds;      // sound slots played in the step
  // The active slots, ascending: the first objectCount entries of objects (which may hold
  // more, left from earlier steps).
  std::vector<ObjectView> objects;
  size_t objectCount = 0;
};

struct SoakFigures {
  int64_t steps = 0;
  int64_t titleSteps = 0, playingSteps = 0, gameOverSteps = 0;
  int64_t gamesStarted = 0, gamesOver = 0;
  int64_t fullPoolSteps = 0;          // steps ending with all 1,024 slots active
  int64_t fullPoolPlayingSteps = 0;   // of those, while a game was being played
  int64_t fullPoolGameOverSteps = 0;  // of those, on the game-over screen
  int64_t mostActive = 0, mostActivePlaying = 0;
  int64_t mostKills = 0;              // in one game
  int64_t lowestHealth = 765;         // while playing
};

class InvariantChecker {
 public:
  // True when the step keeps every invariant; else false with the reason in `failure`
  // ("step 123: health 766 is outside 0..765").
  bool Check(const StepView& step, std::string& failure);
  const SoakFigures& figures() const { return figures_; }

 private:
  SoakFigures figures_;
  int64_t lastStep_ = 0;
  int32_t lastPlayState_ = 0, lastKillCount_ = 0;
};

// The figures as a few lines of text for a report.
std::string DescribeFigures(const SoakFigures& figures);

}  // namespace soak
