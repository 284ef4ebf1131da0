// SPDX-License-Identifier: MIT
// The game run without a window, as the replay and soak tools run it: its own start-up and
// steps on the memory platform, with the sounds of each step noted as the trace lists them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "input/input_script.h"

namespace replay {

// The slot argument of every PlaySound call of the last step, in call order.
extern std::vector<int> stepSounds;
// The PlaySound listener that fills stepSounds.
void RecordSound(int32_t slot);

// The game's start-up with `installed` as the platform (the memory platform's services, or
// that set with one of them replaced, as the screenshots replace the graphics): START in
// window mode, the application active from the first step, the mouse at the client area's
// top-left corner, PlaySound calls noted. The memory platform logs no call; it keeps each
// frame's draws only when keepDraws is set. False, with nothing installed, when the
// start-up ended early.
bool StartHeadlessGame(platform::memory::MemoryPlatform& memory,
                       const platform::Platform& installed, uint32_t seed, bool keepDraws);

// One step with these keys held.
void RunHeadlessStep(platform::memory::MemoryPlatform& memory,
                     const inputscript::KeyState& keys);

}  // namespace replay
