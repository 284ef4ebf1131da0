// SPDX-License-Identifier: MIT
// The DirectInput-style object and its keyboard device, reading SDL's keyboard state and
// the gamepads. The window pump brings both up to date every pass; a poll only reads them.
#include "platform/sdl/input/keyboard.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <utility>

#include "platform/key_codes.h"
#include "platform/sdl/input/gamepad.h"
#include "platform/sdl/input/sdl_input.h"

namespace platform::sdl {

namespace {

// Source of KeyTable, one pair per SDL key. Row order does not matter as long as no scancode is
// listed twice; if one were, the later row would win. Two scancodes may share a key code, as
// SDL_SCANCODE_MUTE and SDL_SCANCODE_AUDIOMUTE do, and then either key sets it. A scancode without
// a row has no key code and is ignored by the keyboard device.
constexpr std::pair<SDL_Scancode, uint8_t> ScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, key::Escape},
    {SDL_SCANCODE_1, key::Digit1}, {SDL_SCANCODE_2, key::Digit2}, {SDL_SCANCODE_3, key::Digit3},
    {SDL_SCANCODE_4, key::Digit4}, {SDL_SCANCODE_5, key::Digit5}, {SDL_SCANCODE_6, key::Digit6},
    {SDL_SCANCODE_7, key::Digit7}, {SDL_SCANCODE_8, key::Digit8}, {SDL_SCANCODE_9, key::Digit9},
    {SDL_SCANCODE_0, key::Digit0},
    {SDL_SCANCODE_MINUS, key::Minus}, {SDL_SCANCODE_EQUALS, key::Equals},
    {SDL_SCANCODE_BACKSPACE, key::Backspace}, {SDL_SCANCODE_TAB, key::Tab},
    {SDL_SCANCODE_Q, key::Q}, {SDL_SCANCODE_W, key::W}, {SDL_SCANCODE_E, key::E},
    {SDL_SCANCODE_R, key::R}, {SDL_SCANCODE_T, key::T}, {SDL_SCANCODE_Y, key::Y},
    {SDL_SCANCODE_U, key::U}, {SDL_SCANCODE_I, key::I}, {SDL_SCANCODE_O, key::O},
    {SDL_SCANCODE_P, key::P},
    {SDL_SCANCODE_LEFTBRACKET, key::LeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, key::RightBracket},
    {SDL_SCANCODE_RETURN, key::Return}, {SDL_SCANCODE_LCTRL, key::LeftCtrl},
    {SDL_SCANCODE_A, key::A}, {SDL_SCANCODE_S, key::S}, {SDL_SCANCODE_D, key::D},
    {SDL_SCANCODE_F, key::F}, {SDL_SCANCODE_G, key::G}, {SDL_SCANCODE_H, key::H},
    {SDL_SCANCODE_J, key::J}, {SDL_SCANCODE_K, key::K}, {SDL_SCANCODE_L, key::L},
    {SDL_SCANCODE_SEMICOLON, key::Semicolon}, {SDL_SCANCODE_APOSTROPHE, key::Apostrophe},
    {SDL_SCANCODE_GRAVE, key::Grave}, {SDL_SCANCODE_LSHIFT, key::LeftShift},
    {SDL_SCANCODE_BACKSLASH, key::Backslash}, {SDL_SCANCODE_NONUSHASH, key::Backslash},
    {SDL_SCANCODE_Z, key::Z}, {SDL_SCANCODE_X, key::X}, {SDL_SCANCODE_C, key::C},
    {SDL_SCANCODE_V, key::V}, {SDL_SCANCODE_B, key::B}, {SDL_SCANCODE_N, key::N},
    {SDL_SCANCODE_M, key::M},
    {SDL_SCANCODE_COMMA, key::Comma}, {SDL_SCANCODE_PERIOD, key::Period},
    {SDL_SCANCODE_SLASH, key::Slash},
    {SDL_SCANCODE_RSHIFT, key::RightShift}, {SDL_SCANCODE_KP_MULTIPLY, key::KeypadMultiply},
    {SDL_SCANCODE_LALT, key::LeftAlt}, {SDL_SCANCODE_SPACE, key::Space},
    {SDL_SCANCODE_CAPSLOCK, key::CapsLock},
    {SDL_SCANCODE_F1, key::F1}, {SDL_SCANCODE_F2, key::F2}, {SDL_SCANCODE_F3, key::F3},
    {SDL_SCANCODE_F4, key::F4}, {SDL_SCANCODE_F5, key::F5}, {SDL_SCANCODE_F6, key::F6},
    {SDL_SCANCODE_F7, key::F7}, {SDL_SCANCODE_F8, key::F8}, {SDL_SCANCODE_F9, key::F9},
    {SDL_SCANCODE_F10, key::F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, key::NumLock}, {SDL_SCANCODE_SCROLLLOCK, key::ScrollLock},
    // The numeric keypad has codes of its own, apart from the cursor block.
    {SDL_SCANCODE_KP_7, key::Keypad7}, {SDL_SCANCODE_KP_8, key::Keypad8},
    {SDL_SCANCODE_KP_9, key::Keypad9},
    {SDL_SCANCODE_KP_MINUS, key::KeypadMinus},
    {SDL_SCANCODE_KP_4, key::Keypad4}, {SDL_SCANCODE_KP_5, key::Keypad5},
    {SDL_SCANCODE_KP_6, key::Keypad6},
    {SDL_SCANCODE_KP_PLUS, key::KeypadPlus},
    {SDL_SCANCODE_KP_1, key::Keypad1}, {SDL_SCANCODE_KP_2, key::Keypad2},
    {SDL_SCANCODE_KP_3, key::Keypad3},
    {SDL_SCANCODE_KP_0, key::Keypad0}, {SDL_SCANCODE_KP_PERIOD, key::KeypadPeriod},
    {SDL_SCANCODE_NONUSBACKSLASH, key::NonUsBackslash},
    {SDL_SCANCODE_F11, key::F11}, {SDL_SCANCODE_F12, key::F12},
    {SDL_SCANCODE_F13, key::F13}, {SDL_SCANCODE_F14, key::F14}, {SDL_SCANCODE_F15, key::F15},
    // Japanese keyboard keys: katakana/hiragana, ro, henkan, muhenkan, yen.
    {SDL_SCANCODE_INTERNATIONAL2, key::Kana}, {SDL_SCANCODE_INTERNATIONAL1, key::Ro},
    {SDL_SCANCODE_INTERNATIONAL4, key::Henkan}, {SDL_SCANCODE_INTERNATIONAL5, key::Muhenkan},
    {SDL_SCANCODE_INTERNATIONAL3, key::Yen},
    {SDL_SCANCODE_KP_EQUALS, key::KeypadEquals},
    {SDL_SCANCODE_AUDIOPREV, key::PreviousTrack}, {SDL_SCANCODE_AUDIONEXT, key::NextTrack},
    {SDL_SCANCODE_KP_ENTER, key::KeypadEnter}, {SDL_SCANCODE_RCTRL, key::RightCtrl},
    {SDL_SCANCODE_MUTE, key::Mute}, {SDL_SCANCODE_AUDIOMUTE, key::Mute},
    {SDL_SCANCODE_CALCULATOR, key::Calculator}, {SDL_SCANCODE_AUDIOPLAY, key::PlayPause},
    {SDL_SCANCODE_AUDIOSTOP, key::MediaStop},
    {SDL_SCANCODE_VOLUMEDOWN, key::VolumeDown}, {SDL_SCANCODE_VOLUMEUP, key::VolumeUp},
    {SDL_SCANCODE_AC_HOME, key::BrowserHome}, {SDL_SCANCODE_KP_COMMA, key::KeypadComma},
    {SDL_SCANCODE_KP_DIVIDE, key::KeypadDivide},
    {SDL_SCANCODE_PRINTSCREEN, key::PrintScreen}, {SDL_SCANCODE_SYSREQ, key::PrintScreen},
    {SDL_SCANCODE_RALT, key::RightAlt},
    {SDL_SCANCODE_PAUSE, key::Pause}, {SDL_SCANCODE_HOME, key::Home}, {SDL_SCANCODE_UP, key::Up},
    {SDL_SCANCODE_PAGEUP, key::PageUp}, {SDL_SCANCODE_LEFT, key::Left},
    {SDL_SCANCODE_RIGHT, key::Right},
    {SDL_SCANCODE_END, key::End}, {SDL_SCANCODE_DOWN, key::Down},
    {SDL_SCANCODE_PAGEDOWN, key::PageDown},
    {SDL_SCANCODE_INSERT, key::Insert}, {SDL_SCANCODE_DELETE, key::Delete},
    {SDL_SCANCODE_LGUI, key::LeftSystem}, {SDL_SCANCODE_RGUI, key::RightSystem},
    {SDL_SCANCODE_APPLICATION, key::Menu},
    {SDL_SCANCODE_POWER, key::Power}, {SDL_SCANCODE_SLEEP, key::Sleep},
    {SDL_SCANCODE_AC_SEARCH, key::BrowserSearch},
    {SDL_SCANCODE_AC_BOOKMARKS, key::BrowserFavourites},
    {SDL_SCANCODE_AC_REFRESH, key::BrowserRefresh}, {SDL_SCANCODE_AC_STOP, key::BrowserStop},
    {SDL_SCANCODE_AC_FORWARD, key::BrowserForward}, {SDL_SCANCODE_AC_BACK, key::BrowserBack},
    {SDL_SCANCODE_COMPUTER, key::Computer}, {SDL_SCANCODE_MAIL, key::Mail},
    {SDL_SCANCODE_MEDIASELECT, key::MediaSelect},
};

// Turns the pairs into an array indexed by scancode, so that a poll looks up each key directly
// instead of searching the list. The braces zero every entry first, which makes 0 mean "no key
// code". For example, SDL_SCANCODE_UP is 82, so table[82] becomes key::Up.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> BuildKeyTable() {
  std::array<uint8_t, SDL_NUM_SCANCODES> table{};
  for (const auto& [scancode, code] : ScancodeKeys) table[scancode] = code;
  return table;
}
// Built at compile time, so a row with a scancode outside the array would stop the build rather
// than write past its end.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> KeyTable = BuildKeyTable();

// One byte for each value a uint8_t key code can take, so no code from KeyTable can index past the
// caller's buffer.
constexpr uint32_t KeyStateBytes = 256;

// Holds no key state of its own: each GetDeviceState builds a fresh snapshot from SDL and the
// pads. The object lives on the heap and ends through Release, since its destructor is private.
class Keyboard final : public input::KeyboardDevice {
 public:
  // Nothing is stored, as the state has just one layout; any other format is refused.
  Result SetDataFormat(input::DataFormat format) override {
    return format == input::DataFormat::Keyboard ? Ok : Fail;
  }
  Result SetCooperativeLevel(WindowHandle, uint32_t) override { return Ok; }
  // Acquiring is a flag, not a count: a second call returns NoEffect, and a single Unacquire still
  // ends it.
  Result Acquire() override {
    if (acquired_) return NoEffect;
    acquired_ = true;
    return Ok;
  }
  Result Unacquire() override {
    if (!acquired_) return NoEffect;
    acquired_ = false;
    return Ok;
  }
  // The arguments are checked before the acquired flag, so a wrong size gives InvalidArg even on a
  // device not acquired. On either error the buffer is left untouched.
  Result GetDeviceState(uint32_t size, void* data) override {
    if (size != KeyStateBytes || data == nullptr) return InvalidArg;
    if (!acquired_) return input::NotAcquired;
    uint8_t* keys = static_cast<uint8_t*>(data);
    // The loop and the gamepads only set keys that are down, so without this a released key would
    // keep the caller's old value.
    std::memset(keys, 0, KeyStateBytes);
    int count = 0;
    // The array belongs to SDL and must not be freed; count receives its length.
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (state != nullptr) {
      // KeyTable has SDL_NUM_SCANCODES entries, fixed when this was built, while the count comes
      // from the SDL library in use at run time.
      if (count > SDL_NUM_SCANCODES) count = SDL_NUM_SCANCODES;
      for (int scancode = 0; scancode < count; ++scancode) {
        const uint8_t code = KeyTable[scancode];
        // Skipping code 0 keeps keys without a mapping from marking byte 0. A held key sets the
        // high bit, DirectInput's sign for "down": with scancode 82 held, keys[key::Up] becomes
        // 0x80.
        if (code != 0 && state[scancode] != 0) keys[code] = 0x80;
      }
    }
    // Gamepads are more keyboards: what they hold is merged in.
    AddGamepadKeys(keys);
    return Ok;
  }
  void Release() override { delete this; }

  // Every keyboard counts as one user of the gamepads, from construction to destruction, whether
  // it is acquired or not. With two keyboards, the pads stay open until both are released.
  Keyboard() { StartGamepads(); }

 private:
  ~Keyboard() override { StopGamepads(); }
  bool acquired_ = false;
};

// Factory for keyboards. It keeps no list of them, so a keyboard can outlive the object that made
// it and needs its own Release.
class Input final : public input::DirectInput {
 public:
  Result CreateDevice(input::DeviceKind kind, input::KeyboardDevice** device) override {
    if (device == nullptr) return InvalidArg;
    *device = nullptr;
    // The output is already null here, so a caller that asks for another kind is not left with a
    // stale pointer.
    if (kind != input::DeviceKind::SystemKeyboard) return Fail;
    *device = new Keyboard();
    return Ok;
  }
  void Release() override { delete this; }

 private:
  ~Input() override = default;
};

}  // namespace

// The range check lets callers pass any int, negative ones included; KeyTable itself is indexed
// unchecked.
uint8_t KeyCodeForScancode(int scancode) {
  if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
  return KeyTable[scancode];
}

uint8_t KeyCodeForScancodeName(const char* name) {
  if (name == nullptr) return 0;
  // SDL answers an unknown name with SDL_SCANCODE_UNKNOWN, which is 0 and has no row in the table,
  // so the result is 0 too.
  return KeyCodeForScancode(SDL_GetScancodeFromName(name));
}

int ScancodeCount() { return SDL_NUM_SCANCODES; }

// The caller owns the new object and ends it with Release.
Result CreateDirectInput(input::DirectInput** out) {
  if (out == nullptr) return InvalidArg;
  *out = new Input();
  return Ok;
}

}  // namespace platform::sdl
