// SPDX-License-Identifier: MIT
// The SDL keyboard: SDL's scancodes to the game's key codes, and the device's contract.
// Needs no display: the table is fixed and the keyboard state exists without a window.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/sdl/input/keyboard.h"
#include "platform/sdl/sdl_platform.h"

namespace input = platform::input;

TEST(SdlKeyTable, KeysByTheNamesSdlGivesThem) {
  struct Case {
    const char* sdlName;
    uint8_t code;
  };
  const Case cases[] = {
      // The game's controls, and the keys the window handles.
      {"Up", 0xC8}, {"Down", 0xD0}, {"Left", 0xCB}, {"Right", 0xCD},
      {"Return", 0x1C}, {"Z", 0x2C}, {"Space", 0x39}, {"X", 0x2D}, {"C", 0x2E}, {"V", 0x2F},
      {"Escape", 0x01}, {"F", 0x21},
      // The numeric keypad stays apart from the cursor block.
      {"Keypad 8", 0x48}, {"Keypad 2", 0x50}, {"Keypad 4", 0x4B}, {"Keypad 6", 0x4D},
      {"Keypad 7", 0x47}, {"Keypad 9", 0x49}, {"Keypad 1", 0x4F}, {"Keypad 3", 0x51},
      {"Keypad 0", 0x52}, {"Keypad 5", 0x4C}, {"Keypad Enter", 0x9C}, {"Keypad /", 0xB5},
      {"Keypad *", 0x37}, {"Keypad -", 0x4A}, {"Keypad +", 0x4E}, {"Keypad .", 0x53},
      {"Home", 0xC7}, {"End", 0xCF}, {"PageUp", 0xC9}, {"PageDown", 0xD1},
      {"Insert", 0xD2}, {"Delete", 0xD3},
      // Letters, digits, function keys, modifiers, punctuation.
      {"A", 0x1E}, {"Q", 0x10}, {"M", 0x32}, {"1", 0x02}, {"0", 0x0B},
      {"F1", 0x3B}, {"F10", 0x44}, {"F11", 0x57}, {"F12", 0x58}, {"F15", 0x66},
      {"Left Shift", 0x2A}, {"Right Shift", 0x36}, {"Left Ctrl", 0x1D}, {"Right Ctrl", 0x9D},
      {"Left Alt", 0x38}, {"Right Alt", 0xB8}, {"Left GUI", 0xDB}, {"CapsLock", 0x3A},
      {"Tab", 0x0F}, {"Backspace", 0x0E}, {"-", 0x0C}, {"=", 0x0D}, {"[", 0x1A},
      {"]", 0x1B}, {";", 0x27}, {"'", 0x28}, {"`", 0x29}, {"\\", 0x2B}, {",", 0x33},
      {".", 0x34}, {"/", 0x35}, {"Numlock", 0x45}, {"ScrollLock", 0x46},
      {"PrintScreen", 0xB7}, {"Pause", 0xC5},
      // Keys the game has no code for.
      {"F16", 0}, {"Keypad A", 0}, {"no such key", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::sdl::KeyCodeForScancodeName(c.sdlName), c.code) << c.sdlName;
  }
}

TEST(SdlKeyTable, EveryCodeBelongsToOneKeyExceptKnownTwins) {
  // Keys that SDL tells apart and the game's codes do not: the ISO key beside Return and
  // backslash, the two mute keys, print screen and system request.
  const std::set<uint8_t> twins = {0x2B, 0xA0, 0xB7};
  std::map<uint8_t, int> owners;
  EXPECT_EQ(platform::sdl::KeyCodeForScancode(-1), 0);
  EXPECT_EQ(platform::sdl::KeyCodeForScancode(platform::sdl::ScancodeCount()), 0);
  for (int scancode = 0; scancode < platform::sdl::ScancodeCount(); ++scancode) {
    const uint8_t code = platform::sdl::KeyCodeForScancode(scancode);
    if (code != 0) ++owners[code];
  }
  EXPECT_GT(owners.size(), 120u);
  for (const auto& [code, count] : owners) {
    EXPECT_EQ(count, twins.count(code) ? 2 : 1) << "code 0x" << std::hex << int(code);
  }
}

TEST(SdlKeyboardDevice, AcquireStateAndRelease) {
  input::DirectInput* directInput = nullptr;
  ASSERT_EQ(platform::sdl::CreateDirectInput(&directInput), platform::Ok);
  input::KeyboardDevice* keyboard = nullptr;
  ASSERT_EQ(directInput->CreateDevice(input::DeviceKind::SystemKeyboard, &keyboard),
            platform::Ok);
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->SetDataFormat(input::DataFormat::Keyboard), platform::Ok);
  EXPECT_EQ(keyboard->SetCooperativeLevel(0, input::NonExclusive | input::Background),
            platform::Ok);

  uint8_t keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(256, keys), input::NotAcquired);
  EXPECT_EQ(keyboard->Acquire(), platform::Ok);
  EXPECT_EQ(keyboard->Acquire(), platform::NoEffect);
  EXPECT_LT(keyboard->GetDeviceState(255, keys), 0);
  EXPECT_LT(keyboard->GetDeviceState(256, nullptr), 0);
  std::fill(std::begin(keys), std::end(keys), 0x55);
  ASSERT_EQ(keyboard->GetDeviceState(256, keys), platform::Ok);
  for (int code = 0; code < 256; ++code) EXPECT_EQ(keys[code], 0) << code;  // nothing held
  EXPECT_EQ(keyboard->Unacquire(), platform::Ok);
  EXPECT_EQ(keyboard->GetDeviceState(256, keys), input::NotAcquired);
  EXPECT_EQ(keyboard->Acquire(), platform::Ok);
  keyboard->Release();
  directInput->Release();
}
