// SPDX-License-Identifier: MIT
// The helpers the behaviours share: the box overlap search, and the distance and the
// whole-degree steering between two points.
#pragma once

#include <cstdint>

// The lowest active slot other than self, of the given side and not dying, whose box
// overlaps the box of self; -1 when there is none. Depth plays no part.
int32_t FindOverlap(int32_t self, int32_t side);
float Distance(float ax, float ay, float bx, float by);
// Whole degrees 0..359: 0 along +second coordinate, 90 along -first, 180 along -second,
// 270 along +first coordinate.
int32_t AngleTo(float ax, float ay, float bx, float by);
// Adds a step along a degree angle: px by -sin(angle) x step, py by -cos(angle) x step.
void MoveAlongAngle(float angle, float& px, float& py, float step);
