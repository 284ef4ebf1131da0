/*
 * Brings a whole buffer to the device's format by one of two ways. Samples that already have the
 * device's layout are copied; others go through an SDL converter built from the two formats. The
 * size estimate takes the same decision as the conversion, so the two must change together.
 */
#include "platform/sdl/audio/conversion.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform::sdl {

namespace {

SDL_AudioFormat SourceFormat(const sound::WaveFormat& format) {
  return format.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
}

// Wave data is little-endian, so on a big-endian machine this is false for 16-bit samples too and
// SDL swaps the bytes.
bool NeedsNoConverter(const sound::WaveFormat& format, const SDL_AudioSpec& deviceFormat) {
  return SourceFormat(format) == AUDIO_S16SYS && format.channels == deviceFormat.channels &&
         static_cast<int>(format.samplesPerSec) == deviceFormat.freq;
}

// SDL_AudioCVT rather than an audio stream: the stream of this SDL generation drops the
// last stretch of a resampled sound when it is flushed.
bool BuildConverter(const sound::WaveFormat& format, const SDL_AudioSpec& deviceFormat,
                    SDL_AudioCVT& cvt, int& built) {
  built = SDL_BuildAudioCVT(&cvt, SourceFormat(format), static_cast<Uint8>(format.channels),
                            static_cast<int>(format.samplesPerSec), AUDIO_S16SYS,
                            deviceFormat.channels, deviceFormat.freq);
  // SDL gives a negative number for a failure, 0 when there is nothing to convert and 1 when there
  // is.
  return built >= 0 && cvt.len_mult > 0;
}

}  // namespace

uint64_t ConversionBytes(const sound::WaveFormat& format, uint64_t bytes,
                         const SDL_AudioSpec& deviceFormat) {
  if (NeedsNoConverter(format, deviceFormat)) return bytes;
  SDL_AudioCVT cvt;
  int built = 0;
  if (!BuildConverter(format, deviceFormat, cvt, built)) return 0;
  return bytes * static_cast<uint64_t>(cvt.len_mult);
}

bool ConvertToDevice(const sound::WaveFormat& format, const std::vector<uint8_t>& data,
                     const SDL_AudioSpec& deviceFormat, std::vector<int16_t>& out) {
  if (NeedsNoConverter(format, deviceFormat)) {
    // An odd last byte is dropped, as it makes no whole sample.
    out.resize(data.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
      out[i] = static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    return true;
  }
  SDL_AudioCVT cvt;
  int built = 0;
  if (!BuildConverter(format, deviceFormat, cvt, built)) return false;
  // SDL counts the work buffer in int, so the multiplied size has to fit one.
  if (data.size() > static_cast<size_t>(INT_MAX / cvt.len_mult)) return false;
  // SDL converts in place: the source lies at the front and the rest is room for the samples to
  // grow.
  std::vector<uint8_t> work(data.size() * static_cast<size_t>(cvt.len_mult));
  std::copy(data.begin(), data.end(), work.begin());
  cvt.buf = work.data();
  cvt.len = static_cast<int>(data.size());
  int length = cvt.len;
  // With 0 the bytes are already right and their length stays; otherwise len_cvt holds the
  // converted length in bytes.
  if (built == 1) {
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    length = cvt.len_cvt;
  }
  out.resize(static_cast<size_t>(length) / 2);
  std::memcpy(out.data(), work.data(), out.size() * 2);
  return true;
}

}  // namespace platform::sdl
