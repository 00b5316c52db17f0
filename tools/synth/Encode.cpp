/*
 * Turns rendered stereo audio into the bytes of a WAV or Ogg Vorbis file, and puts such bytes on
 * disk. Both encoders build the whole file in memory, so the writer needs to know nothing about
 * formats. The WAV path writes a fixed header and then interleaved samples through small
 * little-endian helpers. The Ogg path feeds the audio to libvorbis in chunks and passes the
 * resulting packets through libogg into pages. A refused encoder setup throws, while a file
 * failure comes back as false with a message.
 */
#include "tools/synth/Encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace synth {

namespace {

// Low byte first, as RIFF wants: 0x1234 is stored as 34 12.
void put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFFu));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>((v >> shift) & 0xFFu));
    }
}

void putTag(Bytes& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(tag[i]));
    }
}

// Clamping comes first so that an overshoot saturates instead of overflowing the cast. The scale
// is symmetric: -1 gives -32767, and 0.5 gives 16383.5, which rounds away from zero to 16384.
std::int16_t toPcm16(float sample) {
    const float scaled = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(std::lround(scaled));
}

// "LMRA": the same serial in every file keeps the output reproducible.
constexpr int kOggSerial = 0x4C4D5241;
constexpr int kEncodeChunk = 4096;

void appendBytes(Bytes& out, const unsigned char* data, long size) {
    if (size <= 0) {
        return;
    }
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(size));
    std::memcpy(out.data() + at, data, static_cast<std::size_t>(size));
}

// Copies the page at once, because its pointers lead into the stream's own buffers, which later
// calls on the stream may reuse.
void appendPage(Bytes& out, const ogg_page& page) {
    appendBytes(out, page.header, page.header_len);
    appendBytes(out, page.body, page.body_len);
}

}  // namespace

Bytes encodeWav(const Audio& audio) {
    const auto frames = static_cast<std::uint32_t>(audio.frames());
    const std::uint32_t dataBytes = frames * kChannels * 2;
    Bytes out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field itself, so 44 header bytes count as 36.
    // With two channels, 1000 frames give 4000 data bytes and a size of 4036.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, kChannels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * kChannels * 2);
    put16(out, kChannels * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (std::size_t i = 0; i < audio.frames(); ++i) {
        put16(out, static_cast<std::uint16_t>(toPcm16(audio.left[i])));
        put16(out, static_cast<std::uint16_t>(toPcm16(audio.right[i])));
    }
    return out;
}

Bytes encodeOgg(const Audio& audio, const std::string& title, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, kChannels, kSampleRate, quality) != 0) {
        // Only the info has been set up at this point, so it is all there is to release before
        // throwing.
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    if (!title.empty()) {
        vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
    }
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kOggSerial);

    Bytes out;
    ogg_page page;
    ogg_packet packet;
    {
        ogg_packet header;
        ogg_packet headerComment;
        ogg_packet headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        // The audio starts on a fresh page, as the format asks.
        while (ogg_stream_flush(&stream, &page) != 0) {
            appendPage(out, page);
        }
    }

    // Moves every block the encoder has ready through analysis and bitrate management into
    // packets, then into pages. A page is taken only when libogg considers it full; what remains
    // waits in the stream for a later call.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                }
            }
        }
    };

    std::size_t done = 0;
    while (done < audio.frames()) {
        const auto n = static_cast<int>(std::min<std::size_t>(kEncodeChunk, audio.frames() - done));
        float** buffer = vorbis_analysis_buffer(&dsp, n);
        // Both channels must hold at least frames() samples, since the length is taken once for
        // the two.
        std::memcpy(buffer[0], audio.left.data() + done,
                    static_cast<std::size_t>(n) * sizeof(float));
        std::memcpy(buffer[1], audio.right.data() + done,
                    static_cast<std::size_t>(n) * sizeof(float));
        vorbis_analysis_wrote(&dsp, n);
        done += static_cast<std::size_t>(n);
        drain();
    }
    // Zero samples tell the encoder that the input has ended, so the next drain yields the
    // held-back blocks and the end-of-stream mark.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool writeFileAtomically(const std::string& path, const Bytes& bytes, std::string& error) {
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write '" + temporary + "': " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close runs even after a short write, and its result counts because buffered data may
    // fail to reach the disk only here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = "cannot write '" + temporary + "': " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot rename '" + temporary + "' to '" + path + "': " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace synth
