/*
 * Turns Ogg Vorbis or WAV bytes in memory into left and right float samples with their channel
 * count and rate. The Ogg path lets libvorbisfile pull the bytes through callbacks that move a
 * cursor, while the WAV path walks the RIFF chunks itself. Both copy a mono channel to both sides,
 * and set ok only after the samples are stored; otherwise error holds the reason. The file
 * variants load the whole file first and then decode it.
 */
#include "Decode.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace synthtest {

namespace {

// Borrows the bytes, which must outlive the decoder. The cursor never passes their end, and
// readCallback relies on that when it subtracts.
struct Source {
    const synth::Bytes* bytes;
    std::size_t at = 0;
};

std::size_t readCallback(void* out, std::size_t size, std::size_t count, void* source) {
    auto* s = static_cast<Source*>(source);
    const std::size_t wanted = size * count;
    const std::size_t n = std::min(wanted, s->bytes->size() - s->at);
    std::memcpy(out, s->bytes->data() + s->at, n);
    s->at += n;
    // As with fread, the result counts items, not bytes, and 0 marks the end of the data. The test
    // for a zero size avoids a division by zero.
    return size == 0 ? 0 : n / size;
}

int seekCallback(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<Source*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(s->at);
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(s->bytes->size());
    }
    const ogg_int64_t target = base + offset;
    // A target equal to the size is allowed, as the decoder may seek to the end to learn the
    // length. A refused seek leaves the cursor where it was.
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes->size())) {
        return -1;
    }
    s->at = static_cast<std::size_t>(target);
    return 0;
}

long tellCallback(void* source) {
    return static_cast<long>(static_cast<Source*>(source)->at);
}

// Builds the value from single bytes, lowest first, so the host's byte order does not matter: 44
// AC 00 00 in hex gives 44100. Callers make sure that four bytes are there.
std::uint32_t le32(const synth::Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

std::uint16_t le16(const synth::Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

}  // namespace

synth::Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return synth::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Decoded decodeOgg(const synth::Bytes& bytes) {
    Decoded out;
    Source source{&bytes};
    OggVorbis_File file;
    // There is no close callback because the Source owns nothing that needs releasing.
    const ov_callbacks callbacks{readCallback, seekCallback, nullptr, tellCallback};
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        out.error = "not an Ogg Vorbis stream";
        return out;
    }
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    while (true) {
        float** pcm = nullptr;
        int section = 0;
        // Returns the frames per channel, 0 at the end and a negative number on an error. The
        // buffers belong to the library and last only until the next call, so the samples are
        // copied out.
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        if (n < 0) {
            out.error = "decoding failed";
            ov_clear(&file);
            return out;
        }
        if (n == 0) {
            break;
        }
        out.audio.left.insert(out.audio.left.end(), pcm[0], pcm[0] + n);
        const float* right = out.channels > 1 ? pcm[1] : pcm[0];
        out.audio.right.insert(out.audio.right.end(), right, right + n);
    }
    ov_clear(&file);
    out.ok = true;
    return out;
}

Decoded decodeOggFile(const std::string& path) {
    const synth::Bytes bytes = readBytes(path);
    // readBytes() gives no bytes for a missing file as well as for an empty one, so both end here.
    if (bytes.empty()) {
        Decoded out;
        out.error = "cannot read " + path;
        return out;
    }
    return decodeOgg(bytes);
}

Decoded readWav(const synth::Bytes& b) {
    Decoded out;
    // 44 bytes is the smallest usual header: 12 for RIFF/WAVE, 24 for the format chunk and 8 for
    // the data chunk's header.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        out.error = "not a RIFF/WAVE file";
        return out;
    }
    std::size_t at = 12;
    std::size_t dataAt = 0;
    std::size_t dataSize = 0;
    int bits = 0;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = le32(b, at + 4);
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && at + 24 <= b.size()) {
            // The chunk body starts at at + 8, with the channels 2 bytes in, the rate 4 and the
            // bits per sample 14.
            out.channels = le16(b, at + 10);
            out.rate = static_cast<long>(le32(b, at + 12));
            bits = le16(b, at + 22);
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            dataAt = at + 8;
            // Limits the stated size to the bytes present, so a file cut short is read up to its
            // end.
            dataSize = std::min<std::size_t>(size, b.size() - dataAt);
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14. Unknown
        // chunks are passed over the same way.
        at += 8 + size + (size & 1u);
    }
    if (bits != 16 || out.channels < 1 || dataAt == 0) {
        out.error = "not 16-bit PCM";
        return out;
    }
    // The division drops an incomplete last frame: 10 bytes of stereo make 2 frames. Channels
    // after the second are skipped.
    const std::size_t frames = dataSize / (2u * static_cast<std::size_t>(out.channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t p = dataAt + i * 2u * static_cast<std::size_t>(out.channels);
        const auto l = static_cast<std::int16_t>(le16(b, p));
        const auto r = out.channels > 1 ? static_cast<std::int16_t>(le16(b, p + 2)) : l;
        // Full positive scale, 32767, becomes exactly 1, while -32768 falls slightly below -1.
        out.audio.left.push_back(static_cast<float>(l) / 32767.0f);
        out.audio.right.push_back(static_cast<float>(r) / 32767.0f);
    }
    out.ok = true;
    return out;
}

// An unreadable file arrives as no bytes and is reported as not being a RIFF/WAVE file.
Decoded readWavFile(const std::string& path) {
    return readWav(readBytes(path));
}

}  // namespace synthtest
