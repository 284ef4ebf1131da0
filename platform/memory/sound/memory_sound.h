// SPDX-License-Identifier: MIT
// The sound device and its static buffers in memory: what is unlocked into a buffer is kept,
// and every Play is noted in the play log, with the frame it was played in.
//
// Log lines:   DirectSoundCreate
// Sound:       SetCooperativeLevel Sound <hwnd> <level>
//              CreateSoundBuffer <size> 0x<flags> <bytes> <tag> <channels> <rate> <bits>
//              Lock <buffer> <offset> <bytes> 0x<flags>   Unlock <buffer> <bytes1> <bytes2>
//              Restore <buffer>   SetCurrentPosition <buffer> <position>
//              Play <buffer> <reserved> <priority> 0x<flags>
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/memory/call_log.h"
#include "platform/sound.h"

namespace platform::memory {

class MemoryGraphics;
class MemorySound;

// One Play of a sound buffer.
struct PlayRecord {
  const sound::Buffer* buffer = nullptr;
  int bufferId = 0;
  uint32_t position = 0;  // the play position it started from
  uint64_t sequence = 0;  // counts every Play, from 0
  uint64_t frame = 0;     // BeginScene calls made so far (the step it was played in)
};

class MemoryBuffer final : public sound::Buffer, public MemoryObject {
 public:
  MemoryBuffer(CallLog* log, int id, MemorySound* sound,
               const sound::BufferDescription& description);
  // The write cursor is always 0: region 1 is the whole length asked for, region 2 empty
  // (a lock from an offset wraps into region 2). While lost, BufferLost until Restore.
  Result Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1,
              void** region2, uint32_t* bytes2, uint32_t flags) override;
  // Keeps what was written into the locked regions (they are a staging copy until then).
  Result Unlock(void* region1, uint32_t bytes1, void* region2, uint32_t bytes2) override;
  Result Restore() override;
  Result SetCurrentPosition(uint32_t position) override;
  Result Play(uint32_t reserved, uint32_t priority, uint32_t flags) override;
  void Release() override;

  void Lose() { lost_ = true; }
  bool lost() const { return lost_; }
  // The description given; its format points at format(), a copy of the one given.
  const sound::BufferDescription& description() const { return description_; }
  const sound::WaveFormat& format() const { return format_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }  // what Unlock kept
  uint32_t position() const { return position_; }
  int playCount() const { return playCount_; }
  bool locked() const { return locked_; }

 private:
  MemorySound* sound_;
  sound::BufferDescription description_;
  sound::WaveFormat format_;
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> staging_;
  bool locked_ = false, lost_ = false;
  uint32_t lockStart_ = 0;
  uint32_t position_ = 0;
  int playCount_ = 0;
};

class MemorySoundDevice final : public sound::Device, public MemoryObject {
 public:
  MemorySoundDevice(CallLog* log, int id, MemorySound* sound)
      : MemoryObject(log, "SoundDevice", id), sound_(sound) {}
  Result SetCooperativeLevel(WindowHandle window, uint32_t level) override;
  // Descriptions of size 20 or 36 with a format that IsAcceptedBufferFormat takes;
  // BadFormat (and no buffer) otherwise.
  Result CreateSoundBuffer(const sound::BufferDescription& description,
                           sound::Buffer** buffer) override;
  void Release() override;

  WindowHandle cooperativeWindow() const { return window_; }
  uint32_t cooperativeLevel() const { return level_; }

 private:
  MemorySound* sound_;
  WindowHandle window_ = 0;
  uint32_t level_ = 0;
};

class MemorySound final : public SoundService {
 public:
  // A Play notes the frame: how many scenes graphics has begun.
  MemorySound(CallLog& log, const MemoryGraphics& graphics) : log_(log), graphics_(graphics) {}

  const std::vector<std::unique_ptr<MemorySoundDevice>>& Devices() const { return devices_; }
  const std::vector<std::unique_ptr<MemoryBuffer>>& Buffers() const { return buffers_; }
  void LoseBuffers();  // every live buffer is lost until restored
  const std::vector<PlayRecord>& Plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }

  Result DirectSoundCreate(sound::Device** out) override;

 private:
  friend class MemoryBuffer;
  friend class MemorySoundDevice;

  void RecordPlay(const MemoryBuffer& buffer);

  CallLog& log_;
  const MemoryGraphics& graphics_;
  std::vector<std::unique_ptr<MemorySoundDevice>> devices_;
  std::vector<std::unique_ptr<MemoryBuffer>> buffers_;
  std::vector<PlayRecord> plays_;
  uint64_t playSequence_ = 0;
};

}  // namespace platform::memory
