// SPDX-License-Identifier: MIT
// Inside the row functions (pixel_rows.h): the sets as their sources define them.
#pragma once

#include "platform/sdl/graphics/pixel_rows.h"

namespace platform::sdl {

namespace plain {
extern const PixelRowFunctions kRows;
void OpaqueBits(const uint32_t* from, int n, uint64_t* bits);
void StepTexels(const TexelSteps16& steps, int n, uint32_t* to);
}
namespace sse2 {
// Without SSE2 in the build, one pixel at a time like the plain set.
extern const PixelRowFunctions kRows;
}
namespace avx2 {
// Null where the build is not for x86 or the processor lacks AVX2.
const PixelRowFunctions* Rows();
}

}  // namespace platform::sdl
