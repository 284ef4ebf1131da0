// SPDX-License-Identifier: MIT
// The shell's globals: the main window, whether the application is active, the display
// mode and the frame clock. The shell (app/) sets them; the graphics, input and sound
// modules read them, and include this header rather than the shell's own.
#pragma once

#include <cstdint>

#include "platform/types.h"

extern platform::WindowHandle mainWindow;
extern bool appActive;
extern int32_t DisplayMode;
extern uint32_t lastTime;
extern int32_t stepAccumulator;

// Puts every global of the shell back to its program-start value (tests, the replay tool).
void ResetAppState();
