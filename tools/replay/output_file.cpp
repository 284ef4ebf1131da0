#include "tools/replay/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace replay {

namespace {

namespace fs = std::filesystem;

std::string Reason(int errorNumber) { return std::strerror(errorNumber != 0 ? errorNumber : EIO); }

// The mode the file written in target's place gets: the one target has, else what fopen
// gives a new file, 0666 less the umask.
mode_t ModeFor(const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Opens an existing target that is not a regular file for writing where it is, without
// creating or truncating anything; -1 when it is not one (errno ENOENT, or 0 for a regular
// file) or cannot be opened.
int OpenInPlace(const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return -1;
  errno = 0;
  if (S_ISREG(status.st_mode)) return -1;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  // Made a regular file meanwhile: that one is replaced whole instead.
  if (::fstat(fd, &status) != 0 || S_ISREG(status.st_mode)) {
    ::close(fd);
    errno = 0;
    return -1;
  }
  return fd;
}

}  // namespace

bool OutputFile::Open(const std::string& target, std::string& error) {
  Abandon();
  std::error_code ignored;
  const fs::path resolved = fs::weakly_canonical(fs::absolute(target, ignored), ignored);
  target_ = resolved.empty() ? target : resolved.string();
  int fd = OpenInPlace(target_);
  if (fd < 0 && errno != 0 && errno != ENOENT) {
    error = Reason(errno);
    return false;
  }
  if (fd < 0) {
    const fs::path path(target_);
    std::string name = (path.parent_path() / ("." + path.filename().string() +
                                              ".nakrulen-replay-XXXXXX"))
                           .string();
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
      error = Reason(errno);
      return false;
    }
    temporary_ = name;
    ::fchmod(fd, ModeFor(target_));
  }
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    error = Reason(errno);
    ::close(fd);
    Abandon();
    return false;
  }
  return true;
}

bool OutputFile::Write(const void* bytes, size_t length) {
  return file_ != nullptr && std::fwrite(bytes, 1, length, file_) == length;
}

bool OutputFile::Commit(std::string& error) {
  if (file_ == nullptr) {
    error = Reason(EBADF);
    return false;
  }
  const bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  int reason = errno;
  const bool closed = std::fclose(file_) == 0;
  if (written && !closed) reason = errno;
  file_ = nullptr;
  if (written && closed &&
      (temporary_.empty() || std::rename(temporary_.c_str(), target_.c_str()) == 0)) {
    temporary_.clear();
    return true;
  }
  if (written && closed) reason = errno;
  error = Reason(reason);
  Abandon();
  return false;
}

void OutputFile::Abandon() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ignored;
  if (fs::absolute(a, ignored).lexically_normal() == fs::absolute(b, ignored).lexically_normal())
    return true;
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace replay
