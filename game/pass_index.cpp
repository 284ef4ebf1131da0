// SPDX-License-Identifier: MIT
// The notes the behaviour pass keeps on free slots and on the sides of active slots.
#include "game/pass_index.h"

#include <cstring>

bool passIndexEnabled = true;

namespace pass_index_detail {
bool noting = false;
int8_t noted[PoolSize];
int32_t passSlot = -1;
}  // namespace pass_index_detail

using namespace pass_index_detail;

namespace {

uint64_t freeSlots[NoteWords];
uint64_t sideSlots[NotedSides][NoteWords];

}  // namespace

void BeginPassIndex() {
  noting = false;
  passSlot = -1;
  // Leaving noting false makes both lookups decline, which sends their callers to the full scan.
  if (!passIndexEnabled) return;
  std::memset(freeSlots, 0, sizeof freeSlots);
  std::memset(sideSlots, 0, sizeof sideSlots);
  for (int32_t i = 0; i < PoolSize; ++i) {
    const int8_t note = NoteOf(ObjectPool.slots[i]);
    noted[i] = note;
    // Slot 70, for example, is bit 6 of word 1.
    const uint64_t bit = uint64_t{1} << (i & 63);
    if (note == Free) {
      freeSlots[i >> 6] |= bit;
    } else if (note >= 0) {
      sideSlots[note][i >> 6] |= bit;
    }
  }
  noting = true;
}

void pass_index_detail::ChangeNote(int32_t index, int8_t note) {
  // The old note tells which set holds the slot; the object's own side may already have changed,
  // so it cannot be used for that.
  const int8_t old = noted[index];
  noted[index] = note;
  const uint64_t bit = uint64_t{1} << (index & 63);
  const int32_t word = index >> 6;
  if (old == Free) freeSlots[word] &= ~bit;
  if (old >= 0) sideSlots[old][word] &= ~bit;
  if (note == Free) freeSlots[word] |= bit;
  if (note >= 0) sideSlots[note][word] |= bit;
}

void EndPassIndex() {
  noting = false;
  passSlot = -1;
}

int32_t NotedFreeSlot() {
  if (!noting) return -2;
  for (int32_t word = 0; word < NoteWords; ++word) {
    // The lowest set bit of the first non-zero word is the lowest slot: bit 4 of word 1 gives 68.
    // The zero test is required, as __builtin_ctzll is undefined for 0.
    if (freeSlots[word] != 0) return word * 64 + __builtin_ctzll(freeSlots[word]);
  }
  return -1;
}

const uint64_t* NotedSideSlots(int32_t side, uint64_t (&words)[NoteWords]) {
  if (!noting || side < 0 || side >= NotedSides) return nullptr;
  // The running slot is added to the caller's copy, so the kept sets still match noted.
  std::memcpy(words, sideSlots[side], sizeof words);
  if (passSlot >= 0) words[passSlot >> 6] |= uint64_t{1} << (passSlot & 63);
  return words;
}
