// SPDX-License-Identifier: MIT
// The browser runs its event handlers and shows a new picture only while the game's code is
// not running: the game gives it the thread by sleeping (Asyncify's sleep).
#pragma once

#include <cstdint>

namespace platform::sdl::target {

// Sleeps ms milliseconds, the browser running meanwhile.
void SleepForBrowser(uint32_t ms);
// Gives the browser its turn where the game has not slept for a while (a game behind its
// steps takes them back to back, without its waits between them); does nothing otherwise.
void GiveBrowserItsTurnIfDue();

}  // namespace platform::sdl::target
