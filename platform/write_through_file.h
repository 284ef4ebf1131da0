// SPDX-License-Identifier: MIT
// A file written straight through to the system, with no buffer of its own: each Write is in
// the file when it returns, so a process killed the moment after (SIGKILL, a closed
// terminal) leaves all of it behind. For a few bytes a few times a second, such as a
// recording's lines; nothing is allocated while writing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class WriteThroughFile {
 public:
  WriteThroughFile() = default;
  WriteThroughFile(const WriteThroughFile&) = delete;
  WriteThroughFile& operator=(const WriteThroughFile&) = delete;
  ~WriteThroughFile() { Close(); }

  // Creates the file, or empties the one there (as fopen "w"); false with errno's reason.
  bool Create(const char* path, int& errorNumber);
  bool IsOpen() const { return fd_ >= 0; }
  // Writes all of the bytes; false with the reason (ENOSPC on a full disk) when they did not
  // all reach the file.
  bool Write(const char* bytes, size_t length, int& errorNumber);
  // Closes the file; false with the reason when the system reports a failure of the last
  // writes only now (a file system over a network).
  bool Close(int& errorNumber);
  void Close();
  // Whether path still names the open file: the same device and inode, not a new file made
  // there since, nor nothing when the file or its folder was removed.
  bool NamedBy(const char* path) const;

 private:
  int fd_ = -1;
  uint64_t device_ = 0;
  uint64_t inode_ = 0;
};

}  // namespace platform
