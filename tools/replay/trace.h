// SPDX-License-Identifier: MIT
// The replay trace: JSON Lines, one line for start-up and one per step.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/memory/graphics/draw_record.h"

namespace replay {

// Appends the start-up line: which texture, sound and font slots were filled.
void AppendLoadedLine(std::string& out);

// Appends the line of one step, read from the game's globals after its RunStep. sounds are
// the slots played in the step, draws the device's records of the step (written only
// when withDraws).
void AppendStepLine(std::string& out, int64_t step, std::span<const int> sounds,
                    bool withDraws, std::span<const platform::memory::DrawRecord> draws);

// JSON helpers (exposed for the tests of the tool).
void AppendFloat(std::string& out, float value);
void AppendJsonString(std::string& out, const std::string& utf8);

}  // namespace replay
