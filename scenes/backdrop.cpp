// SPDX-License-Identifier: MIT
// The sea backdrop: 11 columns of 32-wide tiles that wrap around a 352-wide strip, so the
// scenery moves with scrollX like the objects do.
#include "scenes/backdrop.h"

#include "game/object_pool.h"
#include "gfx/quad_renderer.h"

int32_t backdropCycle = 0;

namespace {

constexpr int32_t kColumns = 11;
constexpr int32_t kTile = 32;
constexpr int32_t kStrip = kColumns * kTile;  // 352

// Left edge of column i. The dividend stays non-negative for scrollX in -640..0.
float ColumnX(int32_t i) {
  return static_cast<float>((i * kTile - ObjectPool.scrollX) % kStrip - kTile);
}

struct SurfaceCopy {
  float top;
  uint8_t alpha;
  int32_t frameOffset;
};
constexpr SurfaceCopy kSurfaceCopies[3] = {{0.0f, 50, 0}, {1.0f, 150, 2}, {2.0f, 50, 4}};

}  // namespace

void DrawBackdrop(bool front) {
  backdropCycle = (backdropCycle + 1) % 40;

  if (!front) {
    FillRect(0, 0, 320, 16, 100, 150, 255, 255, 0);   // pale band at the top
    FillRect(0, 16, 320, 192, 0, 50, 255, 255, 0);    // the water, down to 208
    for (int32_t i = 0; i < kColumns; ++i) {          // the sea floor, 208..240
      DrawQuad(ColumnX(i), 208.0f, 1.0f, 1.0f, 0.0f, 0, 255, 255, 255, 255, 32, 128, kTile,
               kTile, 0, 0);
    }
    return;
  }

  // Neighbouring columns show successive frames, so a wave runs along the surface.
  const int32_t f = backdropCycle / 5;
  for (int32_t i = 0; i < kColumns; ++i) {
    const float x = ColumnX(i);
    for (const SurfaceCopy& copy : kSurfaceCopies) {
      const int32_t frame = (f + i + copy.frameOffset) % 8;
      DrawQuad(x, copy.top, 1.0f, 1.0f, 0.0f, 0, 255, 255, 255, copy.alpha, kTile * frame, 176,
               kTile, kTile, 0, 0);
    }
  }
}
