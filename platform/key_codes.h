// SPDX-License-Identifier: MIT
// The keyboard device's key codes: index into the 256 bytes of its state, one code a key,
// by where the key sits (not what it prints). Every part of the program that names a key by
// its code names it from here: the game's key map, the gamepads that stand in for keys, the
// SDL keyboard, and the input scripts, which write the keys of the key map by name.
#pragma once

#include <cstdint>

namespace platform::key {

// The main block, row by row.
constexpr uint8_t Escape = 0x01;
constexpr uint8_t Digit1 = 0x02, Digit2 = 0x03, Digit3 = 0x04, Digit4 = 0x05, Digit5 = 0x06,
                  Digit6 = 0x07, Digit7 = 0x08, Digit8 = 0x09, Digit9 = 0x0A, Digit0 = 0x0B;
constexpr uint8_t Minus = 0x0C, Equals = 0x0D, Backspace = 0x0E, Tab = 0x0F;
constexpr uint8_t Q = 0x10, W = 0x11, E = 0x12, R = 0x13, T = 0x14, Y = 0x15, U = 0x16,
                  I = 0x17, O = 0x18, P = 0x19;
constexpr uint8_t LeftBracket = 0x1A, RightBracket = 0x1B, Return = 0x1C, LeftCtrl = 0x1D;
constexpr uint8_t A = 0x1E, S = 0x1F, D = 0x20, F = 0x21, G = 0x22, H = 0x23, J = 0x24,
                  K = 0x25, L = 0x26;
constexpr uint8_t Semicolon = 0x27, Apostrophe = 0x28, Grave = 0x29, LeftShift = 0x2A,
                  Backslash = 0x2B;
constexpr uint8_t Z = 0x2C, X = 0x2D, C = 0x2E, V = 0x2F, B = 0x30, N = 0x31, M = 0x32;
constexpr uint8_t Comma = 0x33, Period = 0x34, Slash = 0x35, RightShift = 0x36;
constexpr uint8_t LeftAlt = 0x38, Space = 0x39, CapsLock = 0x3A;
constexpr uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40, F7 = 0x41,
                  F8 = 0x42, F9 = 0x43, F10 = 0x44, F11 = 0x57, F12 = 0x58, F13 = 0x64,
                  F14 = 0x65, F15 = 0x66;
constexpr uint8_t NumLock = 0x45, ScrollLock = 0x46;
constexpr uint8_t NonUsBackslash = 0x56;  // the ISO key beside the left Shift
// The numeric keypad: codes of its own, apart from the cursor block.
constexpr uint8_t Keypad7 = 0x47, Keypad8 = 0x48, Keypad9 = 0x49, KeypadMinus = 0x4A,
                  Keypad4 = 0x4B, Keypad5 = 0x4C, Keypad6 = 0x4D, KeypadPlus = 0x4E,
                  Keypad1 = 0x4F, Keypad2 = 0x50, Keypad3 = 0x51, Keypad0 = 0x52,
                  KeypadPeriod = 0x53, KeypadMultiply = 0x37, KeypadEquals = 0x8D,
                  KeypadEnter = 0x9C, KeypadComma = 0xB3, KeypadDivide = 0xB5;
// A Japanese keyboard's own keys.
constexpr uint8_t Kana = 0x70, Ro = 0x73, Henkan = 0x79, Muhenkan = 0x7B, Yen = 0x7D;
// The right-hand modifiers and the keys between the main block and the keypad.
constexpr uint8_t RightCtrl = 0x9D, RightAlt = 0xB8, PrintScreen = 0xB7, Pause = 0xC5;
constexpr uint8_t Home = 0xC7, Up = 0xC8, PageUp = 0xC9, Left = 0xCB, Right = 0xCD, End = 0xCF,
                  Down = 0xD0, PageDown = 0xD1, Insert = 0xD2, Delete = 0xD3;
constexpr uint8_t LeftSystem = 0xDB, RightSystem = 0xDC, Menu = 0xDD, Power = 0xDE,
                  Sleep = 0xDF;
// Media and browser keys.
constexpr uint8_t PreviousTrack = 0x90, NextTrack = 0x99, Mute = 0xA0, Calculator = 0xA1,
                  PlayPause = 0xA2, MediaStop = 0xA4, VolumeDown = 0xAE, VolumeUp = 0xB0,
                  BrowserHome = 0xB2, BrowserSearch = 0xE5, BrowserFavourites = 0xE6,
                  BrowserRefresh = 0xE7, BrowserStop = 0xE8, BrowserForward = 0xE9,
                  BrowserBack = 0xEA, Computer = 0xEB, Mail = 0xEC, MediaSelect = 0xED;

struct Named {
  const char* name;
  uint8_t code;
};
// The keys the game reads, by the names the input scripts give them, in the order a
// recorded line lists them. Any other key is written as its code (0x2A).
constexpr Named ScriptNames[] = {
    {"Up", Up}, {"Down", Down}, {"Left", Left}, {"Right", Right}, {"Return", Return},
    {"Z", Z},   {"Space", Space}, {"X", X},     {"C", C},         {"V", V},
};

}  // namespace platform::key
