// SPDX-License-Identifier: MIT
// COM and the music objects in memory.
#include "platform/memory/com/memory_com.h"

namespace platform::memory {

Result MemoryCom::CoInitialize() {
  Result failure = Ok;
  if (log_.Enter(failure, "CoInitialize")) return failure;
  ++coInit_;
  return Ok;
}

void MemoryCom::CoUninitialize() {
  Result failure = Ok;
  if (log_.Enter(failure, "CoUninitialize")) return;
  // An unmatched call is still logged, but the count stays at 0, so one extra CoUninitialize
  // cannot cancel a later CoInitialize.
  if (coInit_ <= 0) {
    log_.Error("CoUninitialize without CoInitialize");
    return;
  }
  --coInit_;
}

Result MemoryCom::CoCreateInstance(music::ObjectClass objectClass, void** object) {
  const bool performance = objectClass == music::ObjectClass::Performance;
  Result failure = Ok;
  // Cleared before any check, so the caller holds null after an injected failure as well as after
  // NotInitialized.
  if (object) *object = nullptr;
  if (log_.Enter(failure, "CoCreateInstance %s", performance ? "Performance" : "Loader"))
    return failure;
  if (object == nullptr) return static_cast<Result>(0x80004003u);  // a null out-pointer
  if (coInit_ <= 0) return NotInitialized;
  if (performance) {
    // The id is the vector's size before the push, so the first performance gets 0. The vector
    // holds pointers, so growing it leaves objects already handed out where they are. The cast to
    // the interface matters because the caller gets a void pointer and the class has two bases.
    performances_.push_back(
        std::make_unique<MemoryPerformance>(&log_, static_cast<int>(performances_.size())));
    *object = static_cast<music::Performance*>(performances_.back().get());
  } else {
    loaders_.push_back(std::make_unique<MemoryLoader>(&log_, static_cast<int>(loaders_.size())));
    *object = static_cast<music::Loader*>(loaders_.back().get());
  }
  return Ok;
}

Result MemoryPerformance::Init(sound::Device* soundDevice, WindowHandle window) {
  Result failure = Ok;
  if (Enter(failure, "Init %d %llu", soundDevice ? 1 : 0,
            static_cast<unsigned long long>(window)))
    return failure;
  // A repeated Init leaves the first sound device in place.
  if (initialised_) return platform::Fail;  // already initialised
  initialised_ = true;
  soundDevice_ = soundDevice;
  return Ok;
}

Result MemoryPerformance::AddPort() {
  Result failure = Ok;
  if (Enter(failure, "AddPort")) return failure;
  if (!initialised_) return platform::Fail;
  ++ports_;
  return Ok;
}

Result MemoryPerformance::Stop() {
  Result failure = Ok;
  if (Enter(failure, "Stop")) return failure;
  ++stops_;
  return Ok;
}

// This only logs and marks the object released; the memory stays with MemoryCom's vector.
void MemoryPerformance::Release() { LogRelease(); }
void MemoryLoader::Release() { LogRelease(); }

}  // namespace platform::memory
