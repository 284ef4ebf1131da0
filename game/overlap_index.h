// What the behaviour pass tells the overlap search so that it need not visit every slot.
//
// During UpdateObjects the search keeps, per side 0..3, a bit set of the slots that may
// belong to that side: rebuilt from the pool when the pass begins, and brought up to date
// for a slot whenever it is spawned and after each behaviour has run (the only places in a
// pass where a slot can start to be active or change its side). The slot whose behaviour is
// running is always looked at. Every candidate is still checked against its own fields, in
// ascending slot order, so the search finds exactly the slot a scan of all slots would.
// Outside a pass the search scans all slots.
#pragma once

#include <cstdint>

// Off: the search always scans all slots (tests compare the two ways).
extern bool overlapIndexEnabled;

void BeginOverlapPass();
void SetOverlapPassSlot(int32_t index);
void NoteOverlapCandidate(int32_t index);
void EndOverlapPass();
