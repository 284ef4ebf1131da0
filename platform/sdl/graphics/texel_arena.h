// SPDX-License-Identifier: MIT
// Room for the texels that the recorded draws of a frame prepare (a quad's texels times its
// colour): they stay where they are until the frame has been drawn. Chunks of it are kept
// from frame to frame, so a frame like the last allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::sdl {

class TexelArena {
 public:
  // Room for n texels, kept until Reset.
  uint32_t* Allocate(size_t n) {
    for (; current_ < chunks_.size(); ++current_) {
      Chunk& chunk = chunks_[current_];
      if (chunk.size - chunk.used >= n) {
        uint32_t* room = chunk.texels.get() + chunk.used;
        chunk.used += n;
        return room;
      }
    }
    const size_t size = n > ChunkTexels ? n : ChunkTexels;
    chunks_.push_back(Chunk{std::unique_ptr<uint32_t[]>(new uint32_t[size]), size, n});  // not cleared
    current_ = chunks_.size() - 1;
    return chunks_.back().texels.get();
  }

  // Everything allocated is free again; chunks larger than usual go.
  void Reset() {
    std::erase_if(chunks_, [](const Chunk& chunk) { return chunk.size > ChunkTexels; });
    for (Chunk& chunk : chunks_) chunk.used = 0;
    current_ = 0;
  }

 private:
  static constexpr size_t ChunkTexels = size_t{1} << 18;  // 1 MB
  struct Chunk {
    std::unique_ptr<uint32_t[]> texels;
    size_t size = 0, used = 0;
  };
  std::vector<Chunk> chunks_;
  size_t current_ = 0;
};

}  // namespace platform::sdl
