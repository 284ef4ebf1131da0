// SPDX-License-Identifier: MIT
// Keyboard and cursor, polled once per step into InputState.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"
#include "platform/platform.h"

struct InputSnapshot {
  int8_t direction;
  uint8_t buttonA;
  uint8_t buttonB;
  uint8_t buttonC;
  uint8_t buttonD;
  int32_t cursorX;
  int32_t cursorY;
};

struct InputStateRecord {
  InputSnapshot previous;
  InputSnapshot current;
  InputSnapshot pressed;
};

extern InputStateRecord InputState;
extern platform::input::DirectInput* directInput;
extern platform::input::KeyboardDevice* keyboardDevice;

// The key codes the key map reads (key::Up, key::Return, ...).
namespace key = platform::key;

// Sees the 256 key states of every poll before they are decoded, and may change them (a
// recording notes them, a played demo puts its own in); none by default.
using KeyStateHook = void (*)(uint8_t keys[256]);
extern KeyStateHook keyStateHook;

bool InitInput();
void PollInput(int32_t clientLeft, int32_t clientTop);
void ReleaseInput();
