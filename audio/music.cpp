// SPDX-License-Identifier: MIT
// The music performance and loader: created at start-up, stopped and released at the end.
// Nothing is ever loaded or played through them.
#include "app/state/shell_state.h"
#include "audio/sound.h"

platform::music::Performance* musicPerformance = nullptr;
platform::music::Loader* musicLoader = nullptr;

bool InitMusic() {
  using platform::music::ObjectClass;
  void* object = nullptr;
  platform::Com().CoCreateInstance(ObjectClass::Performance, &object);
  musicPerformance = static_cast<platform::music::Performance*>(object);
  if (musicPerformance == nullptr) return false;
  if (musicPerformance->Init(soundDevice, mainWindow) < 0) return false;
  if (musicPerformance->AddPort() < 0) return false;
  object = nullptr;
  platform::Com().CoCreateInstance(ObjectClass::Loader, &object);
  musicLoader = static_cast<platform::music::Loader*>(object);
  if (musicLoader == nullptr) return false;
  return true;
}

void ReleaseMusic() {
  if (musicPerformance != nullptr) musicPerformance->Stop();
  platform::ReleaseAndClear(musicLoader);
  platform::ReleaseAndClear(musicPerformance);
}
