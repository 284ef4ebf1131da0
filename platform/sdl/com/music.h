// SPDX-License-Identifier: MIT
// The music objects: a performance and a loader that set up, stop and go away, and never
// play anything (the game gives them nothing to play).
#pragma once

#include "platform/com.h"

namespace platform::sdl {

music::Performance* CreateMusicPerformance();
music::Loader* CreateMusicLoader();

}  // namespace platform::sdl
