#include "platform/gamepad.h"

namespace platform {

namespace {
constexpr uint8_t Held = 0x80;
constexpr uint8_t KeyReturn = 0x1C, KeyX = 0x2D;
constexpr uint8_t KeyUp = 0xC8, KeyLeft = 0xCB, KeyRight = 0xCD, KeyDown = 0xD0;
}  // namespace

void AddPadKeys(const PadState& pad, uint8_t keys[256]) {
  const int32_t x = pad.leftX, y = pad.leftY;
  if (pad.dpadUp || y < -StickDeadZone) keys[KeyUp] |= Held;
  if (pad.dpadDown || y > StickDeadZone) keys[KeyDown] |= Held;
  if (pad.dpadLeft || x < -StickDeadZone) keys[KeyLeft] |= Held;
  if (pad.dpadRight || x > StickDeadZone) keys[KeyRight] |= Held;
  if (pad.south || pad.start) keys[KeyReturn] |= Held;
  if (pad.west) keys[KeyX] |= Held;
}

}  // namespace platform
