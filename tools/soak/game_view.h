// SPDX-License-Identifier: MIT
// A view of the running game's step, taken from its globals, for the invariant checker.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/soak/invariants.h"

namespace soak {

// Fills step from the game's globals after step `number` has run; its sounds are those
// replay::RecordSound noted (tools/replay/headless_game.h).
void ViewGame(int64_t number, StepView& step);

}  // namespace soak
