// SPDX-License-Identifier: MIT
// The controls, read from the keyboard device once per step into InputState.
#include "input/input.h"

#include "app/state/shell_state.h"

InputStateRecord InputState = {};
platform::input::DirectInput* directInput = nullptr;
platform::input::KeyboardDevice* keyboardDevice = nullptr;
KeyStateHook keyStateHook = nullptr;

namespace {

constexpr uint32_t KeyStateBytes = 256;

// Directions follow the numeric keypad, so 5 is the centre. The cursor fields are left as they
// were.
void MakeNeutral(InputSnapshot& snapshot) {
  snapshot.direction = 5;
  snapshot.buttonA = 0;
  snapshot.buttonB = 0;
  snapshot.buttonC = 0;
  snapshot.buttonD = 0;
}

// Client-area coordinate, 0..limit inclusive (the difference is taken wide so that no
// pair of screen coordinates can overflow).
int32_t ClampCursor(int64_t value, int32_t limit) {
  if (value < 0) return 0;
  if (value > limit) return limit;
  return static_cast<int32_t>(value);
}

// The top bit of a key's byte means held; the other seven are ignored.
bool Held(const uint8_t* keys, uint8_t code) { return (keys[code] & 0x80) != 0; }

}  // namespace

bool InitInput() {
  using namespace platform::input;
  // Each call needs what the one before it made, so the first negative result ends the setup.
  // Whatever exists by then stays in the globals for ReleaseInput.
  if (platform::Input().DirectInputCreate(Version, &directInput) < 0) return false;
  if (directInput->CreateDevice(DeviceKind::SystemKeyboard, &keyboardDevice) < 0) return false;
  if (keyboardDevice->SetDataFormat(DataFormat::Keyboard) < 0) return false;
  if (keyboardDevice->SetCooperativeLevel(mainWindow, NonExclusive | Background) < 0) {
    return false;
  }
  keyboardDevice->Acquire();  // every poll acquires again
  return true;
}

void PollInput(int32_t clientLeft, int32_t clientTop) {
  // The copy has to come before the reset: otherwise previous would be neutral, and a held key
  // would count as newly pressed on every step.
  InputState.previous = InputState.current;
  MakeNeutral(InputState.pressed);
  MakeNeutral(InputState.current);

  InputSnapshot& current = InputState.current;
  // A keyboard that cannot be acquired counts as all released: its keys stay all zero,
  // which decodes to the neutral snapshot.
  uint8_t keys[KeyStateBytes] = {};
  const platform::Result acquired = keyboardDevice->Acquire();
  if (acquired == platform::Ok || acquired == platform::NoEffect) {
    if (keyboardDevice->GetDeviceState(KeyStateBytes, keys) < 0) {
      for (uint8_t& k : keys) k = 0;  // a failed read counts as every key released
    }
  }
  // The hook runs even after a failed read, so a hook that fills in keys works without a keyboard.
  if (keyStateHook != nullptr) keyStateHook(keys);
  // Later tests override earlier ones: Down beats Up and Right beats Left. Up and Left together
  // first give 8, then 4, and end as 7.
  if (Held(keys, key::Up)) current.direction = 8;
  if (Held(keys, key::Down)) current.direction = 2;
  if (Held(keys, key::Left)) {
    current.direction = 4;
    if (Held(keys, key::Up)) current.direction = 7;
    if (Held(keys, key::Down)) current.direction = 1;
  }
  if (Held(keys, key::Right)) {
    current.direction = 6;
    if (Held(keys, key::Up)) current.direction = 9;
    if (Held(keys, key::Down)) current.direction = 3;
  }
  if (Held(keys, key::Return) || Held(keys, key::Z) || Held(keys, key::Space)) {
    current.buttonA = 1;
  }
  if (Held(keys, key::X)) current.buttonB = 1;
  if (Held(keys, key::C)) current.buttonC = 1;
  if (Held(keys, key::V)) current.buttonD = 1;

  const platform::Point cursor = platform::Cursor().GetCursorPos();
  // A cursor at x 100 with the client area starting at 300 gives -200, which becomes 0.
  current.cursorX = ClampCursor(int64_t{cursor.x} - clientLeft, 640);
  current.cursorY = ClampCursor(int64_t{cursor.y} - clientTop, 480);

  const InputSnapshot& previous = InputState.previous;
  InputSnapshot& pressed = InputState.pressed;
  // A direction counts as pressed on leaving neutral, so sliding from 6 to 9 reports nothing new.
  if (previous.direction == 5 && current.direction != 5) pressed.direction = current.direction;
  if (previous.buttonA == 0 && current.buttonA == 1) pressed.buttonA = 1;
  if (previous.buttonB == 0 && current.buttonB == 1) pressed.buttonB = 1;
  if (previous.buttonC == 0 && current.buttonC == 1) pressed.buttonC = 1;
  if (previous.buttonD == 0 && current.buttonD == 1) pressed.buttonD = 1;
}

void ReleaseInput() {
  // The device is null here if InitInput failed before creating it. It is given up before its
  // release, and released before the interface that created it.
  if (keyboardDevice != nullptr) keyboardDevice->Unacquire();
  platform::ReleaseAndClear(keyboardDevice);
  platform::ReleaseAndClear(directInput);
}
