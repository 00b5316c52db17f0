#pragma once

namespace engine {
class KeyValueStore;
}

// Checks what a save claims about itself before anything walks it: the count of each
// list (the timeline, each follower's reply lines) against the entries really stored,
// and the timeline timer against its range. A count that is negative, larger than the
// store could hold, or whose last entry is missing becomes the number of entries stored
// from 0 on (so a negative count over stored entries never lets new ones overwrite
// them), a timer out of range its nearest end. Each repair is logged as damaged content.
// The launch runs it once; a sound save costs one lookup per list.
namespace saveRepair {

// Returns how many values were repaired (and written; the caller flushes).
int repairCounts(engine::KeyValueStore& store);

}  // namespace saveRepair
