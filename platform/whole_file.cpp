#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>

namespace platform {

bool ReadWholeStream(std::FILE* stream, size_t maxBytes, std::string& bytes, int& errorNumber) {
  bytes.clear();
  errorNumber = 0;
  char chunk[1 << 14];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) {
    if (got > maxBytes - bytes.size()) {
      errorNumber = EFBIG;
      break;
    }
    bytes.append(chunk, got);
  }
  // A folder opens, and then its first read fails.
  if (errorNumber == 0 && std::ferror(stream) != 0) errorNumber = errno != 0 ? errno : EIO;
  if (errorNumber != 0) bytes.clear();
  return errorNumber == 0;
}

bool ReadWholeFile(const char* fileName, size_t maxBytes, std::string& bytes, int& errorNumber) {
  bytes.clear();
  errorNumber = 0;
  std::FILE* file = fileName != nullptr ? std::fopen(fileName, "rb") : nullptr;
  if (file == nullptr) {
    errorNumber = fileName != nullptr && errno != 0 ? errno : ENOENT;
    return false;
  }
  const bool read = ReadWholeStream(file, maxBytes, bytes, errorNumber);
  std::fclose(file);
  return read;
}

}  // namespace platform
