// SPDX-License-Identifier: MIT
// The desktop's dialogs: each in a window of its own, message boxes among them.
#include "platform/sdl/target.h"

namespace platform::sdl::target {

void DialogOpening() {}
void DialogClosed() {}

bool DrawsOwnMessageBoxes() { return true; }

}  // namespace platform::sdl::target
