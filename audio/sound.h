// SPDX-License-Identifier: MIT
// Sixteen sound slots filled from WAV files, and the music performance kept for the run.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int SoundSlotCount = 16;
using SoundSlot = platform::sound::Buffer*;

extern platform::sound::Device* soundDevice;
extern SoundSlot soundSlots[SoundSlotCount];
extern platform::music::Performance* musicPerformance;
extern platform::music::Loader* musicLoader;

bool InitSound();
bool LoadSound(const char* fileName, int32_t slot);
bool LoadWave(const char* fileName, int32_t slot);
bool CreateSlotBuffer(int32_t slot, uint32_t size, const platform::sound::WaveFormat& format);
bool FillSlotBuffer(platform::sound::Buffer* buffer, const uint8_t* samples, uint32_t size);
void PlaySound(int32_t slot);
// Told of every PlaySound call, whether or not the slot holds a sound (the replay tool's
// trace lists them); none by default.
using PlaySoundListener = void (*)(int32_t slot);
extern PlaySoundListener playSoundListener;
void ReleaseSounds();
bool InitMusic();
void ReleaseMusic();
