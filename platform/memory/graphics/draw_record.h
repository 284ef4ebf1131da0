// SPDX-License-Identifier: MIT
// What the memory graphics keep of a frame: each quad the device drew and each text a font
// drew, in call order.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"

namespace platform::memory {

// One quad as DrawPrimitiveUP received it, with the device state that shaped it.
struct QuadDraw {
  gfx::TransformedVertex v[6];
  bool alphaBlendEnable = false;
  uint32_t srcBlend = 0, destBlend = 0;
  uint32_t magFilter = 0, minFilter = 0, mipFilter = 0;  // texture stage 0
  bool zWriteEnable = false;
  uint32_t vertexFormat = 0;
  int texture = -1;  // id of the texture bound on stage 0, -1 when none
};
// One text as a font drew it.
struct TextDraw {
  int32_t fontHeight = 0;
  int32_t left = 0, top = 0;
  uint32_t color = 0;
  uint32_t format = 0;
  std::string text;  // Shift-JIS, as given (count bytes or up to the NUL)
};
enum class DrawKind { Quad, Text };
struct DrawRecord {
  DrawKind kind = DrawKind::Quad;
  QuadDraw quad;  // when kind is Quad
  TextDraw text;  // when kind is Text
};

}  // namespace platform::memory
