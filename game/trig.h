// Sine, cosine and arc tangent of our own for the steering, in place of the C library's,
// whose last bits differ from one C library to the next: the browser build's disagrees with
// glibc on 20 of the 361 cosines and sines of the whole degrees the piranhas steer by, and
// on about one atan2 in six. Ours are correctly rounded: worked out in double-double
// arithmetic (about 106 bits) from additions, multiplications, divisions and square roots
// alone, which every build rounds alike, then rounded to double once. So they give the same
// bits on every build: glibc's sines and cosines of the headings 0..359 degrees, and
// AngleTo's whole degrees as glibc's atan2 gives them (it misses correct rounding by an ulp
// about once in a thousand, and never thereby moves a whole degree). The tests hold them
// to that.
#pragma once

namespace trig {

// For |x| < 2^20; beyond that (never in the game) the C library's.
double Sin(double x);
double Cos(double x);
// The angle of the point (x, y) in -pi..pi, as the C library's atan2(y, x), its signed
// zeros, infinities and NaNs included.
double Atan2(double y, double x);

}  // namespace trig
