#include "allocation_probe.h"

#include <atomic>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NAKRULEN_PROBE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NAKRULEN_PROBE_ASAN 1
#endif

namespace {
std::atomic<bool> running{false};
std::atomic<size_t> largest{0};

void Note(size_t size) {
  if (!running.load(std::memory_order_relaxed)) return;
  size_t seen = largest.load(std::memory_order_relaxed);
  while (size > seen && !largest.compare_exchange_weak(seen, size)) {
  }
}
}  // namespace

#if defined(NAKRULEN_PROBE_ASAN)
// Under AddressSanitizer the sanitizer owns malloc; it reports every allocation to a hook.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, size_t size) { Note(size); }
void OnFree(const volatile void*) {}
bool installed = false;
}  // namespace
namespace allocation_probe {
void Start() {
  if (!installed) installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  largest = 0;
  running = true;
}
}  // namespace allocation_probe
#else
// Otherwise this program's malloc stands in front of the C library's.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* malloc(size_t size) {
  Note(size);
  return __libc_malloc(size);
}
namespace allocation_probe {
void Start() {
  largest = 0;
  running = true;
}
}  // namespace allocation_probe
#endif

namespace allocation_probe {
size_t Stop() {
  running = false;
  return largest.load();
}
}  // namespace allocation_probe
