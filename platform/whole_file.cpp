#include "platform/whole_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/regular_file.h"

namespace platform {

bool ReadWholeFile(const char* fileName, size_t maxBytes, std::string& bytes, int& errorNumber) {
  bytes.clear();
  uint64_t size = 0;
  const int fd = OpenRegularFile(fileName, size, errorNumber);
  if (fd < 0) return false;
  // The size is where reading starts from, not a promise: a file may grow meanwhile, and
  // some (those of /proc) tell 0 and hold more.
  if (size > maxBytes) {
    errorNumber = EFBIG;
  } else {
    bytes.reserve(static_cast<size_t>(size));
    char chunk[1 << 14];
    while (true) {
      const ssize_t got = read(fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        errorNumber = errno != 0 ? errno : EIO;
        break;
      }
      if (got == 0) break;
      if (static_cast<size_t>(got) > maxBytes - bytes.size()) {
        errorNumber = EFBIG;
        break;
      }
      bytes.append(chunk, static_cast<size_t>(got));
    }
  }
  close(fd);
  if (errorNumber != 0) bytes.clear();
  return errorNumber == 0;
}

}  // namespace platform
