/*
 * ORs each pad input into the caller's key array and clears nothing, so keyboard keys and several
 * pads accumulate.
 */
#include "platform/gamepad.h"

#include "platform/key_codes.h"

namespace platform {

namespace {
constexpr uint8_t Held = 0x80;
}  // namespace

void AddPadKeys(const PadState& pad, uint8_t keys[256]) {
  const int32_t x = pad.leftX, y = pad.leftY;
  // The comparison is strict: a stick at exactly 9830 presses nothing.
  if (pad.dpadUp || y < -StickDeadZone) keys[key::Up] |= Held;
  if (pad.dpadDown || y > StickDeadZone) keys[key::Down] |= Held;
  if (pad.dpadLeft || x < -StickDeadZone) keys[key::Left] |= Held;
  if (pad.dpadRight || x > StickDeadZone) keys[key::Right] |= Held;
  if (pad.south || pad.start) keys[key::Return] |= Held;
  if (pad.west) keys[key::X] |= Held;
}

}  // namespace platform
