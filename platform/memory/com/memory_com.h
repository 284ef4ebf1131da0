// SPDX-License-Identifier: MIT
// COM and the music objects in memory: CoInitialize is counted, and the performances and
// loaders CoCreateInstance hands out are kept for the test to inspect.
//
// Log lines:   CoInitialize   CoUninitialize   CoCreateInstance Performance|Loader
// Music:       Init <hasSoundDevice> <hwnd>   AddPort   Stop
#pragma once

#include <memory>
#include <vector>

#include "platform/com.h"
#include "platform/memory/call_log.h"

namespace platform::memory {

// What a COM object request before CoInitialize gives.
constexpr Result NotInitialized = static_cast<Result>(0x800401F0u);

class MemoryPerformance final : public music::Performance, public MemoryObject {
 public:
  MemoryPerformance(CallLog* log, int id) : MemoryObject(log, "Performance", id) {}
  Result Init(sound::Device* soundDevice, WindowHandle window) override;
  Result AddPort() override;
  Result Stop() override;
  void Release() override;

  bool initialised() const { return initialised_; }
  sound::Device* soundDevice() const { return soundDevice_; }
  int portCount() const { return ports_; }
  int stopCount() const { return stops_; }

 private:
  bool initialised_ = false;
  sound::Device* soundDevice_ = nullptr;
  int ports_ = 0, stops_ = 0;
};

class MemoryLoader final : public music::Loader, public MemoryObject {
 public:
  MemoryLoader(CallLog* log, int id) : MemoryObject(log, "Loader", id) {}
  void Release() override;
};

class MemoryCom final : public ComService {
 public:
  explicit MemoryCom(CallLog& log) : log_(log) {}

  int CoInitializeCount() const { return coInit_; }  // CoInitialize minus CoUninitialize
  const std::vector<std::unique_ptr<MemoryPerformance>>& Performances() const {
    return performances_;
  }
  const std::vector<std::unique_ptr<MemoryLoader>>& Loaders() const { return loaders_; }

  Result CoInitialize() override;
  void CoUninitialize() override;
  Result CoCreateInstance(music::ObjectClass objectClass, void** object) override;

 private:
  CallLog& log_;
  int coInit_ = 0;
  std::vector<std::unique_ptr<MemoryPerformance>> performances_;
  std::vector<std::unique_ptr<MemoryLoader>> loaders_;
};

}  // namespace platform::memory
