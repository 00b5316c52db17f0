#pragma once

#include <cstdint>
#include <vector>

#include "tools/synth/Score.h"

namespace synth {

// One note of one track, with every pattern, repeat and transposition applied.
struct NoteEvent {
    int track = 0;  // index into Piece::tracks
    int pitch = 60;
    std::int64_t startTick = 0;
    std::int64_t lengthTicks = 0;  // written length; the key is released after gate × this
    double velocity = 1.0;
    double gate = 1.0;
    double offsetSeconds = 0.0;  // swing and strum
    SourcePos pos;
};

struct Schedule {
    std::vector<NoteEvent> notes;  // in track order, then time order within a track
    std::int64_t endTick = 0;      // where the longest track ends
    std::int64_t loopTicks = 0;    // 0 for a one-shot
};

// Expands the tracks. Throws SynthError for a bar line off the bar grid, a pattern that
// plays itself, a note that starts after the loop's end or leaves the note range.
Schedule schedule(const Piece& piece);

}  // namespace synth
