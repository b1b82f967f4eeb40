#pragma once
// How a record moves: starting (reading start values), sampling at a position, playing a sequence's timeline,
// finishing and killing. Used by the Tweens service; every call must run inside a BusyScope.

#include <cstdint>

#include "engine/tween/TweenRecord.h"

namespace engine::detail {

// Advances a top-level tween or sequence by one update.
void AdvanceRecord(uint32_t index, float gameDt, float realDt);
// Ends a top-level record: with complete it jumps to the end and fires OnComplete first; OnKill either way.
void KillRecord(uint32_t index, bool complete);
// The record or any item of its sequence belongs to `target`.
bool RecordMatches(const TweenRecord& record, const Object* target);
// Length of an item inside a sequence, all its loops included.
double ItemLength(const TweenRecord& record);

}  // namespace engine::detail
