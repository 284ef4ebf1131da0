/*
 * Hands out pointers to this object's own members, which must outlive their users.
 */
#include "platform/memory/memory_platform.h"

namespace platform::memory {

Platform MemoryPlatform::Services() {
  return {&windows, &dialogs, &clock, &cursor, &com, &graphics, &input, &sound};
}

}  // namespace platform::memory
