// SPDX-License-Identifier: MIT
// Our own atan2, cos and sin: correctly rounded, and the steering with them as with glibc's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/collision.h"
#include "game/trig.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A small generator of the test's own: uniform bits.
struct Bits {
  uint64_t state;
  uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  // A double of either sign with an exponent from -range to range.
  double Any(int range) {
    const uint64_t b = Next();
    const double unit = static_cast<double>(b >> 11) * 0x1p-53;
    const double x = std::ldexp(0.5 + unit / 2.0, static_cast<int>(b % (2 * range + 1)) - range);
    return b & 1024 ? -x : x;
  }
};

// AngleTo's steps in single precision from an arc tangent d to the degree it truncates.
float Turned(double d) {
  const float scaled = static_cast<float>(d * 180.0);
  return 360.0f - static_cast<float>(static_cast<double>(scaled) / 3.14159265358979);
}

int32_t DegreeOf(double d) {
  const float turned = Turned(d);
  if (!(turned >= 0.0f && turned < 1024.0f)) return 0;
  return static_cast<int32_t>(turned) % 360;
}

// The game's steering as the design computes it, with the C library's atan2.
int32_t AngleToWithLibrary(float dx, float dy) {
  return DegreeOf(std::atan2(static_cast<double>(dx), static_cast<double>(dy)));
}

// Where AngleTo's degree changes: the largest arc tangent whose truncation is still n, for
// n = 181..540.
double DegreeStep(int n) {
  double above = -3.141592653589793;  // Turned(above) >= n
  double below = 3.141592653589793;
  while (std::nextafter(above, below) != below) {
    const double middle = above + (below - above) / 2;
    (Turned(middle) >= static_cast<float>(n) ? above : below) = middle;
  }
  return above;
}

// The radians MoveAlongAngle turns a whole degree into.
float RadiansOf(float angle) {
  float c = angle - 90.0f;
  c = c + 180.0f;
  if (c < 0.0f) c = c + 360.0f;
  if (c > 360.0f) c = c - 360.0f;
  return static_cast<float>(static_cast<double>(c) * 3.14159265358979) / 180.0f;
}

bool IsGlibc() {
#ifdef __GLIBC__
  return true;
#else
  return false;
#endif
}

// The piranhas steer by whole degrees 0..359 (a heading from AngleTo), so the steering takes
// the cosines and sines of 360 radians alone: each is glibc's, and so is every step along
// them.
// (Beyond, glibc's miss correct rounding now and then: cos of 708 degrees is an ulp off.)
TEST(Trig, TheCosinesAndSinesOfEveryHeadingAreGlibcs) {
  if (!IsGlibc()) GTEST_SKIP() << "the C library is not glibc";
  for (int degree = 0; degree < 360; ++degree) {
    SCOPED_TRACE(testing::Message() << degree << " degrees");
    const double r = RadiansOf(static_cast<float>(degree));
    EXPECT_TRUE(SameBits(trig::Cos(r), std::cos(r))) << std::hexfloat << trig::Cos(r);
    EXPECT_TRUE(SameBits(trig::Sin(r), std::sin(r))) << std::hexfloat << trig::Sin(r);
    for (float step : {1.0f, 0.7f, 15.0f}) {
      float px = 3.25f;
      float py = -120.5f;
      MoveAlongAngle(static_cast<float>(degree), px, py, step);
      EXPECT_EQ(px, 3.25f + static_cast<float>(std::cos(r) * step));
      EXPECT_EQ(py, -120.5f + static_cast<float>(-std::sin(r) * step));
    }
  }
}

// Where a wider type can tell (x86's 64 bits, or 113), ours are the double nearest the true
// value: everywhere the wider result is not within a hair of the midpoint of two doubles.
TEST(Trig, TheyAreCorrectlyRounded) {
  if (LDBL_MANT_DIG < 64) GTEST_SKIP() << "long double is no wider than double here";
  struct Function {
    const char* name;
    double (*ours)(double, double);
    long double (*wide)(long double, long double);
    int range;  // of the exponents
  };
  const Function functions[] = {
      {"sin", [](double x, double) { return trig::Sin(x); },
       [](long double x, long double) { return sinl(x); }, 12},
      {"cos", [](double x, double) { return trig::Cos(x); },
       [](long double x, long double) { return cosl(x); }, 12},
      {"atan2", trig::Atan2, [](long double y, long double x) { return atan2l(y, x); }, 60},
  };
  for (const Function& f : functions) {
    Bits bits{0x9E3779B97F4A7C15u};
    int judged = 0;
    for (int i = 0; i < 100000; ++i) {
      const double a = bits.Any(f.range);
      const double b = bits.Any(f.range);
      const long double wide = f.wide(a, b);
      const double nearest = static_cast<double>(wide);
      // The wide value's distance from the midpoint beside the nearest double, in ulps.
      const long double next = std::nextafter(nearest, wide > nearest ? INFINITY : -INFINITY);
      const long double half = (static_cast<long double>(next) - nearest) / 2;
      if (std::fabs((wide - nearest) - half) < std::fabs(half) * 0x1p-8L) continue;
      ++judged;
      const double ours = f.ours(a, b);
      ASSERT_TRUE(SameBits(ours, nearest)) << f.name << "(" << std::hexfloat << a << ", " << b
                                           << "): " << ours << " for " << nearest;
    }
    EXPECT_GT(judged, 99000) << f.name;
  }
}

TEST(Trig, EdgesAreTheCLibrarys) {
  const double inf = INFINITY;
  const double pi = 0x1.921fb54442d18p+1;
  struct Case {
    double y, x, atan2;
  };
  const Case cases[] = {
      {0.0, 1.0, 0.0},      {-0.0, 1.0, -0.0},         {0.0, -1.0, pi},
      {-0.0, -1.0, -pi},    {0.0, 0.0, 0.0},           {0.0, -0.0, pi},
      {-0.0, -0.0, -pi},    {1.0, 0.0, pi / 2},        {-1.0, -0.0, -pi / 2},
      {1.0, 1.0, pi / 4},   {-1.0, -1.0, -3 * pi / 4}, {1.0, inf, 0.0},
      {1.0, -inf, pi},      {inf, 1.0, pi / 2},        {inf, -inf, 3 * pi / 4},
      {-inf, inf, -pi / 4}, {1e-300, 1e300, 0.0},      {0x1p-149, -0x1p127, pi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "atan2(" << c.y << ", " << c.x << ")");
    EXPECT_TRUE(SameBits(trig::Atan2(c.y, c.x), c.atan2)) << trig::Atan2(c.y, c.x);
  }
  EXPECT_TRUE(std::isnan(trig::Atan2(NAN, 1.0)));
  EXPECT_TRUE(std::isnan(trig::Atan2(1.0, NAN)));
  EXPECT_TRUE(SameBits(trig::Sin(-0.0), -0.0));
  EXPECT_EQ(trig::Cos(0.0), 1.0);
  EXPECT_EQ(trig::Sin(pi), 0x1.1a62633145c07p-53);  // pi less the double nearest it
  EXPECT_TRUE(std::isnan(trig::Sin(inf)));
  EXPECT_TRUE(std::isnan(trig::Cos(NAN)));
}

// Over a grid and over positions as the game has them.
TEST(Trig, AngleToGivesWhatGlibcsAtan2Gives) {
  if (!IsGlibc()) GTEST_SKIP() << "the C library is not glibc";
  std::vector<float> pairs;
  for (int y = -300; y <= 300; ++y)
    for (int x = -300; x <= 300; ++x) pairs.insert(pairs.end(), {float(x), float(y)});
  Bits bits{12345};
  for (int i = 0; i < 100000; ++i) {
    const float x = static_cast<float>((bits.Next() % 2000000) / 1000.0 - 1000.0);
    const float y = static_cast<float>((bits.Next() % 2000000) / 1000.0 - 1000.0);
    pairs.insert(pairs.end(), {x, y});
  }
  for (size_t i = 0; i < pairs.size(); i += 2) {
    const float x = pairs[i];
    const float y = pairs[i + 1];
    ASSERT_EQ(AngleTo(x, y, 0.0f, 0.0f), AngleToWithLibrary(x, y))
        << std::hexfloat << "(" << x << ", " << y << ")";
  }
}

// Two arc tangents within two ulps of the truth (ours within half of one, glibc's within
// 0.53 wherever it has been measured) can only truncate to different degrees when the true
// direction lies within a few ulps of a step. Those directions are found here for every
// pair of floats whatever their size (a pair scaled by a power of two has the same arc
// tangent): the ratio of the smaller to the larger coordinate is P / Q * 2^e with 24-bit
// mantissas P and Q, so each step, octant and e leave an interval that P / Q must hit, and
// every Q is tried. At all of them AngleTo gives glibc's degree
// (and a result one ulp off would miss it on about a fifth of them).
struct StepPairs {
  int64_t tried = 0;
  int64_t oneUlpOff = 0;  // whose degree an arc tangent one ulp above ours would change
  int64_t wrong = 0;
  std::string first;

  [[gnu::noinline]] void Try(float dx, float dy) {
    const double ours = trig::Atan2(dx, dy);
    ++tried;
    oneUlpOff += DegreeOf(std::nextafter(ours, INFINITY)) != DegreeOf(ours);
    if (DegreeOf(ours) == AngleToWithLibrary(dx, dy)) return;
    if (wrong++ == 0) first = testing::PrintToString(dx) + ", " + testing::PrintToString(dy);
  }
};

TEST(Trig, AngleToIsGlibcsForEveryPairOfFloatsAtADegreeStep) {
  if (!IsGlibc()) GTEST_SKIP() << "the C library is not glibc";
#ifndef __OPTIMIZE__
  GTEST_SKIP() << "tries 6e9 mantissas: about 6 s optimised, far longer without";
#endif
  constexpr int kFixed = 38;  // bits of the interval's bounds, rounded outwards
  StepPairs pairs;
  for (int n = 181; n <= 540; ++n) {
    const double step = DegreeStep(n);
    const double ulp = std::nextafter(std::fabs(step), INFINITY) - std::fabs(step);
    const double ends[2] = {step - 2 * ulp, step + 3 * ulp};
    const float sinSign = trig::Sin(step) < 0.0 ? -1.0f : 1.0f;
    const float cosSign = trig::Cos(step) < 0.0 ? -1.0f : 1.0f;
    for (bool steep : {false, true}) {
      double w[2];
      for (int i = 0; i < 2; ++i) {
        const double s = std::fabs(trig::Sin(ends[i]));
        const double c = std::fabs(trig::Cos(ends[i]));
        w[i] = steep ? c / s : s / c;
      }
      const double lowest = std::fmin(w[0], w[1]) * (1.0 - 0x1p-50);
      const double highest = std::fmin(std::fmax(w[0], w[1]) * (1.0 + 0x1p-50), 1.0);
      if (lowest > 1.0) continue;
      for (int e = static_cast<int>(std::floor(std::log2(lowest))) - 1; e <= 0; ++e) {
        const double a = std::fmax(std::ldexp(lowest, -e), 0.5);
        const double b = std::fmin(std::ldexp(highest, -e), 2.0);
        if (a > b) continue;
        const int64_t low = static_cast<int64_t>(std::floor(std::ldexp(a, kFixed)));
        const int64_t high = static_cast<int64_t>(std::ceil(std::ldexp(b, kFixed)));
        for (int64_t q = 1 << 23; q < 1 << 24; ++q) {
          const int64_t first = (low * q + (int64_t{1} << kFixed) - 1) >> kFixed;
          const int64_t last = (high * q) >> kFixed;
          if (first > last) continue;  // nearly always
          for (int64_t p = std::max<int64_t>(first, 1 << 23);
               p <= std::min<int64_t>(last, (1 << 24) - 1); ++p) {
            const float smaller = std::ldexp(static_cast<float>(p), e - 14);
            const float larger = std::ldexp(static_cast<float>(q), -14);
            pairs.Try((steep ? larger : smaller) * sinSign, (steep ? smaller : larger) * cosSign);
          }
        }
      }
    }
  }
  EXPECT_EQ(pairs.wrong, 0) << "the first at (" << pairs.first << ")";
  EXPECT_GT(pairs.tried, 1000000);
  EXPECT_GT(pairs.oneUlpOff, pairs.tried / 10) << "the pairs do not lie at the steps";
}

}  // namespace
