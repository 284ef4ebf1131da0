// SPDX-License-Identifier: MIT
// Demos. --record FILE writes the game into FILE as it goes: its seed, every change of the
// held keys, where it paused, and how many steps it ran. --play-demo FILE plays such a file
// back in the real game: the seed and each step's keys come from the file, and the game
// ends after its last step. The file is an input script (input/input_script.h), so the
// replay tool reproduces a recorded game too. Without either option nothing here runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/options.h"

// Before the game starts: creates the recording, or reads the demo to play. False, with a
// one-line reason (naming the file, and the line of a demo that is not an input script) in
// error, when the game must not start.
bool StartDemo(const GameOptions& options, std::string& error);

// The value handed to srand: the one drawn from the clock, or a played demo's. A recording
// writes it down.
uint32_t DemoSeed(uint32_t drawn);

// The frame loop tells of every step run. A recording writes its check line every
// CheckInterval steps (input/input_script.h); a played demo compares it. False when a played
// demo has run its last step (the quit message has been posted with status 0) or has gone
// out of step (said on one line, the quit message posted with OutOfStepStatus of
// app/state_hash.h): no further step may run.
bool DemoStepRan();
// The frame loop takes no steps while the application is inactive: a recording notes the
// pause, once.
void DemoPaused();

// While a game records, each line goes straight into the file. A write that fails (a full
// disk) or a recording that reaches the size the reader takes stops the recording at once,
// with one line on standard error; the game plays on.
//
// After the frame loop: a recording gets its last line (the last step that ran, with the
// keys held then) and is closed. False when the recording is not complete (the game then
// ends with status 1): stopped while playing (said then, error empty), or, with a one-line
// reason in error, when its file could not be closed or is gone (its folder was removed).
// Does nothing when no demo runs.
bool FinishDemo(std::string& error);

// For tests: the size a recording may reach (the reader's limit, MaxScriptBytes of
// input/input_script.h, until set); more than a line of keys (MaxKeyLine).
void SetRecordingLimit(size_t bytes);

// For tests: everything back to program start (a recording left open is closed, a played
// demo forgotten), and whether that is where it all is now.
void ResetDemoState();
bool DemoStateAtStart();
