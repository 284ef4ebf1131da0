// SPDX-License-Identifier: MIT
// Shift-JIS text in three fixed fonts (cell heights 12, 32 and 48 back-buffer pixels).
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int FontCount = 3;
extern platform::gfx::Font* fonts[FontCount];

void CreateFonts();
void ReleaseFonts();
void DrawText(int32_t x, int32_t y, const char* text, uint8_t r, uint8_t g, uint8_t b, uint8_t a,
              int32_t font);
