// SPDX-License-Identifier: MIT
// A small reader for RIFF files (WAV and the like): open, descend into the RIFF form or into
// a chunk found by id within its parent, read, ascend past the chunk, close. Reading is
// buffered through stdio and is not bounded by chunks: a read may run past the end of the
// chunk it was descended into, exactly as far as the file goes.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform::riff {

using FourCC = uint32_t;
constexpr FourCC MakeFourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
constexpr FourCC RiffId = MakeFourCC('R', 'I', 'F', 'F');
constexpr FourCC ListId = MakeFourCC('L', 'I', 'S', 'T');

// One chunk a reader has descended into.
struct Chunk {
  FourCC id = 0;
  uint32_t size = 0;         // the declared size of the data, form type included
  FourCC formType = 0;       // RIFF and LIST chunks only
  uint64_t dataOffset = 0;   // file offset of the data (of the form type for RIFF and LIST)
};

class Reader {
 public:
  Reader() = default;
  ~Reader() { Close(); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Opens a file for buffered reading at its start; false when it cannot be opened or is
  // not a regular file (platform/regular_file.h).
  bool Open(const char* fileName);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  // Searches onward from the read position, chunk by chunk, for a RIFF chunk of this form
  // type and leaves the read position after its form type. Without a parent the search
  // runs to the end of the file, else to the end of the parent.
  bool DescendRiff(Chunk& chunk, FourCC formType, const Chunk* parent = nullptr);
  // Searches onward from the read position, within parent, for a chunk with this id and
  // leaves the read position at the start of its data.
  bool DescendChunk(Chunk& chunk, FourCC id, const Chunk& parent);
  // Moves the read position to the end of the chunk, past its pad byte if its size is odd.
  bool Ascend(const Chunk& chunk);

  // Reads up to bytes bytes at the read position; returns how many arrived.
  uint32_t Read(void* data, uint32_t bytes);
  // Bytes from the read position to the end of the file.
  uint64_t Remaining() const;

 private:
  bool Seek(uint64_t offset);
  // Reads a chunk header at the read position if one fits before end.
  bool ReadHeader(uint64_t end, FourCC& id, uint32_t& size);
  bool Search(Chunk& chunk, FourCC id, FourCC formType, bool wantForm, uint64_t end);

  std::FILE* file_ = nullptr;
  uint64_t fileSize_ = 0;
  uint64_t position_ = 0;
};

}  // namespace platform::riff
