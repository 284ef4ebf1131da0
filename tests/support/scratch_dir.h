// SPDX-License-Identifier: MIT
// A fresh folder of the test's own under the temporary folder ($TMPDIR, else /tmp), removed
// with everything in it when the object goes. Whatever a test writes and reads back lives
// in one of these, so a file left behind by another run, or written by a test running beside
// it, can never stand in for the one the test made.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testsupport {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nakrulen-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("cannot make a scratch folder " + pattern);
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // The path of `name` in this folder (nothing is made).
  std::string File(const std::string& name) const { return (path_ / name).string(); }

  // Writes the bytes (a string or a vector of bytes) to `name` in this folder; its path.
  template <typename Bytes>
  std::string Write(const std::string& name, const Bytes& bytes) const {
    const std::string file = File(name);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size() * sizeof(bytes[0])));
    if (!out.flush()) throw std::runtime_error("cannot write " + file);
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
