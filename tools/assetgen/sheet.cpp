/*
 * Composes the sprite sheet by handing one 256 x 256 canvas to each drawing routine in turn, then
 * sets a single white texel last, so that none of them can paint over it.
 */
#include "tools/assetgen/art.h"

Canvas BuildSheet() {
  Canvas sheet(256, 256);
  DrawSubmarines(sheet);
  DrawTorpedoes(sheet);
  DrawPiranhas(sheet);
  DrawBubbles(sheet);
  DrawTitle(sheet);
  DrawSeaFloor(sheet);
  DrawSurface(sheet);
  DrawBursts(sheet);
  sheet.Set(kWhiteX, kWhiteY, {255, 255, 255});
  return sheet;
}
