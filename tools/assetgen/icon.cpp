// SPDX-License-Identifier: MIT
// The program icon: the submarine on a square of sea, drawn at 32 x 32 and 16 x 16, and
// enlarged from those by whole numbers for the larger sizes (the desktop's, the web page's).
#include "tools/assetgen/art.h"

namespace {

const Grid kIconSub32 = {
    "..............kkkkk...........",
    "..............kgggck..........",
    ".............kkGkkk...........",
    "...k.........kYYYYk...........",
    "..kok.......kYyyyyok..........",
    "..kyok......kYyyyyyok.........",
    "k.kyyokkkkkkYyyyyyyyokkkkk....",
    "gkkyyyYYYYYYYYYYYYYYYYYYYYkk..",
    "gGkyyyyycbyyycbyyycbyyyyyyyYk.",
    "gGGyyyyybbyyybbyyybbyyyyyyyyYk",
    "gGkorrrrrrrrrrrrrrrrrrrrrrrrrk",
    "g.kkoooooooooooooooooooooooook",
    "k..kkddddddddddddddddddddddkk.",
    "......kkkkkkkkkkkkkkkkkkkkk...",
};

const Grid kIconSub16 = {
    ".......kk.....",
    "......kYyk....",
    ".k.kkkYyyokkk.",
    "kgkYYYYYYYYYYk",
    "kGyycyycyycyyk",
    "kgkrrrrrrrrrrk",
    "...kkkkkkkkkk.",
};

}  // namespace

Canvas MakeIcon(int size) {
  Canvas icon(size, size);
  // Sea from light at the top to deep at the bottom, inside a dark frame.
  const Rgb top{90, 170, 255}, bottom{0, 36, 180};
  for (int y = 0; y < size; ++y) {
    const Rgb c{static_cast<uint8_t>(top.r + (bottom.r - top.r) * y / (size - 1)),
                static_cast<uint8_t>(top.g + (bottom.g - top.g) * y / (size - 1)),
                static_cast<uint8_t>(top.b + (bottom.b - top.b) * y / (size - 1))};
    for (int x = 0; x < size; ++x) {
      const bool frame = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      icon.Set(x, y, frame ? PaletteColor('k') : c);
    }
  }
  // Sand along the bottom.
  for (int x = 1; x < size - 1; ++x) {
    const int sandTop = size - (size >= 32 ? 5 : 3) + ((x / 3) % 2);
    for (int y = sandTop; y < size - 1; ++y) {
      icon.Set(x, y, PaletteColor(y == sandTop ? 'a' : ((x + y) % 5 ? 'A' : 'q')));
    }
  }
  if (size >= 32) {
    // A glint of surface, and bubbles rising from the propeller.
    for (int x = 1; x < size - 1; ++x) icon.Set(x, 2 + (x / 4) % 2, PaletteColor('l'));
    const int bubbles[][2] = {{3, 8}, {5, 6}, {2, 5}};
    for (const auto& b : bubbles) icon.Set(b[0], b[1], PaletteColor('W'));
    DrawGrid(icon, 1, 10, kIconSub32);
  } else {
    DrawGrid(icon, 1, 4, kIconSub16);
  }
  return icon;
}

Canvas MakeEnlargedIcon(int size) {
  if (size < 16 || size % 16 != 0) Fail("an icon size must be a multiple of 16");
  const int base = size % 32 == 0 ? 32 : 16;
  const int factor = size / base;
  const Canvas art = MakeIcon(base);
  Canvas icon(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) icon.Set(x, y, art.Get(x / factor, y / factor));
  return icon;
}
