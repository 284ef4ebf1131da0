// SPDX-License-Identifier: MIT
// Prints, as bits, what the game's trigonometry gives over the values it meets, beside what
// the C library's own functions give for the same: built for the desktop and for the
// browser's C library (under Node), whose outputs tests/web/run.sh compares with
// tools/web/compare_trig.py. One line an input:
//   heading DEGREES lib COS SIN game COS SIN PX PY   MoveAlongAngle from (0, 0), step 1
//   rotation RADIANS lib COS SIN game COS SIN        a quad turned by a whole radian
//   angle DX DY lib ATAN2 DEGREES game ATAN2 DEGREES AngleTo of the difference (DX, DY)
//   distance DX DY lib ROOT game ROOT                Distance of the difference
// Inputs: every heading 0..359, every whole radian -62..62, and for the last two a grid of
// whole differences, differences as the game's positions make them, and the directions
// where AngleTo's whole degree changes.
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/collision.h"
#include "game/trig.h"
#include "gfx/rotation.h"

namespace {

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

uint64_t Bits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

// The radians MoveAlongAngle turns a whole degree into.
float RadiansOf(float angle) {
  float c = angle - 90.0f;
  c = c + 180.0f;
  if (c < 0.0f) c = c + 360.0f;
  if (c > 360.0f) c = c - 360.0f;
  return static_cast<float>(static_cast<double>(c) * 3.14159265358979) / 180.0f;
}

// AngleTo's whole degree of an arc tangent.
float Turned(double d) {
  const float scaled = static_cast<float>(d * 180.0);
  return 360.0f - static_cast<float>(static_cast<double>(scaled) / 3.14159265358979);
}

int32_t Degrees(double d) {
  const float turned = Turned(d);
  if (!(turned >= 0.0f && turned < 1024.0f)) return 0;
  return static_cast<int32_t>(turned) % 360;
}

void Heading(int degree) {
  const double r = RadiansOf(static_cast<float>(degree));
  float px = 0.0f;
  float py = 0.0f;
  MoveAlongAngle(static_cast<float>(degree), px, py, 1.0f);
  std::printf("heading %d lib %016" PRIx64 " %016" PRIx64 " game %016" PRIx64 " %016" PRIx64
              " %08" PRIx32 " %08" PRIx32 "\n",
              degree, Bits(std::cos(r)), Bits(std::sin(r)), Bits(trig::Cos(r)), Bits(trig::Sin(r)),
              Bits(px), Bits(py));
}

void Rotation(int radians) {
  const float angle = static_cast<float>(radians);
  float cosA = 0.0f;
  float sinA = 0.0f;
  RotationOf(angle, cosA, sinA);
  std::printf("rotation %d lib %08" PRIx32 " %08" PRIx32 " game %08" PRIx32 " %08" PRIx32 "\n",
              radians, Bits(std::cos(angle)), Bits(std::sin(angle)), Bits(cosA), Bits(sinA));
}

void Difference(float dx, float dy) {
  const double lib = std::atan2(static_cast<double>(dx), static_cast<double>(dy));
  const double game = trig::Atan2(static_cast<double>(dx), static_cast<double>(dy));
  std::printf("angle %08" PRIx32 " %08" PRIx32 " lib %016" PRIx64 " %d game %016" PRIx64 " %d\n",
              Bits(dx), Bits(dy), Bits(lib), Degrees(lib), Bits(game), AngleTo(dx, dy, 0.0f, 0.0f));
  std::printf("distance %08" PRIx32 " %08" PRIx32 " lib %08" PRIx32 " game %08" PRIx32 "\n",
              Bits(dx), Bits(dy), Bits(std::sqrt(dx * dx + dy * dy)),
              Bits(Distance(dx, dy, 0.0f, 0.0f)));
}

// The largest double whose whole degree is still n, found by halving.
double DegreeStep(int n) {
  double above = -3.141592653589793;
  double below = 3.141592653589793;
  while (std::nextafter(above, below) != below) {
    const double middle = above + (below - above) / 2;
    (Turned(middle) >= static_cast<float>(n) ? above : below) = middle;
  }
  return above;
}

}  // namespace

int main() {
  for (int degree = 0; degree < 360; ++degree) Heading(degree);
  for (int radians = -62; radians <= 62; ++radians) Rotation(radians);
  for (int y = -200; y <= 200; ++y)
    for (int x = -200; x <= 200; ++x) Difference(static_cast<float>(x), static_cast<float>(y));
  // Positions of the play field, to a thousandth, and their differences as floats.
  uint32_t state = 12345;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int i = 0; i < 200000; ++i) {
    const float ax = static_cast<float>(next() % 1280000) / 1000.0f - 640.0f;
    const float bx = static_cast<float>(next() % 1280000) / 1000.0f - 640.0f;
    const float ay = static_cast<float>(next() % 240000) / 1000.0f;
    const float by = static_cast<float>(next() % 240000) / 1000.0f;
    Difference(ax - bx, ay - by);
  }
  for (int n = 181; n <= 540; ++n) {
    const double step = DegreeStep(n);
    for (float length : {0.7f, 1.0f, 12.5f, 300.0f, 1000.0f}) {
      float dx = static_cast<float>(length * trig::Sin(step));
      const float dy = static_cast<float>(length * trig::Cos(step));
      for (int i = 0; i < 4; ++i) dx = std::nextafter(dx, -INFINITY);
      for (int i = 0; i < 9; ++i, dx = std::nextafter(dx, INFINITY)) Difference(dx, dy);
    }
  }
  return 0;
}
