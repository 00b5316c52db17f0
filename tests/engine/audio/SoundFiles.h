#pragma once

#include <string>

namespace engine::test {

// Sound files written by the tests themselves, so no sample file is checked in.

// 16-bit PCM WAV of a sine tone.
std::string makeWav(double seconds, int frequency = 22050, int channels = 1, double toneHz = 440.0);

// A valid Ogg Vorbis stream of silence: a minimal codec setup (one two-entry codebook,
// an empty floor 1, one residue, one mapping, short blocks only) followed by audio
// packets whose channels are all marked unused, which decoders turn into zero samples.
std::string makeOggVorbisSilence(double seconds, int frequency = 22050, int channels = 1);

// Writes bytes to a file; false when it cannot.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace engine::test
