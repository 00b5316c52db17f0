#include "tests/engine/audio/SoundFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

namespace engine::test {

namespace {

void putLE(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
    }
}

// Vorbis packs fields least significant bit first.
class BitWriter {
  public:
    void put(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (used_ == 0) {
                bytes_.push_back('\0');
            }
            if ((value >> i) & 1u) {
                bytes_.back() =
                    static_cast<char>(static_cast<unsigned char>(bytes_.back()) | (1u << used_));
            }
            used_ = (used_ + 1) % 8;
        }
    }
    void putBytes(const std::string& text) {
        for (char c : text) {
            put(static_cast<unsigned char>(c), 8);
        }
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
    int used_ = 0;
};

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, unreflected, zero start.
std::uint32_t oggCrc(const std::string& page) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) {
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            }
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (char c : page) {
        crc = (crc << 8) ^ table[((crc >> 24) ^ static_cast<unsigned char>(c)) & 0xffu];
    }
    return crc;
}

// One Ogg page holding whole packets (each under 255 bytes here, one lacing value each).
std::string oggPage(const std::vector<std::string>& packets, std::uint8_t flags,
                    std::uint64_t granule, std::uint32_t sequence) {
    std::string page = "OggS";
    page.push_back('\0');  // version
    page.push_back(static_cast<char>(flags));
    putLE(page, granule, 8);
    putLE(page, 0x4c756d6fu, 4);  // stream serial number
    putLE(page, sequence, 4);
    putLE(page, 0, 4);  // checksum, filled in below
    page.push_back(static_cast<char>(packets.size()));
    for (const std::string& packet : packets) {
        page.push_back(static_cast<char>(packet.size()));
    }
    for (const std::string& packet : packets) {
        page += packet;
    }
    std::uint32_t crc = oggCrc(page);
    for (int i = 0; i < 4; ++i) {
        page[22 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xffu);
    }
    return page;
}

}  // namespace

std::string makeWav(double seconds, int frequency, int channels, double toneHz) {
    auto frames = static_cast<std::uint32_t>(seconds * frequency);
    std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2u;
    std::string out = "RIFF";
    putLE(out, 36u + dataBytes, 4);
    out += "WAVEfmt ";
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, static_cast<std::uint64_t>(channels), 2);
    putLE(out, static_cast<std::uint64_t>(frequency), 4);
    putLE(out, static_cast<std::uint64_t>(frequency * channels * 2), 4);
    putLE(out, static_cast<std::uint64_t>(channels * 2), 2);
    putLE(out, 16, 2);
    out += "data";
    putLE(out, dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / frequency;
        auto sample = static_cast<std::int16_t>(
            std::lround(8000.0 * std::sin(2.0 * std::numbers::pi * toneHz * t)));
        for (int c = 0; c < channels; ++c) {
            putLE(out, static_cast<std::uint16_t>(sample), 2);
        }
    }
    return out;
}

std::string makeOggVorbisSilence(double seconds, int frequency, int channels) {
    constexpr int kShortBlockExponent = 8;  // 256-sample blocks
    constexpr int kLongBlockExponent = 11;
    constexpr int kSamplesPerPacket = (1 << kShortBlockExponent) / 2;

    BitWriter id;
    id.put(1, 8);
    id.putBytes("vorbis");
    id.put(0, 32);  // version
    id.put(static_cast<std::uint32_t>(channels), 8);
    id.put(static_cast<std::uint32_t>(frequency), 32);
    id.put(0, 32);  // bit rates: maximum, nominal, minimum unknown
    id.put(0, 32);
    id.put(0, 32);
    id.put(kShortBlockExponent, 4);
    id.put(kLongBlockExponent, 4);
    id.put(1, 1);  // framing

    BitWriter comment;
    comment.put(3, 8);
    comment.putBytes("vorbis");
    const std::string vendor = "lumora test";
    comment.put(static_cast<std::uint32_t>(vendor.size()), 32);
    comment.putBytes(vendor);
    comment.put(0, 32);  // no user comments
    comment.put(1, 1);

    BitWriter setup;
    setup.put(5, 8);
    setup.putBytes("vorbis");
    setup.put(0, 8);  // one codebook:
    setup.put(0x564342, 24);
    setup.put(1, 16);  // one dimension
    setup.put(2, 24);  // two entries
    setup.put(0, 1);   // not length-ordered
    setup.put(0, 1);   // not sparse
    setup.put(0, 5);   // both codewords one bit long
    setup.put(0, 5);
    setup.put(0, 4);  // no value lookup
    setup.put(0, 6);  // one time-domain placeholder
    setup.put(0, 16);
    setup.put(0, 6);  // one floor: type 1, no partitions
    setup.put(1, 16);
    setup.put(0, 5);
    setup.put(0, 2);                        // multiplier 1
    setup.put(kShortBlockExponent - 1, 4);  // x range = half a short block
    setup.put(0, 6);                        // one residue: type 0
    setup.put(0, 16);
    setup.put(0, 24);                  // begin
    setup.put(kSamplesPerPacket, 24);  // end
    setup.put(31, 24);                 // partition size 32
    setup.put(0, 6);                   // one classification
    setup.put(0, 8);                   // classbook 0
    setup.put(0, 3);                   // no cascade stages
    setup.put(0, 1);
    setup.put(0, 6);  // one mapping: type 0, one submap, no coupling
    setup.put(0, 16);
    setup.put(0, 1);
    setup.put(0, 1);
    setup.put(0, 2);
    setup.put(0, 8);  // submap 0: time (unused), floor 0, residue 0
    setup.put(0, 8);
    setup.put(0, 8);
    setup.put(0, 6);  // one mode: short blocks, window 0, transform 0, mapping 0
    setup.put(0, 1);
    setup.put(0, 16);
    setup.put(0, 16);
    setup.put(0, 8);
    setup.put(1, 1);  // framing

    // An audio packet: type bit 0, no mode bits (one mode), then per channel a floor
    // flag of 0 ("unused"), so it decodes to silence. After the first packet each one
    // adds half a short block of samples.
    const int wanted = std::max(1, static_cast<int>(seconds * frequency));
    const int packets = 1 + (wanted + kSamplesPerPacket - 1) / kSamplesPerPacket;
    const std::string audioPacket(1, '\0');

    std::string out = oggPage({id.bytes()}, 0x02, 0, 0);
    out += oggPage({comment.bytes(), setup.bytes()}, 0x00, 0, 1);
    std::uint32_t sequence = 2;
    int written = 0;
    std::uint64_t granule = 0;
    while (written < packets) {
        int count = std::min(packets - written, 255);
        granule += static_cast<std::uint64_t>(written == 0 ? count - 1 : count) *
                   static_cast<std::uint64_t>(kSamplesPerPacket);
        written += count;
        std::uint8_t flags = written == packets ? 0x04 : 0x00;
        out += oggPage(std::vector<std::string>(static_cast<std::size_t>(count), audioPacket),
                       flags, granule, sequence++);
    }
    return out;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace engine::test
