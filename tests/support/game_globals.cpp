// SPDX-License-Identifier: MIT
// The game's globals, their program-start values, and the check after every test that a
// test left none of them changed (see game_globals.h).
#include "tests/support/game_globals.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>

#include "app/demo.h"
#include "app/frame_stats.h"
#include "game/object_pool.h"
#include "game/pass_index.h"
#include "game/random.h"
#include "platform/platform.h"
#include "scenes/backdrop.h"
#include "scenes/play.h"
#include "scenes/title.h"

namespace {

// One global: whether it holds its program-start value, and how to give it that value.
struct GameGlobal {
  const char* name;
  std::function<bool()> atStart;
  std::function<void()> reset;
};

// A global of plain data. Its bytes are taken when the registry is built, before any test
// runs, and are the value it is compared with and reset to.
template <typename T>
GameGlobal Plain(const char* name, T& global) {
  static_assert(std::is_trivially_copyable_v<T>, "a global of plain data");
  auto start = std::make_shared<std::array<std::byte, sizeof(T)>>();
  std::memcpy(start->data(), &global, sizeof(T));
  return {name,
          [start, &global] { return std::memcmp(&global, start->data(), sizeof(T)) == 0; },
          [start, &global] { std::memcpy(&global, start->data(), sizeof(T)); }};
}
#define PLAIN(global) Plain(#global, global)

bool OptionsAtStart() {
  static const GameOptions fresh;
  // One name per field: a field added to GameOptions stops this from compiling until it is
  // compared here too.
  const auto& [lowCpu, frameStats, scale, integerScale, recordFile, playDemoFile,
               displayMode] = gameOptions;
  return std::tie(lowCpu, frameStats, scale, integerScale, recordFile, playDemoFile,
                  displayMode) ==
         std::tie(fresh.lowCpu, fresh.frameStats, fresh.scale, fresh.integerScale,
                  fresh.recordFile, fresh.playDemoFile, fresh.displayMode);
}

bool NoPlatformInstalled() {
  static const platform::Platform none{};
  return std::memcmp(&platform::Installed(), &none, sizeof none) == 0;
}

std::vector<GameGlobal> BuildRegistry() {
  std::vector<GameGlobal> globals = {
      // The shell.
      PLAIN(mainWindow),
      PLAIN(appActive),
      PLAIN(DisplayMode),
      PLAIN(lastTime),
      PLAIN(stepAccumulator),
      {"gameOptions", OptionsAtStart, [] { gameOptions = {}; }},
      {"the demo recorder and player (app/demo.cpp)", DemoStateAtStart, ResetDemoState},
      {"the frame statistics and their clocks (app/frame_stats.cpp)", FrameStatsAtStart,
       ResetFrameStats},
      // Graphics.
      PLAIN(direct3D),
      PLAIN(renderDevice),
      PLAIN(frameSprite),
      PLAIN(desktopMode),
      PLAIN(presentParameters),
      PLAIN(textureSlots),
      PLAIN(fonts),
      PLAIN(renderParams),
      // Input.
      PLAIN(InputState),
      PLAIN(directInput),
      PLAIN(keyboardDevice),
      PLAIN(keyStateHook),
      // Sound.
      PLAIN(soundDevice),
      PLAIN(soundSlots),
      PLAIN(musicPerformance),
      PLAIN(musicLoader),
      PLAIN(playSoundListener),
      // The pool, and the notes of the behaviour pass (its bit sets of free slots and sides,
      // and the depth sort's lists, are scratch that every pass fills before reading).
      PLAIN(ObjectPool),
      PLAIN(passIndexEnabled),
      PLAIN(pass_index_detail::noting),
      PLAIN(pass_index_detail::noted),
      PLAIN(pass_index_detail::passSlot),
      // The scenes.
      PLAIN(currentScene),
      PLAIN(fadeLevel),
      PLAIN(titleState),
      PLAIN(titleCounter),
      PLAIN(playState),
      PLAIN(playFrame),
      PLAIN(scoreText),
      PLAIN(backdropCycle),
      // What the game draws its random numbers from, and the platform it calls.
      // (The generator starts as seed 1 leaves it, so that seed puts it back.)
      {"the random numbers (rng::srand)",
       [start = rng::CurrentState()] { return rng::CurrentState() == start; },
       [] { rng::srand(1); }},
      {"the installed platform (platform::Install)", NoPlatformInstalled, platform::Uninstall},
  };
  return globals;
}

const std::vector<GameGlobal>& Registry() {
  static const std::vector<GameGlobal> registry = BuildRegistry();
  return registry;
}

// After each test: the globals it left changed fail it, and are put back.
class GlobalsCheck : public ::testing::EmptyTestEventListener {
  void OnTestProgramStart(const ::testing::UnitTest&) override { Registry(); }

  void OnTestEnd(const ::testing::TestInfo&) override {
    const std::vector<std::string> changed = testsupport::ChangedGameGlobals();
    ResetGameGlobals();
    if (changed.empty()) return;
    std::string names;
    for (const std::string& name : changed) names += (names.empty() ? "" : ", ") + name;
    ADD_FAILURE() << "the test left globals of the game changed: " << names
                  << ". Reset them in its TearDown with ResetGameGlobals() "
                     "(tests/support/game_globals.h).";
  }
};

// Appended after the result printer, so that the printer hears of the end of a test after
// this check has had its say.
const bool globalsCheckInstalled = [] {
  Registry();
  ::testing::UnitTest::GetInstance()->listeners().Append(new GlobalsCheck);
  return true;
}();

}  // namespace

void ResetGameGlobals() {
  for (const GameGlobal& global : Registry()) global.reset();
}

namespace testsupport {

std::vector<std::string> ChangedGameGlobals() {
  std::vector<std::string> changed;
  for (const GameGlobal& global : Registry())
    if (!global.atStart()) changed.push_back(global.name);
  return changed;
}

std::vector<std::string> GameGlobalNames() {
  std::vector<std::string> names;
  for (const GameGlobal& global : Registry()) names.push_back(global.name);
  return names;
}

}  // namespace testsupport
