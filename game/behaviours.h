// SPDX-License-Identifier: MIT
// The behaviour of each object kind, one update of the object in the given slot.
#pragma once

#include <cstdint>

enum PiranhaState : int32_t { Idle = 0, Dart = 3, Bite = 4, Dying = 5 };

void UpdateSubmarine(int32_t index);
void UpdatePiranha(int32_t index);
void UpdateTorpedo(int32_t index);
void UpdateBubble(int32_t index);
void UpdateBurst(int32_t index);
