// SPDX-License-Identifier: MIT
// The cosine and sine that turn a quad: glibc's cosf and sinf, from a table where the game
// turns quads (whole radians).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/rotation.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every whole radian a burst can be turned by (0..62, negated) and its mirror, and angles
// beside and beyond the table, which go to the C library.
TEST(Rotation, IsWhatGlibcsCosfAndSinfGive) {
#ifndef __GLIBC__
  GTEST_SKIP() << "the C library is not glibc";
#endif
  std::vector<float> angles;
  for (int n = -62; n <= 62; ++n) angles.push_back(static_cast<float>(n));
  for (float other : {-0.0f, 0.5f, -33.999998f, 62.5f, 63.0f, -63.0f, 1e6f})
    angles.push_back(other);
  for (float angle : angles) {
    SCOPED_TRACE(testing::Message() << angle << " radians");
    float cosA = 0.0f;
    float sinA = 0.0f;
    RotationOf(angle, cosA, sinA);
    EXPECT_TRUE(SameBits(cosA, std::cos(angle))) << std::hexfloat << cosA;
    EXPECT_TRUE(SameBits(sinA, std::sin(angle))) << std::hexfloat << sinA;
  }
}

}  // namespace
