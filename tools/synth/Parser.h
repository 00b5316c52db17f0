#pragma once

#include <string_view>

#include "tools/synth/Score.h"

namespace synth {

// Reads a sound description (docs/sound-format.md). Throws SynthError at the first
// fault, with its line and column (1-based, columns count bytes).
Piece parsePiece(std::string_view text);

}  // namespace synth
