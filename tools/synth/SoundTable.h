#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/synth/Score.h"

namespace synth {

// One row of assets/sounds/sounds.table: a sound id of the game, whether it is music or
// an effect, the file name the game's sound table gives for it (relative to res/), and
// the description it is rendered from.
struct SoundEntry {
    int id = 0;
    bool music = false;
    std::string file;
    std::string source;
    SourcePos pos;
};

// Music ids 1-9 and effect ids 20-29; the game plays every one of them.
bool isMusicId(int id);
bool isEffectId(int id);

// Reads the table and checks it: every id once and in its kind's range, none missing,
// music as .ogg, effects as .wav or .ogg, safe relative file names, distinct files.
// Throws SynthError at the first fault.
std::vector<SoundEntry> parseSoundTable(std::string_view text);

// The game's sound table: an XML property list whose dictionary maps each id, in
// decimal, to its file name. Rows come out in id order.
std::string soundTablePlist(const std::vector<SoundEntry>& entries);

}  // namespace synth
