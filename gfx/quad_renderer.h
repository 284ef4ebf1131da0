// SPDX-License-Identifier: MIT
// Every picture except text is one quad drawn here, in the logical 320 x 240 field doubled
// to the 640 x 480 back buffer.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct RenderParams {
  float angle;
  float scaleX;
  float scaleY;
  uint32_t color;
  int32_t blendMode;
};

// One pre-transformed vertex, vertex format 0x1C4.
using QuadVertex = platform::gfx::TransformedVertex;
constexpr uint32_t QuadVertexFormat = 0x1C4;

extern RenderParams renderParams;

void DrawQuad(float x, float y, float scaleX, float scaleY, float angle, int32_t texture,
              uint8_t r, uint8_t g, uint8_t b, uint8_t a, int32_t srcX, int32_t srcY,
              int32_t srcW, int32_t srcH, uint8_t blend, uint8_t linearFilter);
void DrawQuadPacked(float x, float y, float scaleX, float scaleY, float angle, int32_t texture,
                    uint32_t color, int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH,
                    uint8_t blend, uint8_t linearFilter);
void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b,
              uint8_t a, uint8_t blend);
void SubmitQuad(float centreX, float centreY, int32_t texture, float srcX, float srcY,
                float srcW, float srcH);
void ResetRenderParams();
