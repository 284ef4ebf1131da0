// SPDX-License-Identifier: MIT
// The sound device, its static buffers and the play log in memory.
#include "platform/memory/sound/memory_sound.h"

#include <cstring>

#include "platform/memory/graphics/memory_graphics.h"

namespace platform::memory {

namespace {
// Upper limit that CreateSoundBuffer checks before any memory is allocated for the buffer.
constexpr uint32_t MaxBufferBytes = 0x0FFFFFFF;
}

Result MemorySound::DirectSoundCreate(sound::Device** out) {
  Result failure = Ok;
  // Cleared before anything can fail, so the caller is not left with a stale pointer. A null out
  // is refused only after Enter, so that call still passes through the log.
  if (out) *out = nullptr;
  if (log_.Enter(failure, "DirectSoundCreate")) return failure;
  if (out == nullptr) return sound::InvalidParam;
  // The id is the index the device is about to take, as size() is read before the push. The vector
  // owns the device and the caller only borrows it.
  devices_.push_back(
      std::make_unique<MemorySoundDevice>(&log_, static_cast<int>(devices_.size()), this));
  *out = devices_.back().get();
  return sound::SoundOk;
}

void MemorySound::LoseBuffers() {
  for (auto& buffer : buffers_)
    if (!buffer->released()) buffer->Lose();
}

void MemorySound::RecordPlay(const MemoryBuffer& buffer) {
  // The number advances even while recording is off, and ClearPlays does not reset it. If the
  // second of three plays goes unrecorded, the log holds sequences 0 and 2.
  const uint64_t sequence = playSequence_++;
  if (log_.recording())
    plays_.push_back(
        PlayRecord{&buffer, buffer.id(), buffer.position(), sequence, graphics_.Frame()});
}

Result MemorySoundDevice::SetCooperativeLevel(WindowHandle window, uint32_t level) {
  Result failure = Ok;
  if (Enter(failure, "SetCooperativeLevel Sound %llu %u", static_cast<unsigned long long>(window),
            level))
    return failure;
  window_ = window;
  level_ = level;
  return sound::SoundOk;
}

Result MemorySoundDevice::CreateSoundBuffer(const sound::BufferDescription& description,
                                            sound::Buffer** buffer) {
  Result failure = Ok;
  if (buffer) *buffer = nullptr;
  // Stands in for a missing format so that the log line below can read its fields. The null format
  // itself is refused afterwards.
  const sound::WaveFormat none{};
  const sound::WaveFormat& f = description.format ? *description.format : none;
  if (Enter(failure, "CreateSoundBuffer %u 0x%x %u %u %u %u %u", description.size,
            description.flags, description.bufferBytes, f.formatTag, f.channels,
            f.samplesPerSec, f.bitsPerSample))
    return failure;
  if (buffer == nullptr || (description.size != 20 && description.size != 36) ||
      description.format == nullptr || description.bufferBytes > MaxBufferBytes)
    return sound::InvalidParam;
  if (!sound::IsAcceptedBufferFormat(f, description.bufferBytes)) return sound::BadFormat;
  // Buffers belong to the service, not to the device, so ids run on across all devices and
  // LoseBuffers reaches every one of them.
  auto& buffers = sound_->buffers_;
  buffers.push_back(std::make_unique<MemoryBuffer>(log_, static_cast<int>(buffers.size()), sound_,
                                                   description));
  *buffer = buffers.back().get();
  return sound::SoundOk;
}

void MemorySoundDevice::Release() { LogRelease(); }

MemoryBuffer::MemoryBuffer(CallLog* log, int id, MemorySound* sound,
                           const sound::BufferDescription& description)
    : MemoryObject(log, "Buffer", id),
      sound_(sound),
      description_(description),
      format_(*description.format),
      bytes_(description.bufferBytes, 0) {
  // The copied description still points at the caller's format, which may be gone after this call,
  // so it is turned to the copy held here. The format must not be null; CreateSoundBuffer checks
  // that first.
  description_.format = &format_;
}

Result MemoryBuffer::Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1,
                          void** region2, uint32_t* bytes2, uint32_t flags) {
  Result failure = Ok;
  if (region1) *region1 = nullptr;
  if (bytes1) *bytes1 = 0;
  if (region2) *region2 = nullptr;
  if (bytes2) *bytes2 = 0;
  if (Enter(failure, "Lock %d %u %u 0x%x", id_, offset, bytes, flags)) return failure;
  if (lost_) return sound::BufferLost;
  const uint32_t size = static_cast<uint32_t>(bytes_.size());
  uint32_t start = offset;
  if (flags & sound::LockFromWriteCursor) start = 0;  // the write cursor never moves here
  if (flags & sound::LockEntireBuffer) {
    start = 0;
    bytes = size;
  }
  // A second Lock before Unlock is refused, as it would replace the staging copy that the first
  // caller is writing into.
  if (region1 == nullptr || bytes1 == nullptr || bytes == 0 || bytes > size || start >= size ||
      locked_)
    return sound::InvalidParam;
  // The part that fits before the end; the rest wraps to the start. With size 100, offset 80 and
  // 50 bytes asked for, region 1 gets 20 bytes and region 2 gets 30, so a wrapping lock needs both
  // region 2 pointers.
  const uint32_t first = size - start < bytes ? size - start : bytes;
  if (first < bytes && (region2 == nullptr || bytes2 == nullptr)) return sound::InvalidParam;
  // The whole buffer is copied, so bytes the caller leaves unwritten go back unchanged at Unlock.
  staging_ = bytes_;
  lockStart_ = start;
  locked_ = true;
  *region1 = staging_.data() + start;
  *bytes1 = first;
  if (first < bytes) {
    *region2 = staging_.data();
    *bytes2 = bytes - first;
  }
  return sound::SoundOk;
}

Result MemoryBuffer::Unlock(void* region1, uint32_t bytes1, void* region2, uint32_t bytes2) {
  Result failure = Ok;
  if (Enter(failure, "Unlock %d %u %u", id_, bytes1, bytes2)) return failure;
  // Lock keeps lockStart_ below size, so the subtraction in the check cannot wrap once locked_
  // holds.
  const uint32_t size = static_cast<uint32_t>(bytes_.size());
  // The regions must be the ones Lock handed out.
  if (!locked_ || region1 != staging_.data() + lockStart_ || bytes1 > size - lockStart_ ||
      (bytes2 > 0 && (region2 != staging_.data() || bytes2 > lockStart_)))
    return sound::InvalidParam;
  std::memcpy(bytes_.data() + lockStart_, region1, bytes1);
  if (bytes2 > 0) std::memcpy(bytes_.data(), region2, bytes2);
  // Reached only on success. A failed Unlock leaves the lock and the staging copy in place, so it
  // can be tried again with the same regions.
  locked_ = false;
  staging_.clear();
  return sound::SoundOk;
}

Result MemoryBuffer::Restore() {
  Result failure = Ok;
  if (Enter(failure, "Restore %d", id_)) return failure;
  // Only the flag changes: the bytes kept before the loss are still there.
  lost_ = false;
  return sound::SoundOk;
}

Result MemoryBuffer::SetCurrentPosition(uint32_t position) {
  Result failure = Ok;
  if (Enter(failure, "SetCurrentPosition %d %u", id_, position)) return failure;
  // The position must lie inside the buffer: with 100 bytes, 99 is accepted and 100 is not.
  if (position >= bytes_.size()) return sound::InvalidParam;
  position_ = position;
  return sound::SoundOk;
}

Result MemoryBuffer::Play(uint32_t reserved, uint32_t priority, uint32_t flags) {
  Result failure = Ok;
  if (Enter(failure, "Play %d %u %u 0x%x", id_, reserved, priority, flags)) return failure;
  if (reserved != 0) return sound::InvalidParam;
  if (lost_) return sound::BufferLost;
  // Counted and noted only once every check has passed. Playing does not move position_, so a
  // later Play starts from the same place unless SetCurrentPosition changes it.
  ++playCount_;
  sound_->RecordPlay(*this);
  return sound::SoundOk;
}

void MemoryBuffer::Release() { LogRelease(id_); }

}  // namespace platform::memory
