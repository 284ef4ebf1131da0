// SPDX-License-Identifier: MIT
// The check that runs after every test: each global of the game, changed, is named and put
// back; the game's own resets give the same values; and a test that leaves a global changed
// fails, in a child process of this program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/demo.h"
#include "app/frame_stats.h"
#include "game/object_pool.h"
#include "game/pass_index.h"
#include "game/random.h"
#include "platform/memory/memory_platform.h"
#include "scenes/backdrop.h"
#include "scenes/play.h"
#include "scenes/title.h"
#include "tests/support/game_globals.h"

namespace {

using testsupport::ChangedGameGlobals;

// Where the pointers of the changes point: somewhere, not null; nothing is ever reached
// through them.
template <typename T>
T* Somewhere() {
  // Each T gets a buffer of its own, aligned to 64 so that the cast address suits the type.
  alignas(64) static unsigned char storage[64];
  return reinterpret_cast<T*>(storage);
}

// These empty functions only supply non-null addresses for the two hooks.
void NoteKeys(uint8_t[256]) {}
void NoteSound(int32_t) {}

// Static, so its services outlive the change that installs them, including in the child process,
// where the platform stays installed until the check has run.
platform::memory::MemoryPlatform& SparePlatform() {
  static platform::memory::MemoryPlatform mem;
  return mem;
}

// One deliberate change to a global. The tests below run over the whole table: make must alter
// that global and no other, because the result is compared with a list holding just its name.
// Several entries may share a name to touch different fields.
struct Change {
  const char* global;          // as ChangedGameGlobals names it
  std::function<void()> make;  // a change a test might leave behind
  // When null, the test of the game's own resets skips the entry.
  void (*gameReset)();         // the game's own reset that undoes it, if any
};

// Built on the first call and shared afterwards. Order matters where names repeat: the child test
// takes the first entry that matches.
const std::vector<Change>& Changes() {
  static const std::vector<Change> changes = {
      {"mainWindow", [] { mainWindow = 7; }, ResetAppState},
      {"appActive", [] { appActive = true; }, ResetAppState},
      {"DisplayMode", [] { DisplayMode = 0; }, ResetAppState},
      {"lastTime", [] { lastTime = 1234; }, ResetAppState},
      {"stepAccumulator", [] { stepAccumulator = 3; }, ResetAppState},
      {"gameOptions", [] { gameOptions.scale = 2; }, nullptr},
      {"gameOptions", [] { gameOptions.playDemoFile = "game.txt"; }, nullptr},
      {"the demo recorder and player (app/demo.cpp)",
       [] {
         GameOptions options;
         // Recording to the null device leaves no file behind.
         options.recordFile = "/dev/null";
         std::string error;
         // A failed ASSERT_TRUE returns from this lambda alone; the calling test carries on.
         ASSERT_TRUE(StartDemo(options, error)) << error;
         ASSERT_TRUE(FinishDemo(error)) << error;  // the finished recording is still known
       },
       ResetDemoState},
      {"the frame statistics and their clocks (app/frame_stats.cpp)", FrameStatsStart,
       ResetFrameStats},
      {"the frame statistics and their clocks (app/frame_stats.cpp)",
       [] { SetFrameStatsClocks([] { return uint64_t{5}; }, nullptr); }, ResetFrameStats},
      {"direct3D", [] { direct3D = Somewhere<platform::gfx::Direct3D>(); }, nullptr},
      {"renderDevice", [] { renderDevice = Somewhere<platform::gfx::Device>(); }, nullptr},
      {"frameSprite", [] { frameSprite = Somewhere<platform::gfx::Sprite>(); }, nullptr},
      {"desktopMode", [] { desktopMode.width = 1920; }, nullptr},
      {"presentParameters", [] { presentParameters.backBufferWidth = 640; }, nullptr},
      {"textureSlots", [] { textureSlots[0].height = 256; }, nullptr},
      {"fonts", [] { fonts[2] = Somewhere<platform::gfx::Font>(); }, nullptr},
      {"renderParams", [] { renderParams.scaleX = 2.0f; }, ResetRenderParams},
      {"InputState", [] { InputState.pressed.buttonA = 1; }, nullptr},
      {"directInput", [] { directInput = Somewhere<platform::input::DirectInput>(); }, nullptr},
      {"keyboardDevice", [] { keyboardDevice = Somewhere<platform::input::KeyboardDevice>(); },
       nullptr},
      {"keyStateHook", [] { keyStateHook = NoteKeys; }, nullptr},
      {"soundDevice", [] { soundDevice = Somewhere<platform::sound::Device>(); }, nullptr},
      {"soundSlots", [] { soundSlots[15] = Somewhere<platform::sound::Buffer>(); }, nullptr},
      {"musicPerformance",
       [] { musicPerformance = Somewhere<platform::music::Performance>(); }, nullptr},
      {"musicLoader", [] { musicLoader = Somewhere<platform::music::Loader>(); }, nullptr},
      {"playSoundListener", [] { playSoundListener = NoteSound; }, nullptr},
      {"ObjectPool", [] { ObjectPool.slots[1023].active = 1; }, nullptr},
      {"ObjectPool", [] { ObjectPool.surfaceTick = 4; }, nullptr},
      {"passIndexEnabled", [] { passIndexEnabled = false; }, nullptr},
      {"pass_index_detail::noting", [] { pass_index_detail::noting = true; }, nullptr},
      {"pass_index_detail::noted", [] { pass_index_detail::noted[5] = 1; }, nullptr},
      {"pass_index_detail::passSlot", [] { pass_index_detail::passSlot = 5; }, nullptr},
      {"currentScene", [] { currentScene = Play; }, ResetSceneState},
      {"fadeLevel", [] { fadeLevel = 128; }, ResetSceneState},
      {"titleState", [] { titleState = Prompt; }, ResetSceneState},
      {"titleCounter", [] { titleCounter = 255; }, ResetSceneState},
      {"playState", [] { playState = GameOver; }, ResetSceneState},
      {"playFrame", [] { playFrame = 600; }, ResetSceneState},
      {"scoreText", [] { scoreText[63] = 'x'; }, ResetSceneState},
      {"backdropCycle", [] { backdropCycle = 12; }, ResetSceneState},
      {"the random numbers (rng::srand)", [] { rng::rand(); }, nullptr},
      {"the random numbers (rng::srand)", [] { rng::srand(2); }, nullptr},
      {"the installed platform (platform::Install)",
       [] { platform::Install(SparePlatform().Services()); }, platform::Uninstall},
  };
  return changes;
}

class GlobalsCheck : public ::testing::Test {
 protected:
  // Runs even when a test stops early, so a change it had made does not reach the next test.
  void TearDown() override { ResetGameGlobals(); }
};

TEST_F(GlobalsCheck, NamesEachChangedGlobalAndResetPutsItBack) {
  // A global already changed at this point would turn up in every comparison below.
  ASSERT_TRUE(ChangedGameGlobals().empty());
  std::set<std::string> changed;
  for (const Change& change : Changes()) {
    SCOPED_TRACE(change.global);
    change.make();
    // Comparing the whole list, not searching it, also catches a change that is reported under a
    // second name.
    EXPECT_EQ(ChangedGameGlobals(), std::vector<std::string>{change.global});
    // Each entry has to start from clean values, or its list would also hold the names of earlier
    // ones.
    ResetGameGlobals();
    EXPECT_TRUE(ChangedGameGlobals().empty());
    changed.insert(change.global);
  }
  // Every global the check knows is among those changed here.
  const std::vector<std::string> names = testsupport::GameGlobalNames();
  // Equality works both ways: a global added to the check without an entry in the table fails, and
  // so does an entry whose name the check does not know. The sets absorb repeated names.
  EXPECT_EQ(changed, std::set<std::string>(names.begin(), names.end()));
}

TEST_F(GlobalsCheck, TheGamesOwnResetsGiveTheProgramStartValues) {
  for (const Change& change : Changes()) {
    if (change.gameReset == nullptr) continue;
    SCOPED_TRACE(change.global);
    change.make();
    change.gameReset();
    // The list must be completely empty, so a reset that restores its own global but disturbs
    // another fails too.
    EXPECT_TRUE(ChangedGameGlobals().empty());
    // Clears whatever gameReset missed, so one failing entry does not make the later ones fail as
    // well.
    ResetGameGlobals();
  }
}

// Makes the change of the global that NAKRULEN_LEAVE_CHANGED names (keyStateHook when it
// is not set), sees it named, and puts it back, unless that variable is set: then the
// change is left, for the test below, which runs this one alone in a child process.
TEST(GlobalsCheckChild, PassesWhenItPutsBackWhatItChanged) {
  // The variable is set only for the child, so in an ordinary run this test cleans up after itself
  // and passes.
  const char* leave = std::getenv("NAKRULEN_LEAVE_CHANGED");
  const std::string global = leave != nullptr ? leave : "keyStateHook";
  for (const Change& change : Changes()) {
    if (change.global != global) continue;
    change.make();
    EXPECT_EQ(ChangedGameGlobals(), std::vector<std::string>{global});
    if (leave == nullptr) ResetGameGlobals();
    // Stops at the first match, so one change is made even for a name listed twice.
    return;
  }
  // Reached only when no entry matched, so a misspelt name cannot pass unnoticed.
  FAIL() << "no change for " << global;
}

// A status of -1 means the child was not started or did not exit normally.
struct ChildRun {
  int status = -1;
  std::string output;
};

// Runs this same program again with only the test above, and collects its exit code and output.
// The filter also keeps the child from starting children of its own.
ChildRun RunChildLeaving(const std::string& global) {
  // The child copies the environment when popen starts it, so the variable has to be set before
  // that call and can be removed straight after, before this process runs other tests.
  setenv("NAKRULEN_LEAVE_CHANGED", global.c_str(), 1);
  ChildRun run;
  // The link is resolved here because /proc/self/exe inside popen's shell would name the shell.
  // The quotes allow spaces in the path, and 2>&1 brings error output into the same pipe.
  const std::string command =
      "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
      "' --gtest_filter=GlobalsCheckChild.PassesWhenItPutsBackWhatItChanged 2>&1";
  FILE* child = popen(command.c_str(), "r");
  unsetenv("NAKRULEN_LEAVE_CHANGED");
  if (child == nullptr) return run;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, child)) > 0) run.output.append(buffer, got);
  // The output has been read to its end by now, so the child cannot be stuck on a full pipe while
  // pclose waits for it.
  const int raw = pclose(child);
  // pclose gives a wait status, not an exit code. A child killed by a signal becomes -1, so a
  // crash is not mistaken for the expected 1.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

TEST(GlobalsCheckChild, ATestThatLeavesAGlobalChangedFailsNamingIt) {
  // The four differ in kind: a plain pointer, the large pool, state private to the demo code, and
  // the installed platform.
  for (const char* global : {"keyStateHook", "ObjectPool",
                             "the demo recorder and player (app/demo.cpp)",
                             "the installed platform (platform::Install)"}) {
    SCOPED_TRACE(global);
    const ChildRun run = RunChildLeaving(global);
    // GoogleTest exits with 1 for any failed test, so the code alone does not tell why; the two
    // searches below do.
    EXPECT_EQ(run.status, 1) << run.output;
    // Matching the full stop right after the name shows that no other global was listed after it.
    EXPECT_NE(run.output.find("the test left globals of the game changed: " +
                              std::string(global) + ". Reset them"),
              std::string::npos)
        << run.output;
    // Ties the failure to the test that left the change behind.
    EXPECT_NE(run.output.find("[  FAILED  ] GlobalsCheckChild.PassesWhenItPutsBackWhatItChanged"),
              std::string::npos)
        << run.output;
  }
}

}  // namespace
