// SPDX-License-Identifier: MIT
// The services the game uses from the operating system and the multimedia layers, as small
// interfaces of our own, one header each:
//
//   window.h    window classes, windows, messages and the wait for them
//   dialog.h    the modal dialog and message boxes
//   clock.h     the millisecond clock, sleeping, the calendar time
//   cursor.h    the mouse cursor
//   com.h       COM and the music objects
//   graphics.h  the 3D device, textures, the sprite, fonts
//   input.h     the keyboard device
//   sound.h     the sound device and its buffers
//
// The game code includes only those headers (never SDL). An implementation (platform/sdl
// for the real game, platform/memory for tests and the replay tool) installs one object of
// each service once at start with platform::Install, and the game reaches each through its
// accessor: platform::Windows(), platform::Graphics() and so on. A tool or a test may
// install a set that mixes implementations: the replay tool's screenshots replace the
// graphics alone.
#pragma once

#include "platform/clock.h"
#include "platform/com.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// The services an implementation installs; every one is set.
struct Platform {
  WindowService* windows = nullptr;
  DialogService* dialogs = nullptr;
  ClockService* clock = nullptr;
  CursorService* cursor = nullptr;
  ComService* com = nullptr;
  GraphicsService* graphics = nullptr;
  InputService* input = nullptr;
  SoundService* sound = nullptr;
};

// The services in use. Install before WinMain runs; tests install a fresh set per test.
// Reaching a service while none is installed ends the program with a message.
void Install(const Platform& services);
void Uninstall();
// What is installed now (all null when nothing is).
const Platform& Installed();

}  // namespace platform
