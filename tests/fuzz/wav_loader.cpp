// SPDX-License-Identifier: MIT
// libFuzzer target: any bytes as a WAV file, loaded into a sound slot of the memory
// platform's sound device, played and released. The loader must refuse or load, never
// crash, read out of bounds, leak or take memory the file cannot fill.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/state/shell_state.h"
#include "audio/sound.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/scratch_dir.h"

namespace {

// The input's file, in a folder of our own removed when the fuzzer ends.
const std::string& InputPath() {
  static const testsupport::ScratchDir folder;
  static const std::string path = folder.File("input.wav");
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = InputPath();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  platform::memory::MemoryPlatform mem;
  platform::Install(mem.Services());
  ResetAppState();
  if (!InitSound()) std::abort();
  const bool loaded = LoadSound(path.c_str(), 0);
  auto* buffer = dynamic_cast<platform::memory::MemoryBuffer*>(soundSlots[0]);
  if (loaded) {
    // A loaded slot holds a buffer the device accepted, filled with no more than the file.
    if (buffer == nullptr || buffer->bytes().size() > size ||
        !platform::sound::IsAcceptedBufferFormat(buffer->format(), buffer->description().bufferBytes)) {
      std::abort();
    }
  }
  PlaySound(0);
  ReleaseSounds();
  if (soundDevice != nullptr || soundSlots[0] != nullptr || !mem.Errors().empty()) std::abort();
  platform::Uninstall();
  return 0;
}
