// SPDX-License-Identifier: MIT
// The cosine and sine the quad renderer turns a quad by.
#pragma once

// The game turns quads by whole radians alone (a burst by one of 0..62, negated), and for
// those they come from a table of what glibc's cosf and sinf give: other C libraries round
// some of them otherwise (the browser build's sinf(34) is an ulp off glibc's). Any other
// angle (the game has none) goes to the C library.
void RotationOf(float angle, float& cosA, float& sinA);
