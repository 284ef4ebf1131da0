/*
 * Opens first and asks questions afterwards: the descriptor's own status decides whether it is
 * kept, and a kept one is switched back to blocking reads.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int OpenRegularFile(const char* fileName, uint64_t& size, int& errorNumber) {
  size = 0;
  errorNumber = 0;
  if (fileName == nullptr) {
    errorNumber = ENOENT;
    return -1;
  }
  // O_NONBLOCK: opening a FIFO for reading returns at once instead of waiting for a writer.
  const int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    errorNumber = errno != 0 ? errno : EIO;
    return -1;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    errorNumber = errno != 0 ? errno : EIO;
  } else if (S_ISDIR(info.st_mode)) {
    errorNumber = EISDIR;
  } else if (!S_ISREG(info.st_mode) || info.st_size < 0) {
    errorNumber = NotRegularFile;
  } else {
    // Takes O_NONBLOCK away and writes the other status flags back as they were.
    const int flags = fcntl(fd, F_GETFL);
    if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
      errorNumber = errno != 0 ? errno : EIO;
  }
  // The refusals after the open meet here, so the descriptor is closed in one place, with the
  // error already saved before close can change errno.
  if (errorNumber != 0) {
    close(fd);
    return -1;
  }
  size = static_cast<uint64_t>(info.st_size);
  return fd;
}

}  // namespace platform
