// SPDX-License-Identifier: MIT
// The sound device and the sixteen slots played by number.
#include "audio/sound.h"

#include "app/state/shell_state.h"

platform::sound::Device* soundDevice = nullptr;
SoundSlot soundSlots[SoundSlotCount] = {};

bool InitSound() {
  using namespace platform::sound;
  if (platform::Sound().DirectSoundCreate(&soundDevice) != SoundOk) return false;
  // Failing here leaves the device in soundDevice, where ReleaseSounds still finds it.
  if (soundDevice->SetCooperativeLevel(mainWindow, CooperativeNormal) != SoundOk) return false;
  return true;
}

PlaySoundListener playSoundListener = nullptr;

void PlaySound(int32_t slot) {
  if (playSoundListener != nullptr) playSoundListener(slot);
  if (slot < 0 || slot >= SoundSlotCount || soundSlots[slot] == nullptr) return;
  // A slot has one buffer, so playing it again restarts the sound from its beginning instead of
  // layering a second copy.
  soundSlots[slot]->SetCurrentPosition(0);
  soundSlots[slot]->Play(0, 0, 0);
}

void ReleaseSounds() {
  for (SoundSlot& slot : soundSlots) {
    platform::ReleaseAndClear(slot);
  }
  // The device goes last, after the buffers it created.
  platform::ReleaseAndClear(soundDevice);
}
