// SPDX-License-Identifier: MIT
// A small RGB picture and the shared palette of the game's pixel art.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Opaque black is where nothing is drawn: the game turns it transparent.
constexpr Rgb kClear{0, 0, 0};

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), texels_(width * height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Rgb Get(int x, int y) const { return Inside(x, y) ? texels_[y * width_ + x] : kClear; }
  void Set(int x, int y, Rgb c) {
    if (Inside(x, y)) texels_[y * width_ + x] = c;
  }
  // Copies a part of another canvas; black texels of the source leave this one as it is.
  void Paste(const Canvas& from, int fromX, int fromY, int w, int h, int toX, int toY,
             bool mirror = false);

 private:
  int width_, height_;
  std::vector<Rgb> texels_;
};

// Pixel art is written as rows of palette characters. '.' (and ' ') leave the canvas as it
// is, every other character is one colour of the palette below.
using Grid = std::vector<std::string_view>;

Rgb PaletteColor(char c);

// Draws a grid with its top-left corner at (x, y); mirror flips it left to right. A grid
// with ragged rows or an unknown character stops the generator with a message.
void DrawGrid(Canvas& canvas, int x, int y, const Grid& grid, bool mirror = false);

// Fails loudly: prints the message and ends the generator with status 1.
[[noreturn]] void Fail(std::string_view message);
