// SPDX-License-Identifier: MIT
// The game's command line. Without options the game is exactly the original; each option
// adds one thing the original did not have.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/cli/command_line.h"

struct GameOptions {
  bool lowCpu = false;      // the frame loop waits for the next step or message
  bool frameStats = false;  // one line of frame statistics on standard error at exit
  int32_t scale = 1;        // the window's client area is scale x 640 by scale x 480
  bool integerScale = false;  // full screen: whole-number enlargement only
  std::string recordFile;     // record the game's seed and keys into this file
  std::string playDemoFile;   // play a recorded game from this file
  // --window (1) or --fullscreen (0): the screen mode, as if chosen in the dialog and START
  // pressed; the dialog is then not shown. Without either it asks.
  std::optional<int32_t> displayMode;
};

// The options the running game was started with (set once by main, before WinMain).
extern GameOptions gameOptions;

// Run: start the game; Exit: --help or --version, print and exit 0; Error: one line on
// standard error, exit 2 (cli::Emit does both).
using CommandLineOutcome = cli::Outcome;
using CommandLineResult = cli::Result;

// Parses argv[1..argc-1] into options (left alone unless the game is to run); argv[0] names
// the program in messages.
CommandLineResult ParseCommandLine(int argc, const char* const* argv, GameOptions& options);

// The largest window scale; the smallest is 1.
constexpr int32_t MaxWindowScale = 4;
