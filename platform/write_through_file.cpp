/*
 * Keeps one descriptor together with the device and inode it had when opened. Create opens and
 * records that identity, Write hands bytes to the system until none remain, and NamedBy compares a
 * path's present identity with the recorded one. Closing resets all three, and Create closes
 * first, so one object can serve several files in turn.
 */
#include "platform/write_through_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool WriteThroughFile::Create(const char* path, int& errorNumber) {
  Close();
  fd_ = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  struct stat status {};
  if (fd_ < 0 || ::fstat(fd_, &status) != 0) {
    // The reason is taken before Close, whose own system call may change errno.
    errorNumber = errno != 0 ? errno : EIO;
    Close();
    return false;
  }
  device_ = static_cast<uint64_t>(status.st_dev);
  inode_ = static_cast<uint64_t>(status.st_ino);
  return true;
}

bool WriteThroughFile::Write(const char* bytes, size_t length, int& errorNumber) {
  if (fd_ < 0) {
    errorNumber = EBADF;
    return false;
  }
  while (length > 0) {
    const ssize_t written = ::write(fd_, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    // A result of zero counts as failure too, so the loop cannot spin without progress. A short
    // write goes on below: 4 of 10 bytes taken leave 6.
    if (written <= 0) {
      errorNumber = written < 0 && errno != 0 ? errno : EIO;
      return false;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

bool WriteThroughFile::Close(int& errorNumber) {
  if (fd_ < 0) return true;
  const int result = ::close(fd_);
  fd_ = -1;
  device_ = inode_ = 0;
  // After close the descriptor is gone, also when it reports EINTR: it is not closed again.
  if (result == 0 || errno == EINTR) return true;
  errorNumber = errno != 0 ? errno : EIO;
  return false;
}

void WriteThroughFile::Close() {
  int ignored = 0;
  Close(ignored);
}

bool WriteThroughFile::NamedBy(const char* path) const {
  struct stat status {};
  return fd_ >= 0 && ::stat(path, &status) == 0 && static_cast<uint64_t>(status.st_dev) == device_ &&
         static_cast<uint64_t>(status.st_ino) == inode_;
}

}  // namespace platform
