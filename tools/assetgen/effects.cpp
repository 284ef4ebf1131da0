// SPDX-License-Identifier: MIT
// Bubbles and bursts, drawn as shapes: a bubble is a ring that grows and wobbles thin, a
// burst a flash that swells into a ring and breaks into sparks.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/art.h"
#include "tools/assetgen/detmath.h"

namespace {

Rgb Grey(double level) {
  if (level < 0.06) return kClear;
  if (level > 1.0) level = 1.0;
  const auto v = static_cast<uint8_t>(std::floor(level * 255.0 + 0.5));
  return {v, v, v};
}

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// One bubble of the given age (0..6) into its 14 x 14 cell at (left, top): a bright bead
// at first, then a clear ring that grows, wobbles and thins until it breaks.
void DrawBubble(Canvas& sheet, int left, int top, int age) {
  static const double radius[7] = {2.0, 2.7, 3.4, 4.0, 4.5, 4.9, 5.3};
  static const double wobble[7] = {0.0, 0.0, 0.04, -0.08, 0.12, -0.15, 0.18};
  static const double film[7] = {2.0, 1.7, 1.4, 1.25, 1.1, 0.95, 0.8};
  const Rgb bright{214, 238, 255}, soft{140, 196, 255}, body{56, 118, 255}, white{255, 255, 255};
  const double c = 6.5;  // cell centre
  const double r = radius[age];
  const double rx = r * (1.0 + wobble[age]), ry = r * (1.0 - wobble[age]);
  for (int y = 1; y < kBubbleSize - 1; ++y) {
    for (int x = 1; x < kBubbleSize - 1; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const double d = std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry)) * r;
      const double half = film[age] / 2;
      const double ring = Clamp01(1.0 - std::fabs(d - (r - half)) / (half + 0.4));
      Rgb colour = kClear;
      if (d < r - film[age] && age < 5) colour = age < 2 ? soft : body;
      if (ring > 0.0) {
        // The last, thinnest frame has begun to burst open at its lower right.
        if (age == 6 && dx > 0.0 && dy > 0.0 && dx + dy > 2.0) continue;
        colour = ring > 0.6 ? bright : soft;
      }
      sheet.Set(left + x, top + y, colour);
    }
  }
  // The glint of light at the upper left, inside the film.
  const int gx = static_cast<int>(std::floor(c - 0.45 * rx));
  const int gy = static_cast<int>(std::floor(c - 0.45 * ry));
  sheet.Set(left + gx, top + gy, white);
  if (age >= 3 && age <= 5) sheet.Set(left + gx + 1, top + gy, bright);
}

// A soft disc of light: 1 at its centre falling to 0 at its rim.
double Blob(double dx, double dy, double radius) {
  const double d = std::sqrt(dx * dx + dy * dy);
  return Clamp01(1.0 - d / radius);
}

// One burst frame (0..4) into its 30 x 30 cell at (left, top). Bright means white; the
// game adds it to the scene tinted orange.
void DrawBurst(Canvas& sheet, int left, int top, int frame) {
  const double c = 14.5;
  Random random(0xB0057u + static_cast<uint32_t>(frame) * 7919u);
  // Sparks and fragments thrown outward, fixed for each frame.
  struct Spark {
    double x, y, radius, level;
  };
  Spark sparks[24];
  int sparkCount = 0;
  if (frame >= 2) {
    const int count = frame == 2 ? 10 : (frame == 3 ? 14 : 18);
    const double ring = frame == 2 ? 9.5 : (frame == 3 ? 11.0 : 11.8);
    for (int i = 0; i < count && sparkCount < 24; ++i) {
      const double turn = (i + 0.5 * random.Unit()) / count;
      const double dist = ring - 1.5 * random.Unit();
      const double size = frame == 4 ? 1.2 + 0.9 * random.Unit() : 1.6 + 1.0 * random.Unit();
      sparks[sparkCount++] = {c + dist * CosineTurns(turn), c + dist * SineTurns(turn), size,
                              frame == 4 ? 0.45 + 0.3 * random.Unit() : 0.9};
    }
  }
  for (int y = 1; y < kBurstSize - 1; ++y) {
    for (int x = 1; x < kBurstSize - 1; ++x) {
      const double dx = x + 0.5 - c, dy = y + 0.5 - c;
      const double d = std::sqrt(dx * dx + dy * dy);
      double level = 0.0;
      switch (frame) {
        case 0:  // a hot core
          level = d < 4.5 ? 1.0 : Clamp01(1.0 - (d - 4.5) / 4.5) * 0.75;
          break;
        case 1: {  // the core swells, rays shoot out
          level = d < 6.0 ? 1.0 : Clamp01(1.0 - (d - 6.0) / 4.0) * 0.7;
          for (int k = 0; k < 8; ++k) {
            const double turn = (k + 0.25 * (k % 2)) / 8.0;
            const double ux = CosineTurns(turn), uy = SineTurns(turn);
            const double along = dx * ux + dy * uy, across = std::fabs(dx * uy - dy * ux);
            const double reach = k % 2 ? 10.5 : 12.5;
            if (along > 0.0 && along < reach) {
              const double ray = Clamp01(1.0 - across / 1.4) * Clamp01((reach - along) / 5.0);
              level = level > ray ? level : ray;
            }
          }
          break;
        }
        case 2:  // a bright ring around a glowing heart
          level = std::max(Clamp01(1.0 - std::fabs(d - 8.0) / 2.2),
                           0.55 * Clamp01(1.0 - d / 8.0) + (d < 7.0 ? 0.35 : 0.0));
          break;
        case 3:  // the ring thins and breaks
          level = 0.7 * Clamp01(1.0 - std::fabs(d - 10.0) / 1.3) + 0.22 * Clamp01(1.0 - d / 9.0);
          break;
        default:  // scattered embers and a last haze
          level = 0.16 * Clamp01(1.0 - std::fabs(d - 8.0) / 4.0);
          break;
      }
      for (int i = 0; i < sparkCount; ++i) {
        const double s = sparks[i].level * Blob(x + 0.5 - sparks[i].x, y + 0.5 - sparks[i].y,
                                                sparks[i].radius);
        level = std::max(level, s);
      }
      if (d > 13.4) level = 0.0;  // keep inside the cell
      sheet.Set(left + x, top + y, Grey(level));
    }
  }
}

}  // namespace

void DrawBubbles(Canvas& sheet) {
  for (int age = 0; age < 7; ++age) DrawBubble(sheet, 225, 65 + 16 * age, age);
}

void DrawBursts(Canvas& sheet) {
  for (int frame = 0; frame < 5; ++frame) DrawBurst(sheet, 1 + 32 * frame, 209, frame);
}
