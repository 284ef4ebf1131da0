// SPDX-License-Identifier: MIT
// Running out of memory ends the game with a message, not an abort: a std::bad_alloc thrown at
// start-up or in a frame would otherwise end it in std::terminate, without a word.
#pragma once

// The message box's text; its caption is the default one.
inline constexpr char kOutOfMemoryText[] = "out of memory; the game ends";

// Runs the game's entry (WinMain) and returns its result. When memory runs out anywhere in
// it, the game shows kOutOfMemoryText in a message box (on the real platform its line goes to
// standard error as well, and the box shows where there is a display) and returns 1, leaving
// what it had made as an ending start-up does. A reserve of memory, set aside before the game
// starts and given back first, lets the box be shown however the memory ran out.
int RunWinMain();
