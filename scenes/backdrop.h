// SPDX-License-Identifier: MIT
// The sea backdrop both scenes draw: sky band, water and sea floor behind the objects, the
// shimmering surface in front of them. Both layers scroll with the camera.
#pragma once

#include <cstdint>

// Animation counter of the surface layer, 0..39; every call of DrawBackdrop advances it.
extern int32_t backdropCycle;

// front = false draws the back layer, true the front layer.
void DrawBackdrop(bool front);
