// SPDX-License-Identifier: MIT
// The software devices' present at any size: the back buffer enlarged by the layout's whole
// number with nearest sampling and then, where the picture is larger or smaller than that,
// bilinearly to its final size (sharp-bilinear); both steps in one pass, a row at a time.
// Pixels are 32-bit with the channels where ARGB8888 has them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/graphics/changed_rows.h"
#include "platform/sdl/graphics/present_layout.h"

namespace platform::sdl {

class PresentScaler {
 public:
  // from: the back buffer, of the layout's source size; to: the picture's top-left pixel in
  // the destination. Pitches are in pixels.
  void Scale(const uint32_t* from, int fromPitch, uint32_t* to, int toPitch,
             const PresentLayout& layout);
  // The same for the picture's rows that show a changed row of the back buffer (the others
  // are left as they are), which are marked in `scaled` (as many rows as the picture).
  void Scale(const uint32_t* from, int fromPitch, uint32_t* to, int toPitch,
             const PresentLayout& layout, const ChangedRows& changed, ChangedRows& scaled);

 private:
  // One output pixel's place on one axis: between two source pixels, `weight` / 256 of the
  // way to the second (0 when both are the same).
  struct Tap {
    int first, second;
    uint32_t weight;
  };
  static void BuildTaps(std::vector<Tap>& taps, int sourceSize, int wholeScale, int size);
  void Fit(const PresentLayout& layout);  // the taps and rows for the layout
  void ScaleRow(const uint32_t* from, uint32_t* to) const;
  // Output row y (of the layout's built), from the source rows it shows.
  void ScaleOutputRow(const uint32_t* from, int fromPitch, uint32_t* to, int toPitch, int y);

  PresentLayout built_;  // none yet
  std::vector<Tap> columns_, rows_;
  // The columns' weights for four pixels at a time: 256 - weight in each channel's lane.
  std::vector<uint16_t> columnKeep_;
  bool columnsMix_ = false;  // some output column lies between two source pixels
  std::vector<uint32_t> upper_, lower_;  // source rows scaled across
  int upperRow_ = -1, lowerRow_ = -1;
};

}  // namespace platform::sdl
