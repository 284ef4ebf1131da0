// SPDX-License-Identifier: MIT
// Arithmetic that gives the same bits on every machine: only the IEEE basic operations,
// sqrt and floor, never the library's transcendental functions (whose last bits may differ
// between C libraries). The generated files must be identical wherever they are built.
#pragma once

#include <cmath>
#include <cstdint>

constexpr double kPi = 3.14159265358979323846;

// Sine of a phase given in turns (1.0 = a full circle).
inline double SineTurns(double turns) {
  double t = turns - std::floor(turns);  // 0 <= t < 1
  double sign = 1.0;
  if (t >= 0.5) {
    t -= 0.5;
    sign = -1.0;
  }
  if (t > 0.25) t = 0.5 - t;  // sin(pi - a) = sin(a)
  const double x = t * 2.0 * kPi;  // 0..pi/2
  const double x2 = x * x;
  // Taylor series to x^15; the error on [0, pi/2] is below 1e-11.
  double term = x, sum = x;
  for (int n = 1; n <= 7; ++n) {
    term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sign * sum;
}

inline double CosineTurns(double turns) { return SineTurns(turns + 0.25); }

// e^x for moderate x (|x| < 700).
inline double Exp(double x) {
  const double ln2 = 0.69314718055994530942;
  const double k = std::floor(x / ln2 + 0.5);
  const double r = x - k * ln2;  // |r| <= ln2 / 2
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 16; ++n) {
    term = term * r / static_cast<double>(n);
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

// A smooth soft clipper, tanh.
inline double Tanh(double x) {
  if (x > 20.0) return 1.0;
  if (x < -20.0) return -1.0;
  const double e = Exp(2.0 * x);
  return (e - 1.0) / (e + 1.0);
}

// The generator's own pseudo-random sequence (xorshift32), so that noise and scattered
// details come out the same on every run.
class Random {
 public:
  explicit Random(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1).
  double Signed() { return static_cast<double>(Next() >> 8) / 8388608.0 - 1.0; }
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 8) / 16777216.0; }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t state_;
};
