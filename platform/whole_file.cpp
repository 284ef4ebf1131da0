#include "platform/whole_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace platform {

bool ReadWholeStream(std::FILE* stream, size_t maxBytes, std::string& bytes, int& errorNumber) {
  bytes.clear();
  errorNumber = 0;
  // A file says its size: room for all of it at once (what a pipe brings grows as it comes).
  struct stat status {};
  if (::fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
      static_cast<uint64_t>(status.st_size) <= maxBytes)
    bytes.reserve(static_cast<size_t>(status.st_size));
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
