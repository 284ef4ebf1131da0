/*
 * Checks one step at a time against fixed ranges, the rules for pool objects and the step before,
 * and gathers figures for a report. Check runs from cheap single values to objects to rules that
 * span steps, and stops at the first failure. Only a step that passes reaches the figures and the
 * remembered last values. One checker must therefore see a single run from its first step, in
 * order and without gaps; DescribeFigures turns the totals into text.
 */
#include "tools/soak/invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/behaviours.h"
#include "game/object_pool.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "scenes/title.h"

namespace soak {

namespace {

// Matched to ObjectView::values by index alone, so both must keep the same order.
const char* const kValueNames[10] = {"x",      "y",      "z",     "vx",      "vy",
                                     "scaleX", "scaleY", "angle", "heading", "strength"};

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

bool Within(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

bool IsPiranhaState(int32_t state) {
  return state == Idle || state == Dart || state == Bite || state == Dying;
}

}  // namespace

// A failing step changes neither the figures nor the last values: if step 10 fails, the checker
// still expects step 10.
bool InvariantChecker::Check(const StepView& s, std::string& failure) {
  // Messages are put together only when something fails: this runs after every step.
  auto fail = [&](const std::string& what) {
    failure = "step " + std::to_string(s.step) + ": " + what;
    return false;
  };
  auto range = [&](const char* name, int64_t value, int64_t low, int64_t high) {
    if (Within(value, low, high)) return true;
    return fail(std::string(name) + " " + std::to_string(value) + " is outside " +
                std::to_string(low) + ".." + std::to_string(high));
  };

  // lastStep_ begins at 0, so the first step must be number 1; a repeated or skipped step fails
  // here.
  if (s.step != lastStep_ + 1)
    return fail("comes after step " + std::to_string(lastStep_) + ", not after the one before");
  // The chain stops at the first value out of range, so failure names that one. The enum ranges
  // rely on the first and last enumerators having the lowest and highest values.
  if (!range("scene", s.scene, Title, Play) ||
      !range("titleState", s.titleState, FadeIn, FadeOut) ||
      !range("playState", s.playState, Start, GameOver) ||
      !range("fadeLevel", s.fadeLevel, 0, 255) ||
      !range("health", s.health, 0, 765) || !range("scrollX", s.scrollX, -640, 0) ||
      !range("sinking", s.sinking, 0, 1) || !range("killCount", s.killCount, 0, INT32_MAX) ||
      !range("sinkFrames", s.sinkFrames, 0, INT32_MAX) ||
      !range("playFrame", s.playFrame, 0, INT32_MAX))
    return false;
  for (int32_t sound : s.sounds)
    if (!range("sound slot played", sound, 0, 4)) return false;

  const int64_t active = static_cast<int64_t>(s.objectCount);
  // Limits the count only; the caller must make sure that objects holds at least objectCount
  // entries.
  if (active > PoolSize) return fail(std::to_string(active) + " active objects, more than 1024");
  int32_t lastSlot = -1;
  for (size_t i = 0; i < s.objectCount; ++i) {
    const ObjectView& o = s.objects[i];
    auto object = [&](const std::string& what) {
      return fail("slot " + std::to_string(o.slot) + " (kind " + std::to_string(o.kind) + ") " +
                  what);
    };
    // Starting from -1, one comparison rejects negative, repeated and descending slots: 5 after 5
    // fails, 0 as the first passes.
    if (o.slot <= lastSlot || o.slot >= PoolSize)
      return object("is out of order or outside 0..1023");
    lastSlot = o.slot;
    if (o.kind < 0 || o.kind > Burst) return object("has no such kind");
    // A piranha must be in one of its four states; other kinds have no states and must hold 0.
    if (o.kind == Piranha ? !IsPiranhaState(o.state) : o.state != 0)
      return object("has state " + std::to_string(o.state));
    bool finite = true;
    // A finite value minus itself is 0, while infinity or NaN gives NaN, which equals nothing.
    // Compiler options that assume finite maths would remove this test. The slower search for the
    // value's name runs only after a failure.
    for (float value : o.values) finite = finite && value - value == 0.0f;  // false for NaN, inf
    if (!finite)
      for (int i = 0; i < 10; ++i)
        if (!std::isfinite(o.values[i])) return object(std::string(kValueNames[i]) + " is not finite");
    if (o.kind == Submarine && o.slot != 0) return object("is a second submarine");
  }

  const bool playing = s.scene == Play && s.playState == Playing;
  if (playing) {
    // The count is tested first because objects[0] may be left from an earlier step. With slots
    // ascending, slot 0 can only be the first entry.
    if (s.objectCount == 0 || s.objects[0].slot != 0 || s.objects[0].kind != Submarine)
      return fail("slot 0 is not the submarine while playing");
    const ObjectView& sub = s.objects[0];
    if (!(sub.x() >= -608.0f && sub.x() <= 288.0f))
      return fail("the submarine's x " + Number(sub.x()) + " is outside -608..288");
    if (!(sub.y() >= -208.0f && sub.y() <= -16.0f))
      return fail("the submarine's y " + Number(sub.y()) + " is outside -208..-16");
  }

  // A new game starts on the step in which the play scene leaves its Start state (the pool
  // is reset there), and only there may the count of kills go back, to 0.
  const bool newGame = playing && lastPlayState_ == Start;
  if (newGame && s.killCount != 0)
    return fail("a new game starts with killCount " + std::to_string(s.killCount));
  // Equal counts pass, as most steps need not bring a kill; a fall from 7 to 6 fails.
  if (!newGame && s.killCount < lastKillCount_)
    return fail("killCount fell from " + std::to_string(lastKillCount_) + " to " +
                std::to_string(s.killCount) + " within a game");

  SoakFigures& f = figures_;
  ++f.steps;
  if (s.scene == Title) ++f.titleSteps;
  if (playing) ++f.playingSteps;
  if (s.scene == Play && s.playState == GameOver) ++f.gameOverSteps;
  if (newGame) ++f.gamesStarted;
  // Counts the change into GameOver, not the time spent there: 100 such steps in a row in the play
  // scene add 1 here and 100 to gameOverSteps.
  if (s.playState == GameOver && lastPlayState_ != GameOver) ++f.gamesOver;
  if (active == PoolSize) {
    ++f.fullPoolSteps;
    if (playing) ++f.fullPoolPlayingSteps;
    if (s.scene == Play && s.playState == GameOver) ++f.fullPoolGameOverSteps;
  }
  f.mostActive = std::max(f.mostActive, active);
  if (playing) {
    f.mostActivePlaying = std::max(f.mostActivePlaying, active);
    f.lowestHealth = std::min<int64_t>(f.lowestHealth, s.health);
  }
  f.mostKills = std::max<int64_t>(f.mostKills, s.killCount);

  // Updated last, because newGame, the kill check and gamesOver compare with the values of the
  // step before.
  lastStep_ = s.step;
  lastPlayState_ = s.playState;
  lastKillCount_ = s.killCount;
  return true;
}

std::string DescribeFigures(const SoakFigures& f) {
  std::string text;
  // The three parts may add up to less than the total: a play-scene step still in Start counts
  // only in steps.
  text += "  steps: " + std::to_string(f.steps) + " (title " + std::to_string(f.titleSteps) +
          ", playing " + std::to_string(f.playingSteps) + ", game over " +
          std::to_string(f.gameOverSteps) + ")\n";
  text += "  games: " + std::to_string(f.gamesStarted) + " started, " +
          std::to_string(f.gamesOver) + " over; most kills in a game " +
          std::to_string(f.mostKills) + "\n";
  // Full-pool steps outside play and game over likewise appear only in the total.
  text += "  full pool (1024 active): " + std::to_string(f.fullPoolSteps) + " steps (" +
          std::to_string(f.fullPoolPlayingSteps) + " while playing, " +
          std::to_string(f.fullPoolGameOverSteps) + " on the game-over screen); most active " +
          std::to_string(f.mostActive) + ", most while playing " +
          std::to_string(f.mostActivePlaying) + "\n";
  return text;
}

}  // namespace soak
