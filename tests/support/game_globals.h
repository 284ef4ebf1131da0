// SPDX-License-Identifier: MIT
// The game's globals between tests. ResetGameGlobals puts every one of them back to its
// program-start value, the way a fresh process would have them: the shell's, the pool and
// the play-wide values, the behaviour pass's notes, the scenes, InputState, the render
// parameters, the texture, sound and font slots, the hooks of the input poll and of
// PlaySound, the demo recorder and player, the frame statistics, the options, the game's
// random numbers (rng) and the installed platform. The objects the pointers pointed at
// belonged to the previous test's platform, so the pointers are simply dropped.
//
// Every test program links tests/support/game_globals.cpp, which after each test checks
// that every global is back at that value and fails the test, naming the globals it left
// changed (and then resets them, so that the next test starts clean). So a test that
// changes globals resets them in its TearDown with ResetGameGlobals().
#pragma once

#include <string>
#include <vector>

// The globals the tests set directly.
#include "app/state/shell_state.h"
#include "app/options.h"
#include "audio/sound.h"
#include "gfx/quad_renderer.h"
#include "gfx/render_device.h"
#include "gfx/text.h"
#include "input/input.h"
#include "scenes/sequencer.h"

void ResetGameGlobals();

namespace testsupport {

// The names of the globals that are not at their program-start value now, in the order of
// GameGlobalNames.
std::vector<std::string> ChangedGameGlobals();

// The names of all the globals ResetGameGlobals resets and ChangedGameGlobals looks at.
std::vector<std::string> GameGlobalNames();

// For a test without a fixture: ResetGameGlobals when the test's body is left, however it
// is left (declared first in the body).
class ResetGameGlobalsAtEnd {
 public:
  ResetGameGlobalsAtEnd() = default;
  ResetGameGlobalsAtEnd(const ResetGameGlobalsAtEnd&) = delete;
  ResetGameGlobalsAtEnd& operator=(const ResetGameGlobalsAtEnd&) = delete;
  ~ResetGameGlobalsAtEnd() { ResetGameGlobals(); }
};

}  // namespace testsupport
