// SPDX-License-Identifier: MIT
// Gamepads as a second keyboard: the d-pad and the left stick act as the arrow keys, the
// south button (A on most pads) and Start as Return, the west button as X. A pad's state
// is merged into the 256-byte key state the keyboard device hands out, so the game reads
// a pad exactly as it reads the keys.
#pragma once

#include <cstdint>

namespace platform {

// What one pad holds: its buttons, and the left stick in the usual range -32768..32767
// (x grows to the right, y downwards).
struct PadState {
  bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
  bool south = false;  // A on most pads
  bool west = false;   // X on most pads
  bool start = false;
  int16_t leftX = 0, leftY = 0;
};

// How far the stick must be pushed along an axis before it counts: 30 % of the travel.
// The axes are judged one by one, so pushing both past it gives a diagonal.
constexpr int32_t StickDeadZone = 9830;

// Sets bit 7 of the key codes the pad holds (key::Up, Down, Left, Right, Return, X); the
// other bytes are left as they are.
void AddPadKeys(const PadState& pad, uint8_t keys[256]);

}  // namespace platform
