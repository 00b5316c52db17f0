#pragma once

#include <cstddef>
#include <vector>

#include "tools/synth/Schedule.h"
#include "tools/synth/Score.h"

namespace synth {

struct Audio {
    std::vector<float> left;
    std::vector<float> right;
    bool loop = false;  // the last frame is followed by the first
    std::size_t frames() const { return left.size(); }
};

// The largest absolute sample of either channel.
float peakOf(const Audio& audio);

struct RenderOptions {
    // Leave the level as mixed (the mix report compares tracks that way).
    bool normalise = true;
    // Render only this track (index into Piece::tracks); -1 for all.
    int onlyTrack = -1;
};

// Renders the schedule at kSampleRate in stereo and normalises it so that its peak sits
// at the piece's `peak` (dBFS). A looping piece is exactly its loop long and periodic:
// whatever sounds past the loop's end (releases, reverb and echoes) is added back at its
// start, so playing it on repeat has no seam. A one-shot lasts until its last voice has
// ended plus the piece's tail. Throws SynthError when the result is silent.
Audio render(const Piece& piece, const Schedule& schedule, const RenderOptions& options = {});

}  // namespace synth
