/*
 * Walks the chunks of a RIFF file through one read position, kept beside the stdio stream so that
 * bounds can be checked without asking the stream. Both descents run the same search, which reads
 * a header, compares it and jumps over the whole chunk when it does not match. The search only
 * goes forward: to reach a sibling, ascend from the current chunk first.
 */
#include "platform/riff.h"

#include <unistd.h>

#include <climits>

#include "platform/little_endian.h"
#include "platform/regular_file.h"

namespace platform::riff {

namespace {

// The end of a chunk's data including the pad byte of an odd size.
uint64_t ChunkEnd(uint64_t dataOffset, uint32_t size) {
  // Data of 5 bytes at offset 20 ends at 26. The sum is made in 64 bits, so even the largest
  // 32-bit size cannot wrap it.
  return dataOffset + size + (size & 1u);
}

}  // namespace

bool Reader::Open(const char* fileName) {
  Close();
  uint64_t size = 0;
  int ignored = 0;
  const int fd = OpenRegularFile(fileName, size, ignored);
  if (fd < 0) return false;
  // fseek takes a long, so a longer file is refused here and the cast in Seek always fits. Once
  // fdopen succeeds the stream owns the descriptor; until then it has to be closed by hand.
  std::FILE* file = size <= static_cast<uint64_t>(LONG_MAX) ? fdopen(fd, "rb") : nullptr;
  if (file == nullptr) {
    close(fd);
    return false;
  }
  file_ = file;
  fileSize_ = size;
  position_ = 0;
  return true;
}

void Reader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  fileSize_ = 0;
  position_ = 0;
}

bool Reader::Seek(uint64_t offset) {
  if (file_ == nullptr || offset > fileSize_) return false;
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
  position_ = offset;
  return true;
}

uint32_t Reader::Read(void* data, uint32_t bytes) {
  if (file_ == nullptr || bytes == 0) return 0;
  const size_t got = std::fread(data, 1, bytes, file_);
  // Counts what arrived, not what was asked for, so the position stays right after a short read.
  position_ += got;
  return static_cast<uint32_t>(got);
}

uint64_t Reader::Remaining() const {
  return (file_ != nullptr && position_ < fileSize_) ? fileSize_ - position_ : 0;
}

bool Reader::ReadHeader(uint64_t end, FourCC& id, uint32_t& size) {
  if (position_ + 8 > end) return false;
  uint8_t header[8];
  if (Read(header, 8) != 8) return false;
  id = Little32(header);
  size = Little32(header + 4);
  return true;
}

bool Reader::Search(Chunk& chunk, FourCC id, FourCC formType, bool wantForm, uint64_t end) {
  if (file_ == nullptr) return false;
  if (end > fileSize_) end = fileSize_;
  while (true) {
    FourCC foundId = 0;
    uint32_t size = 0;
    if (!ReadHeader(end, foundId, size)) return false;
    const uint64_t dataOffset = position_;
    if (foundId == id) {
      if (!wantForm) {
        chunk = Chunk{foundId, size, 0, dataOffset};
        return true;
      }
      uint8_t form[4];
      // A form type that differs has moved the position 4 bytes on; the jump below is worked out
      // from dataOffset, so that does no harm.
      if (size >= 4 && Read(form, 4) == 4 && Little32(form) == formType) {
        chunk = Chunk{foundId, size, formType, dataOffset};
        return true;
      }
    }
    // Not this one: skip it whole. A size running past the end ends the search.
    const uint64_t next = ChunkEnd(dataOffset, size);
    // A chunk ending exactly at the end passes, and the next header read then ends the search.
    if (next > end || !Seek(next)) return false;
  }
}

bool Reader::DescendRiff(Chunk& chunk, FourCC formType, const Chunk* parent) {
  const uint64_t end = parent != nullptr ? parent->dataOffset + parent->size : fileSize_;
  return Search(chunk, RiffId, formType, true, end);
}

bool Reader::DescendChunk(Chunk& chunk, FourCC id, const Chunk& parent) {
  return Search(chunk, id, 0, false, parent.dataOffset + parent.size);
}

bool Reader::Ascend(const Chunk& chunk) { return Seek(ChunkEnd(chunk.dataOffset, chunk.size)); }

}  // namespace platform::riff
