// SPDX-License-Identifier: MIT
// A library that, like many a system library, holds memory through a global of its own until
// the program ends, and so leaves it behind when it is unloaded before.
#include <cstdlib>

extern "C" {
void* nakrulenHeldByTheLibrary = nullptr;  // exported, so that nothing optimises it away

void HoldMemory() { nakrulenHeldByTheLibrary = std::malloc(128); }
}
