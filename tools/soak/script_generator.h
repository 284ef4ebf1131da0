// SPDX-License-Identifier: MIT
// Random input scripts for long soaks, in the replay tool's script format ("STEP KEY ...").
// The same seed and length always give the same script, so any soak can be replayed.
#pragma once

#include <cstdint>
#include <string>

namespace soak {

struct ScriptSummary {
  int64_t changes = 0;          // lines of the script
  int64_t quietStretches = 0;   // stretches without fire or dash, for games that fill the pool
  int64_t quietSteps = 0;       // steps inside them
};

// A script for steps 1..steps. It starts a game on the first prompt, then alternates:
// - fights: a key change every 4 to 40 steps, arrows in random combinations (opposite ones
//   too), the fire keys Z, Return and Space, X, now and then C or V, and releases;
// - quiet stretches of 20,000 to 30,000 steps: after a few presses that start a game from
//   wherever the previous stretch left off, only arrows, mostly with Up held (near the
//   surface, where the hull repairs). Nothing is fired and nothing killed, so the schedule
//   fills the pool; a game that ends waits on its game-over screen while the schedule goes
//   on filling it. One begins within the first 10,000 steps and then at least every
//   50,000 steps;
// - idle stretches with no key held at all.
std::string GenerateScript(uint32_t seed, int64_t steps, ScriptSummary* summary = nullptr);

}  // namespace soak
