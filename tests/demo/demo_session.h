// SPDX-License-Identifier: MIT
// Whole sessions of the game on the memory platform, through its own WinMain and frame loop,
// with --record or --play-demo, and the game's state after every step as one line of text.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/demo.h"
#include "app/options.h"
#include "app/resources.h"
#include "game/object_pool.h"
#include "input/input_script.h"
#include "input/input.h"
#include "platform/memory/memory_platform.h"
#include "scenes/backdrop.h"
#include "scenes/play.h"
#include "scenes/sequencer.h"
#include "scenes/title.h"
#include "tests/replay/json_lite.h"
#include "tests/replay/replay_support.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/game_globals.h"

namespace demo_test {

namespace fs = std::filesystem;
using platform::memory::MemoryPlatform;

inline std::string Float(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The state the replay trace lists for a step: the scenes, the pool's play-wide values and
// every active slot with the 25 values of the trace, in the trace's order.
inline std::string StateLine(const std::vector<int64_t>& values,
                             const std::vector<std::vector<std::string>>& objects) {
  std::string line;
  for (int64_t v : values) line += std::to_string(v) + " ";
  for (const std::vector<std::string>& object : objects) {
    line += "|";
    for (const std::string& v : object) line += " " + v;
  }
  return line;
}

// The state the game's globals hold now.
inline std::string GameState() {
  const ObjectPoolRecord& p = ObjectPool;
  std::vector<std::vector<std::string>> objects;
  for (int slot = 0; slot < PoolSize; ++slot) {
    const GameObject& o = p.slots[slot];
    if (!o.active) continue;
    std::vector<std::string> v = {std::to_string(slot), std::to_string(o.kind),
                                  std::to_string(o.side), std::to_string(o.state),
                                  std::to_string(o.timer)};
    for (float f : {o.x, o.y, o.z, o.vx, o.vy, o.scaleX, o.scaleY, o.angle, o.heading,
                    o.strength})
      v.push_back(Float(f));
    for (int64_t i : {int64_t{o.facing}, int64_t{o.visible != 0}, int64_t{o.animTick},
                      int64_t{o.target}, int64_t{o.srcX}, int64_t{o.srcY}, int64_t{o.srcW},
                      int64_t{o.srcH}, int64_t{o.color}, int64_t{o.additive != 0}})
      v.push_back(std::to_string(i));
    objects.push_back(v);
  }
  return StateLine({currentScene, titleState, titleCounter, playState, playFrame, fadeLevel,
                    backdropCycle, p.scrollX, p.health, p.sinking != 0, p.sinkFrames,
                    p.killCount, p.surfaceTick},
                   objects);
}

// The same from one step line of the replay trace.
inline std::string TraceState(const json::Value& line) {
  std::vector<int64_t> values;
  for (const char* key : {"scene", "titleState", "titleCounter", "playState", "playFrame",
                          "fadeLevel", "backdropCycle", "scrollX", "health", "sinking",
                          "sinkFrames", "killCount", "surfaceTick"})
    values.push_back(line[key].Int());
  std::vector<std::vector<std::string>> objects;
  for (const json::Value& object : line["objects"].items) {
    std::vector<std::string> v;
    for (size_t i = 0; i < object.items.size(); ++i) {
      const bool isFloat = i >= 5 && i <= 14;
      v.push_back(isFloat ? Float(std::strtof(object[i].text.c_str(), nullptr))
                          : std::to_string(static_cast<int64_t>(object[i].number)));
    }
    objects.push_back(v);
  }
  return StateLine(values, objects);
}

struct Session {
  std::vector<std::string> states;  // the state after each step run
  int exitCode = -1;
  bool endedByItself = true;  // false: the test had to stop it
};

// The application goes inactive at the poll of step `atStep` for `passes` passes of the loop.
struct Pause {
  int64_t atStep = 0;
  int passes = 0;
  std::function<void()> whilePaused = nullptr;  // called on the pause's last pass
};

// Called at each step's poll, before the keys are read, with the step's number.
using Driver = std::function<void(MemoryPlatform&, int64_t step)>;

// Runs the game's WinMain with these options on a fresh memory platform, the clock moving
// 17 ms a pass, the application active from the first pass. A run that goes on for more
// than maxPasses passes is stopped.
inline Session RunSession(const GameOptions& options, std::time_t calendar, const Driver& drive,
                          Pause pause = {}, int maxPasses = 20000) {
  ResetGameGlobals();
  std::memset(&ObjectPool, 0, sizeof ObjectPool);  // as a fresh process has it
  gameOptions = options;
  MemoryPlatform mem;
  mem.clock.SetCalendarTime(calendar);
  mem.SetRecording(false);
  platform::Install(mem.Services());
  Session session;
  std::string error;
  if (!StartDemo(gameOptions, error)) {
    ADD_FAILURE() << error;
    platform::Uninstall();
    return session;
  }
  int64_t polls = 0;
  int passes = 0, inactiveFor = -1;
  mem.input.SetKeyboardHook([&](MemoryPlatform& m) {
    if (++polls > 1) session.states.push_back(GameState());
    if (polls == pause.atStep) {
      m.windows.PostActivate(false);
      inactiveFor = 0;
    }
    drive(m, polls);
  });
  mem.windows.SetIdleHook([&](MemoryPlatform& m) {
    m.clock.AdvanceTime(17);
    if (++passes == 1) m.windows.PostActivate(true);
    if (inactiveFor >= 0 && ++inactiveFor == pause.passes) {
      if (pause.whilePaused) pause.whilePaused();
      m.windows.PostActivate(true);
      inactiveFor = -1;
    }
    if (passes == maxPasses) {
      session.endedByItself = false;
      m.windows.PostQuitMessage(0);
    }
  });
  session.exitCode = WinMain(1, 0, "", 1);
  if (polls > 0) session.states.push_back(GameState());
  if (!FinishDemo(error)) ADD_FAILURE() << error;
  platform::Uninstall();
  return session;
}

// Runs the game with these options (a demo to record or to play) as the replay tool runs it:
// START in window mode, the application active from the first step, the steps back to back,
// the clock's calendar time (the seed a recording draws) `seed`. Each step holds the keys of
// `keys`, and `stepping` is told of each step's start (true) and end (false). It ends after
// `steps` steps or when the demo ends the game; the steps run.
inline int64_t RunHeadless(const GameOptions& options, uint32_t seed, int64_t steps,
                           const inputscript::InputScript& keys,
                           const std::function<void(bool)>& stepping = [](bool) {}) {
  ResetGameGlobals();
  std::memset(&ObjectPool, 0, sizeof ObjectPool);  // as a fresh process has it
  gameOptions = options;
  MemoryPlatform mem;
  mem.SetRecording(false);
  mem.clock.SetCalendarTime(static_cast<std::time_t>(seed));
  mem.dialogs.SetScript({IdStart});
  platform::Install(mem.Services());
  std::string error;
  EXPECT_TRUE(StartDemo(gameOptions, error)) << error;
  EXPECT_TRUE(StartUp());
  mem.windows.PostActivate(true);
  for (platform::Message message; mem.windows.PeekMessage(message);)
    mem.windows.DispatchMessage(message);
  appActive = true;
  inputscript::KeySchedule schedule(keys.changes);
  int64_t step = 0;
  for (bool going = true; going && step < steps;) {
    mem.input.SetKeys(schedule.KeysFor(++step));
    stepping(true);
    RunStep();
    going = DemoStepRan();
    stepping(false);
  }
  EXPECT_TRUE(FinishDemo(error)) << error;
  Shutdown();
  platform::Uninstall();
  return step;
}

using replay_test::ReadFile;
using replay_test::WriteFile;

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace demo_test
