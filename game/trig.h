// SPDX-License-Identifier: MIT
// Sine, cosine and arc tangent of our own for the steering, in place of the C library's,
// whose last bits differ from one C library to the next: the browser build's disagrees with
// glibc on the cosine or the sine of 20 of the 360 headings (whole degrees) the piranhas
// steer by, and on about one atan2 in five. Ours are correctly rounded: worked out in
// double-double arithmetic (about 106 bits) from additions, multiplications, divisions and
// square roots alone, which every build rounds alike, then rounded to double once. So they
// give the same bits on every build: glibc's sines and cosines of the headings, and
// AngleTo's whole degrees as glibc's atan2 gives them for every pair of floats. (That one
// misses correct rounding by an ulp about once in a thousand inputs, and its last bits even
// differ between x86-64 processors with and without fused multiply-adds, but never where a
// degree changes: the tests try every pair of floats whose direction lies there.)
#pragma once

namespace trig {

// For |x| < 2^20; beyond that (never in the game) the C library's.
double Sin(double x);
double Cos(double x);
// The angle of the point (x, y) in -pi..pi, as the C library's atan2(y, x), its signed
// zeros, infinities and NaNs included.
double Atan2(double y, double x);

}  // namespace trig
