// SPDX-License-Identifier: MIT
// The sound device over one SDL audio device. Static buffers keep their samples in the
// format they were created with; unlocking converts them to the device's format, outside
// the audio callback, and the callback only sums the playing ones (audio/mixer.h).
#include "platform/sdl/audio/sound_device.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/sdl/audio/conversion.h"
#include "platform/sdl/audio/mixer.h"
#include "platform/sdl/audio/sdl_sound.h"
#include "platform/sdl/text/messages.h"

namespace platform::sdl {

namespace {

constexpr Result OutOfMemory = static_cast<Result>(0x8007000Eu);
constexpr int PreferredRate = 44100;
constexpr int PreferredChannels = 2;
// At 44100 Hz this is about 23 ms of sound for each callback.
constexpr Uint16 CallbackFrames = 1024;

// The open SDL audio device and its mixer, shared by the device object and its buffers so
// that it stays open while any of them exists.
struct Core {
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec deviceFormat{};
  Mixer mixer;

  // Closing the device ends the callback while the mixer still exists, since members are destroyed
  // after this body. When the open failed, device is still 0 and CreateSoundDevice has shut the
  // subsystem itself, so it is not shut twice.
  ~Core() {
    if (device != 0) {
      SDL_CloseAudioDevice(device);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
};

// Keeps the audio callback from running for as long as the object lives. It cannot be copied,
// because a copy would unlock a second time.
class AudioLock {
 public:
  explicit AudioLock(const Core& core) : device_(core.device) { SDL_LockAudioDevice(device_); }
  ~AudioLock() { SDL_UnlockAudioDevice(device_); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

void MixCallback(void* userdata, Uint8* stream, int length) {
  auto* core = static_cast<Core*>(userdata);
  // SDL gives the length in bytes; the mixer counts 16-bit samples, with both channels included.
  core->mixer.Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 2);
}

// Holds a sound twice: data_ is what the program writes, and voice_.samples is the converted copy
// the callback reads. Positions follow the same split, with position_ in bytes of data_ and
// voice_.cursor in device samples. What the callback shares is touched under AudioLock; the rest
// belongs to the calling side alone.
class StaticBuffer final : public sound::Buffer {
 public:
  StaticBuffer(std::shared_ptr<Core> core, const sound::WaveFormat& format, uint32_t bytes)
      : core_(std::move(core)), format_(format), data_(bytes) {
    // The mixer keeps the address of voice_, so the buffer must stay where it was allocated. The
    // voice has no samples until the first successful Unlock, and Play before that starts nothing.
    AudioLock lock(*core_);
    core_->mixer.Add(&voice_);
  }

  Result Lock(uint32_t offset, uint32_t bytes, void** region1, uint32_t* bytes1,
              void** region2, uint32_t* bytes2, uint32_t flags) override {
    if (region1 == nullptr || bytes1 == nullptr || locked_) return sound::InvalidParam;
    const uint32_t size = static_cast<uint32_t>(data_.size());
    if (flags & sound::LockEntireBuffer) bytes = size;
    const uint32_t start = (flags & sound::LockFromWriteCursor) ? position_ : offset;
    if (bytes == 0 || bytes > size || start >= size) return sound::InvalidParam;
    // The buffer is treated as a ring. With 1000 bytes, a lock of 300 at 900 gives 100 bytes there
    // and 200 from the beginning. Without region2 the caller gets the first 100 alone.
    const uint32_t first = std::min(bytes, size - start);
    const uint32_t second = region2 != nullptr ? bytes - first : 0;
    *region1 = data_.data() + start;
    *bytes1 = first;
    if (region2 != nullptr) *region2 = second > 0 ? data_.data() : nullptr;
    if (bytes2 != nullptr) *bytes2 = second;
    locked_ = true;
    // Remembered so that Unlock can check that it is given back the regions handed out here.
    lockStart_ = start;
    lockFirst_ = first;
    lockSecond_ = second;
    return sound::SoundOk;
  }

  Result Unlock(void* region1, uint32_t bytes1, void* region2, uint32_t bytes2) override {
    // Fewer bytes than were locked are accepted, but not more. A refused call leaves the buffer
    // locked, so it can be unlocked again with the right values.
    if (!locked_ || region1 != data_.data() + lockStart_ || bytes1 > lockFirst_ ||
        bytes2 > lockSecond_ || (bytes2 > 0 && region2 != data_.data())) {
      return sound::InvalidParam;
    }
    // Cleared before the conversion, so a failure below still leaves the buffer unlocked. The
    // device then keeps the earlier converted samples, although data_ already holds the new bytes.
    locked_ = false;
    std::vector<int16_t> converted;
    try {
      // Converts all of data_ even when a small part was locked, since resampling has no simple
      // match between a piece of the source and a piece of the result.
      if (!ConvertToDevice(format_, data_, core_->deviceFormat, converted)) return platform::Fail;
    } catch (const std::bad_alloc&) {
      return OutOfMemory;
    }
    {
      AudioLock lock(*core_);
      voice_.samples.swap(converted);
      // Keeps a cursor that was set for longer samples from pointing past the new end.
      if (voice_.cursor > voice_.samples.size()) voice_.cursor = voice_.samples.size();
    }
    return sound::SoundOk;  // the old samples go with `converted`, outside the lock
  }

  Result Restore() override { return sound::SoundOk; }

  std::vector<int16_t> DeviceSamples() const {
    AudioLock lock(*core_);
    return voice_.samples;
  }

  Result SetCurrentPosition(uint32_t position) override {
    if (position >= data_.size()) return sound::InvalidParam;
    // Rounds down to a whole frame: with a blockAlign of 4, position 10 becomes 8. Otherwise
    // playback could start in the middle of a sample or with the channels swapped.
    position_ = position - position % format_.blockAlign;
    AudioLock lock(*core_);
    // A buffer that is playing jumps at once, from the next block mixed.
    voice_.cursor = DeviceCursor();
    return sound::SoundOk;
  }

  // Starts the buffer from its current position; a buffer already sounding is cut and
  // starts again from there.
  Result Play(uint32_t, uint32_t, uint32_t) override {
    AudioLock lock(*core_);
    // Playing moves voice_.cursor but never position_, so a repeated Play starts where
    // SetCurrentPosition last put it, not where the sound stopped. The arguments are not used: the
    // sound runs once to its end.
    voice_.cursor = DeviceCursor();
    voice_.playing = voice_.cursor < voice_.samples.size();
    return sound::SoundOk;
  }

  void Release() override {
    {
      // The inner scope unlocks before the delete. This buffer may hold the last reference to the
      // core, and deleting it then closes the device the lock still refers to.
      AudioLock lock(*core_);
      core_->mixer.Remove(&voice_);
    }
    delete this;
  }

 private:
  ~StaticBuffer() override = default;

  // The sample of the converted data that corresponds to the byte position.
  size_t DeviceCursor() const {
    // At 22050 Hz mono 16-bit, byte 2000 is frame 1000, which is frame 2000 at 44100 Hz and sample
    // 4000 in stereo. The result is held to the end of the samples, so it is 0 while nothing has
    // been converted. Callers hold the audio lock.
    const uint64_t frame = position_ / format_.blockAlign;
    const uint64_t deviceFrame =
        frame * static_cast<uint64_t>(core_->deviceFormat.freq) / format_.samplesPerSec;
    const uint64_t sample = deviceFrame * core_->deviceFormat.channels;
    return static_cast<size_t>(std::min<uint64_t>(sample, voice_.samples.size()));
  }

  std::shared_ptr<Core> core_;
  sound::WaveFormat format_;
  std::vector<uint8_t> data_;  // the samples as written, in the buffer's own format
  MixVoice voice_;
  uint32_t position_ = 0;      // play and write position, bytes
  bool locked_ = false;
  uint32_t lockStart_ = 0, lockFirst_ = 0, lockSecond_ = 0;
};

// Makes buffers that share its core, so releasing the device object leaves existing buffers
// playing. The SDL device closes when the last holder of the core goes.
class SoundDevice final : public sound::Device {
 public:
  explicit SoundDevice(std::shared_ptr<Core> core) : core_(std::move(core)) {}

  Result SetCooperativeLevel(WindowHandle, uint32_t) override { return sound::SoundOk; }

  Result CreateSoundBuffer(const sound::BufferDescription& description,
                           sound::Buffer** buffer) override {
    if (buffer == nullptr) return sound::InvalidParam;
    *buffer = nullptr;
    if (description.format == nullptr) return sound::InvalidParam;
    // This check must come before ConversionFits, which divides by blockAlign and samplesPerSec;
    // accepted formats have neither at 0.
    if (!sound::IsAcceptedBufferFormat(*description.format, description.bufferBytes)) {
      return sound::BadFormat;
    }
    if (!ConversionFits(*description.format, description.bufferBytes)) return OutOfMemory;
    try {
      *buffer = new StaticBuffer(core_, *description.format, description.bufferBytes);
    } catch (const std::bad_alloc&) {
      return OutOfMemory;
    }
    return sound::SoundOk;
  }

  void Release() override { delete this; }

  const SDL_AudioSpec& DeviceFormat() const { return core_->deviceFormat; }

 private:
  ~SoundDevice() override = default;

  // Whether converting a buffer of this format and size stays within MaxConversionBytes;
  // when not, it says so, as a sound that is left out.
  bool ConversionFits(const sound::WaveFormat& format, uint32_t bytes) const {
    const uint64_t cost = ConversionBytes(format, bytes, core_->deviceFormat);
    // A cost of 0, a format SDL cannot convert, passes here as well; Unlock is where that shows,
    // as Fail.
    if (cost <= MaxConversionBytes) return true;
    // For the message only, in whole seconds. For example, 5000 bytes of 8-bit mono at 100 Hz are
    // 50 s, and at 7056 times their size they would take 33 MiB.
    const uint64_t frames = bytes / format.blockAlign;
    TellUser("a sound of " + std::to_string(frames / format.samplesPerSec) + " s at " +
             std::to_string(format.samplesPerSec) + " Hz would take " +
             std::to_string(cost >> 20) + " MiB to convert to the device's " +
             std::to_string(core_->deviceFormat.freq) + " Hz (at most " +
             std::to_string(MaxConversionBytes >> 20) + " MiB); it is left out");
    return false;
  }
  std::shared_ptr<Core> core_;
};

void ReportNoAudio() {
  // Told once per run, however often the program tries to create a device.
  static bool reported = false;
  if (reported) return;
  reported = true;
  TellUser(std::string("no audio device (SDL: ") + SDL_GetError() + "); the game runs silent");
}

}  // namespace

Result CreateSoundDevice(sound::Device** out) {
  if (out == nullptr) return sound::InvalidParam;
  *out = nullptr;
  // SDL counts these initialisations, so a success here is matched by one quit: below when the
  // open fails, else in the destructor of Core.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ReportNoAudio();
    return sound::NoDriver;
  }
  auto core = std::make_shared<Core>();
  SDL_AudioSpec want{};
  want.freq = PreferredRate;
  want.format = AUDIO_S16SYS;
  want.channels = PreferredChannels;
  want.samples = CallbackFrames;
  want.callback = MixCallback;
  // A bare pointer that holds no reference. It stays good because the core never moves on the heap
  // and closes the device before it goes.
  want.userdata = core.get();
  // Rate and channel count may differ from the request, and deviceFormat receives what was
  // granted. The sample format may not, so SDL converts it itself where needed and the callback
  // can always write 16-bit samples.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &core->deviceFormat,
                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device == 0) {
    // Reported before the quit, while SDL still has the reason the open failed.
    ReportNoAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return sound::NoDriver;
  }
  core->device = device;
  // SDL opens a device paused; the callback starts here, once the core is complete, and gives
  // silence until a buffer plays.
  SDL_PauseAudioDevice(device, 0);
  *out = new SoundDevice(std::move(core));
  return sound::SoundOk;
}

bool ConvertedSamples(sound::Buffer* buffer, std::vector<int16_t>& samples) {
  // Null, or a buffer of another implementation, gives false and leaves samples as they were.
  auto* sdlBuffer = dynamic_cast<StaticBuffer*>(buffer);
  if (sdlBuffer == nullptr) return false;
  samples = sdlBuffer->DeviceSamples();
  return true;
}

bool SoundDeviceFormat(sound::Device* device, int& rate, int& channels) {
  auto* sdlDevice = dynamic_cast<SoundDevice*>(device);
  if (sdlDevice == nullptr) return false;
  rate = sdlDevice->DeviceFormat().freq;
  channels = sdlDevice->DeviceFormat().channels;
  return true;
}

}  // namespace platform::sdl
