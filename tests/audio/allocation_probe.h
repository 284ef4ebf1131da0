// SPDX-License-Identifier: MIT
// The largest single malloc request made while a probe is running (operator new included).
#pragma once

#include <cstddef>

namespace allocation_probe {
void Start();
size_t Stop();  // the largest request since Start
}  // namespace allocation_probe
