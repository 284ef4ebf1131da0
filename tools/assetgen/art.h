// SPDX-License-Identifier: MIT
// The pictures of the sprite sheet and of the icon, each drawn at its place.
#pragma once

#include "tools/assetgen/canvas.h"

// Rectangles of the sprite sheet the game draws from.
constexpr int kSubmarineW = 62, kSubmarineH = 30;  // at (1 + 64 f, 1 + 32 facing)
constexpr int kPiranhaSize = 30;                   // at (1 or 33, 65 or 97)
constexpr int kTorpedoW = 32, kTorpedoH = 16;      // at (192 or 224, 16 row)
constexpr int kBubbleSize = 14;                    // at (225, 65 + 16 age)
constexpr int kBurstSize = 30;                     // at (1 + 32 f, 209)
constexpr int kTileSize = 32;                      // floor (32, 128), surface (32 f, 176)
constexpr int kTitleX = 64, kTitleY = 64, kTitleW = 160, kTitleH = 112;
constexpr int kWhiteX = 20, kWhiteY = 144;         // the texel FillRect stretches

void DrawSubmarines(Canvas& sheet);
void DrawPiranhas(Canvas& sheet);
void DrawTorpedoes(Canvas& sheet);
void DrawBubbles(Canvas& sheet);
void DrawBursts(Canvas& sheet);
void DrawSeaFloor(Canvas& sheet);
void DrawSurface(Canvas& sheet);
void DrawTitle(Canvas& sheet);

// One frame of the submarine, facing right, into a canvas of its own size.
Canvas SubmarinePicture(int frame);
// One swim frame of the piranha, facing right.
Canvas PiranhaPicture(int frame);

Canvas BuildSheet();
Canvas MakeIcon(int size);  // 32 or 16
// The icon at any multiple of 16: the 32 x 32 art enlarged by a whole number where the size
// is a multiple of 32, else the 16 x 16 art.
Canvas MakeEnlargedIcon(int size);
