/*
 * Turns an SDL key into the virtual key code that key messages carry. The character the layout
 * gives is tried first, then the key's position: contiguous runs by arithmetic, the rest through a
 * table. The first match wins, so the order of the tests decides what a key means on a given
 * layout.
 */
#include "platform/sdl/window/virtual_keys.h"

namespace platform::sdl {

namespace {

// Keys found by position, for the keys whose code does not follow a character.
struct ScancodeKey {
  SDL_Scancode scancode;
  uint32_t virtualKey;
};
// Positions may share a code: both Shift keys give 0x10, so the code alone cannot tell the sides
// apart, while the two GUI keys keep 0x5B and 0x5C.
constexpr ScancodeKey ScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, 0x1B},       {SDL_SCANCODE_RETURN, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x0D},     {SDL_SCANCODE_RETURN2, 0x0D},
    {SDL_SCANCODE_SPACE, 0x20},        {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_BACKSPACE, 0x08},    {SDL_SCANCODE_LEFT, 0x25},
    {SDL_SCANCODE_UP, 0x26},           {SDL_SCANCODE_RIGHT, 0x27},
    {SDL_SCANCODE_DOWN, 0x28},         {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_PAGEDOWN, 0x22},     {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_HOME, 0x24},         {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_DELETE, 0x2E},       {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_PAUSE, 0x13},        {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_LSHIFT, 0x10},       {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LCTRL, 0x11},        {SDL_SCANCODE_RCTRL, 0x11},
    {SDL_SCANCODE_LALT, 0x12},         {SDL_SCANCODE_RALT, 0x12},
    {SDL_SCANCODE_LGUI, 0x5B},         {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},  {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_PLUS, 0x6B},      {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PERIOD, 0x6E},    {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_SEMICOLON, 0xBA},    {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},        {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},        {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC},    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},   {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

}  // namespace

// On a French layout the key at the semicolon's position carries m, so it gives 0x41 + 12 = 0x4D
// and never reaches the table's 0xBA.
uint32_t VirtualKeyOf(const SDL_Keysym& key) {
  // Letters and digits by the character the layout puts on the key.
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return 0x41 + (key.sym - SDLK_a);
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return 0x30 + (key.sym - SDLK_0);
  const SDL_Scancode code = key.scancode;
  // A layout without Latin letters: the letter keys by position.
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 0x41 + (code - SDL_SCANCODE_A);
  // Reached when the key's plain character is no digit, as on a French layout: the key at position
  // 4 gives 0x31 + 3 = 0x34. SDL numbers 0 after 9, so 0 needs its own test.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return 0x31 + (code - SDL_SCANCODE_1);
  if (code == SDL_SCANCODE_0) return 0x30;
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return 0x70 + (code - SDL_SCANCODE_F1);
  // SDL's scancodes have a gap between F12 and F13 where the virtual keys run on from 0x7B to
  // 0x7C, hence two ranges.
  if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24) return 0x7C + (code - SDL_SCANCODE_F13);
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
    return 0x61 + (code - SDL_SCANCODE_KP_1);
  if (code == SDL_SCANCODE_KP_0) return 0x60;
  for (const ScancodeKey& entry : ScancodeKeys)
    if (entry.scancode == code) return entry.virtualKey;
  return 0;
}

}  // namespace platform::sdl
