// SPDX-License-Identifier: MIT
// Reads lines of the replay tool's trace (JSON Lines) back into step views.
#pragma once

#include <string>
#include <string_view>

#include "tools/soak/invariants.h"

namespace soak {

enum class TraceLine { Loaded, Step, Bad };

// Loaded for the start-up line, Step (filling `step`) for a step line, Bad (with the reason
// in `error`) for anything else: not JSON, or a key missing or of the wrong type.
TraceLine ReadTraceLine(std::string_view line, StepView& step, std::string& error);

}  // namespace soak
