#pragma once

#include <string>

#include "tools/synth/Encode.h"
#include "tools/synth/Render.h"

namespace synthtest {

struct Decoded {
    bool ok = false;
    std::string error;
    int channels = 0;
    long rate = 0;
    synth::Audio audio;  // left and right; a mono file would fill only left
};

// Decodes Ogg Vorbis from memory or a file with libvorbisfile, the way a player would.
Decoded decodeOgg(const synth::Bytes& bytes);
Decoded decodeOggFile(const std::string& path);

// Reads a 16-bit PCM RIFF/WAVE file.
Decoded readWavFile(const std::string& path);
Decoded readWav(const synth::Bytes& bytes);

synth::Bytes readBytes(const std::string& path);

}  // namespace synthtest
