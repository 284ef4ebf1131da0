// SPDX-License-Identifier: MIT
// What the behaviour pass keeps so that spawning and the overlap search need not visit
// every slot of the pool.
//
// When UpdateObjects begins, one scan of the pool notes which slots are free and, per side
// 0..3, which slots are active with that side. During the pass only the game's own code
// runs, and it changes a slot's activity or side in only three places, each of which
// brings the slot's note up to date: SpawnObject, FreeObject, and the end of the slot's own
// behaviour (the running slot is always looked at, since it may change its side while it
// runs). So during the pass the lowest free slot is read from the notes, and the overlap
// search checks only the noted slots of its side, each against its own fields, in
// ascending order: both give exactly what a scan of all slots would. Outside a pass (the
// play scene's spawns, ResetObjectPool, tests) both scan all slots.
#pragma once

#include <cstdint>

#include "game/object_pool.h"

// Off: spawning and the search always scan all slots (tests compare the two ways).
extern bool passIndexEnabled;

constexpr int32_t NotedSides = 4;
constexpr int32_t NoteWords = PoolSize / 64;

void BeginPassIndex();
void EndPassIndex();

namespace pass_index_detail {
// What each slot was noted as: Free, Elsewhere (active, side beyond 0..3) or its side.
constexpr int8_t Free = -1;
constexpr int8_t Elsewhere = -2;
extern bool noting;
extern int8_t noted[PoolSize];
extern int32_t passSlot;
inline int8_t NoteOf(const GameObject& o) {
  if (!o.active) return Free;
  if (o.side >= 0 && o.side < NotedSides) return static_cast<int8_t>(o.side);
  return Elsewhere;
}
void ChangeNote(int32_t index, int8_t note);
}  // namespace pass_index_detail

// The slot whose behaviour runs.
inline void SetPassSlot(int32_t index) { pass_index_detail::passSlot = index; }

// Brings the slot's note up to date. Most behaviours change neither activity nor side, so
// most calls find the note as it was: that check stays in line.
inline void NoteSlot(int32_t index) {
  using namespace pass_index_detail;
  if (!noting) return;
  const int8_t note = NoteOf(ObjectPool.slots[index]);
  if (note != noted[index]) ChangeNote(index, note);
}

// The lowest free slot, -1 when there is none; -2 when no pass is noting slots.
int32_t NotedFreeSlot();
// One bit per slot that may be active with this side (the running slot included), or null
// when no pass is noting slots or the side is not one of 0..3.
const uint64_t* NotedSideSlots(int32_t side, uint64_t (&words)[NoteWords]);
