// A view of the running game's step, taken from its globals, for the invariant checker.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/soak/invariants.h"

namespace soak {

// The slot argument of every PlaySound call of the step, in call order (as the trace has
// it): install RecordSound as the PlaySound listener and clear this before each step.
extern std::vector<int> stepSounds;
void RecordSound(int32_t slot);

// Fills step from the game's globals after step `number` has run.
void ViewGame(int64_t number, StepView& step);

}  // namespace soak
