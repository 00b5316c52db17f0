// lumora_synth: renders the game's music and effects from their text descriptions and
// writes the sound table. See docs/sound-format.md.
//
//   lumora_synth render SOURCE.sound OUTPUT.ogg|OUTPUT.wav
//   lumora_synth table sounds.table OUTPUT.plist
//   lumora_synth check [--levels] SOURCE.sound...
//
// check parses and schedules without writing anything; --levels adds a mix report: the
// loudness and peak of each track alone, relative to the whole piece.
//
// Faults are reported as "file:line:column: error: message" with exit status 1.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/synth/Encode.h"
#include "tools/synth/Parser.h"
#include "tools/synth/Render.h"
#include "tools/synth/Schedule.h"
#include "tools/synth/SoundTable.h"

namespace {

constexpr float kOggQuality = 0.4f;

// Binary mode keeps the bytes as they are on disk, line ends included. An empty file is a success
// with empty text, because only the state of the input stream is tested at the end.
bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return !in.bad();
}

// Compares exact bytes, so ".OGG" does not match ".ogg". The length test keeps s.size() - n from
// wrapping below zero.
bool endsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// For faults that concern a file as a whole and have no line or column. Returns the exit status,
// so callers can report and return in one statement.
int fileError(const std::string& path, const std::string& message) {
    std::cerr << path << ": error: " << message << "\n";
    return 1;
}

// Status 2 sets a wrong command line apart from a fault in a file, which gives 1.
int usage() {
    std::cerr << "usage: lumora_synth render SOURCE.sound OUTPUT.ogg|OUTPUT.wav\n"
                 "       lumora_synth table sounds.table OUTPUT.plist\n"
                 "       lumora_synth check [--levels] SOURCE.sound...\n";
    return 2;
}

// The extension of the output alone picks the encoder, and it is checked before the source is
// read, so a wrong name costs no rendering. Parsing, scheduling, rendering and encoding all finish
// in memory before the output is written; a fault in any of them returns before the write.
int render(const std::string& source, const std::string& output) {
    const bool ogg = endsWith(output, ".ogg");
    if (!ogg && !endsWith(output, ".wav")) {
        return fileError(output, "the output must end in .ogg or .wav");
    }
    std::string text;
    if (!readText(source, text)) {
        return fileError(source, std::string("cannot read: ") + std::strerror(errno));
    }
    try {
        const synth::Piece piece = synth::parsePiece(text);
        const synth::Audio audio = synth::render(piece, synth::schedule(piece));
        const synth::Bytes bytes =
            ogg ? synth::encodeOgg(audio, piece.title, kOggQuality) : synth::encodeWav(audio);
        std::string error;
        if (!synth::writeFileAtomically(output, bytes, error)) {
            return fileError(output, error);
        }
    } catch (const synth::SynthError& e) {
        std::cerr << synth::formatDiagnostic(source, e.pos(), e.what()) << "\n";
        return 1;
    } catch (const std::exception& e) {
        return fileError(source, e.what());
    }
    return 0;
}

// The plist is built completely before the write, so a fault in any row leaves this function
// without touching the output.
int table(const std::string& source, const std::string& output) {
    std::string text;
    if (!readText(source, text)) {
        return fileError(source, std::string("cannot read: ") + std::strerror(errno));
    }
    try {
        const std::string plist = synth::soundTablePlist(synth::parseSoundTable(text));
        std::string error;
        if (!synth::writeFileAtomically(output, synth::Bytes(plist.begin(), plist.end()), error)) {
            return fileError(output, error);
        }
    } catch (const synth::SynthError& e) {
        std::cerr << synth::formatDiagnostic(source, e.pos(), e.what()) << "\n";
        return 1;
    }
    return 0;
}

// Loudness with the K-weighting of broadcast meters (a high shelf for the ear's
// presence region and a low cut), ungated, in dB; only differences are reported.
double loudnessDb(const synth::Audio& a) {
    constexpr double kPi = 3.14159265358979323846;
    const double rate = synth::kSampleRate;
    // Second-order filter with its coefficients already divided by a0. The initialisers below list
    // only the five coefficients, so the four history values start at zero.
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double run(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The older sample must be moved along first; swapping these lines would make x2 equal
            // to x1.
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    // Bilinear-transform shelf. The coefficients give a gain of 1 at zero frequency and of vh at
    // half the sample rate; vh is 10^(g/20), about 1.58 or 4 dB.
    auto shelf = [&] {
        const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(kPi * f0 / rate);
        const double vh = std::pow(10.0, g / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        return Biquad{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                      (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                      (1.0 - k / q + k * k) / a0};
    };
    auto lowCut = [&] {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(kPi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        // The numerator 1, -2, 1 adds up to zero, so a constant offset in the signal adds nothing
        // lasting to the loudness.
        return Biquad{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    };
    double sum = 0.0;
    for (const std::vector<float>* channel : {&a.left, &a.right}) {
        // New filters for each channel, so the end of the left one does not ring into the start of
        // the right.
        Biquad s1 = shelf();
        Biquad s2 = lowCut();
        for (float x : *channel) {
            const double y = s2.run(s1.run(x));
            sum += y * y;
        }
    }
    // Both channels add to one sum that is divided by the frame count, so equal channels read 3 dB
    // above one alone. The inner max avoids dividing by zero for empty audio; the outer one turns
    // silence into -240 dB instead of minus infinity.
    return 10.0 * std::log10(std::max(sum / std::max<double>(1.0, static_cast<double>(a.frames())),
                                      1e-24));
}

// The floor of 1e-12 gives -240 dB for silence, the same bottom value as loudnessDb.
double peakDb(const synth::Audio& a) {
    return 20.0 * std::log10(std::max<double>(synth::peakOf(a), 1e-12));
}

// Renders the piece once in full and once more per track, so the cost grows with the number of
// tracks. The same options object serves every render and only onlyTrack changes, which keeps the
// results comparable.
void levels(const synth::Piece& piece, const synth::Schedule& s) {
    synth::RenderOptions raw;
    raw.normalise = false;
    const synth::Audio all = synth::render(piece, s, raw);
    const double allLoud = loudnessDb(all);
    const double allPeak = peakDb(all);
    char line[256];
    // The whole piece is the reference, hence the two fixed zeros; its peak-to-loudness distance
    // is the one figure here not relative to the mix.
    std::snprintf(line, sizeof line,
                  "  %-12s loudness %6.1f dB  peak %6.1f dB  (peak to loudness %.1f dB)", "(all)",
                  0.0, 0.0, allPeak - allLoud);
    std::cout << line << "\n";
    for (std::size_t t = 0; t < piece.tracks.size(); ++t) {
        raw.onlyTrack = static_cast<int>(t);
        const synth::Audio one = synth::render(piece, s, raw);
        // A track at -26 dB in a piece at -20 dB prints as -6.0. Peaks are compared with the peak
        // of the mix in the same way.
        std::snprintf(line, sizeof line, "  %-12s loudness %6.1f dB  peak %6.1f dB",
                      piece.tracks[t].name.c_str(), loudnessDb(one) - allLoud,
                      peakDb(one) - allPeak);
        std::cout << line << "\n";
    }
}

// Goes on after a faulty file so that one run reports them all. status is set to 1 on a fault and
// never back to 0, so a later good file cannot hide an earlier bad one.
int check(int count, char** paths) {
    bool withLevels = false;
    // The option is recognised only in first place; anywhere later it is taken as a file name.
    if (count > 0 && std::string(paths[0]) == "--levels") {
        withLevels = true;
        --count;
        ++paths;
    }
    int status = 0;
    for (int i = 0; i < count; ++i) {
        const std::string source = paths[i];
        std::string text;
        if (!readText(source, text)) {
            status = fileError(source, std::string("cannot read: ") + std::strerror(errno));
            continue;
        }
        try {
            const synth::Piece piece = synth::parsePiece(text);
            const synth::Schedule s = synth::schedule(piece);
            // A loop lasts loopTicks, a one-shot until its longest track ends, without the piece's
            // tail. At tempo 120 a tick is 60 / (120 × 960) s, so one 4/4 bar of 3840 ticks gives
            // 2.00 s.
            const double seconds = static_cast<double>(s.loopTicks > 0 ? s.loopTicks : s.endTick) *
                                   piece.secondsPerTick();
            char line[256];
            std::snprintf(line, sizeof line, "%s: %s of %.2f s, %zu notes on %zu tracks",
                          source.c_str(), s.loopTicks > 0 ? "loop" : "one-shot", seconds,
                          s.notes.size(), piece.tracks.size());
            std::cout << line << "\n";
            if (withLevels) {
                levels(piece, s);
            }
        } catch (const synth::SynthError& e) {
            std::cerr << synth::formatDiagnostic(source, e.pos(), e.what()) << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    // argv[0] is the program and argv[1] the command, so 4 arguments mean exactly two operands. A
    // known command with the wrong number of operands falls through to the usage text, like an
    // unknown one.
    const std::string command = argv[1];
    if (command == "render" && argc == 4) {
        return render(argv[2], argv[3]);
    }
    if (command == "table" && argc == 4) {
        return table(argv[2], argv[3]);
    }
    if (command == "check" && argc >= 3) {
        return check(argc - 2, argv + 2);
    }
    return usage();
}
