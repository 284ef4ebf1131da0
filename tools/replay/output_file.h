// SPDX-License-Identifier: MIT
// The replay tool's outputs (the trace, the screenshots), written so that a run that fails
// never destroys a file. A new or regular file is written as a temporary file of the tool's
// own beside it (same folder, created exclusively) and renamed into place only when it is
// complete; a failure removes that temporary file alone, so a trace that was there before
// stays as it was. An existing target that is not a regular file (/dev/null, a FIFO, a
// terminal, a device) is written in place, and never truncated or removed.
#pragma once

#include <cstdio>
#include <string>

namespace replay {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Abandon(); }

  // Opens the output for target (a symbolic link is followed to the file it names); false
  // with the system's reason in error.
  bool Open(const std::string& target, std::string& error);
  bool IsOpen() const { return file_ != nullptr; }
  // Writes all of the bytes; false when they could not be written.
  bool Write(const void* bytes, size_t length);
  // Flushes and closes it, and puts the temporary file in the target's place; false with the
  // reason in error when any of that failed (the temporary file is then removed).
  bool Commit(std::string& error);
  // Closes it and removes the temporary file, if there is one; the target is left as it is.
  void Abandon();

 private:
  std::FILE* file_ = nullptr;
  std::string target_;     // the file to replace
  std::string temporary_;  // empty when written in place
};

// Whether the two paths name one file: the same path, or the same device and inode.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace replay
