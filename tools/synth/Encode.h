#pragma once

#include <string>
#include <vector>

#include "tools/synth/Render.h"

namespace synth {

using Bytes = std::vector<unsigned char>;

// 16-bit PCM RIFF/WAVE, stereo at kSampleRate; samples rounded to the nearest step.
Bytes encodeWav(const Audio& audio);

// Ogg Vorbis at the given VBR quality (-0.1 .. 1.0). The stream serial number is fixed
// and nothing else varies between runs, so the same audio gives the same bytes. The
// decoded length is exactly the audio's length. Throws std::runtime_error when the
// encoder refuses its settings.
Bytes encodeOgg(const Audio& audio, const std::string& title, float quality);

// Writes through a temporary file beside `path` and renames it into place, so a failed
// run never leaves a partial file under the final name.
bool writeFileAtomically(const std::string& path, const Bytes& bytes, std::string& error);

}  // namespace synth
