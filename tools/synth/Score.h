#pragma once

// The parsed form of a sound description (docs/sound-format.md): global settings,
// instruments, patterns and tracks. Times inside the score are ticks of a fixed grid;
// seconds appear only once the tempo is applied (Schedule.h).

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
// Grid of note lengths: a whole note is 3840 ticks, so every power-of-two value down to
// 1/256, their dotted forms and triplets (/3, /6, /12, /24 ...) and quintuplets land on
// whole ticks.
constexpr std::int64_t kTicksPerWhole = 3840;
constexpr std::int64_t kTicksPerQuarter = kTicksPerWhole / 4;

struct SourcePos {
    int line = 1;
    int column = 1;
};

// Every fault in a description, with the place it was found. The driver prints it as
// "file:line:column: error: message".
class SynthError : public std::runtime_error {
  public:
    SynthError(SourcePos pos, const std::string& message)
        : std::runtime_error(message), pos_(pos) {}
    SourcePos pos() const { return pos_; }

  private:
    SourcePos pos_;
};

// "file:line:column: error: message".
std::string formatDiagnostic(const std::string& file, SourcePos pos, const std::string& message);

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Noise, Fm };

struct Oscillator {
    SourcePos pos;
    Wave wave = Wave::Sine;
    double level = 1.0;
    double detuneCents = 0.0;
    int octave = 0;
    int semitones = 0;
    double pan = 0.0;         // -1 left .. 1 right, added to the instrument's and track's pan
    double width = 0.5;       // pulse: share of the period spent high
    double ratio = 1.0;       // fm: modulator frequency / carrier frequency
    double index = 0.0;       // fm: modulation index (radians of phase deviation)
    double indexDecay = 0.0;  // fm: time constant of the index's fall, 0 = steady
    double decay = 0.0;       // own exponential fade (time constant, s), 0 = none
};

// Attack rises linearly; decay and release fall along a curve that reaches its target
// exactly at the segment's end, so a voice never ends on a step.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.08;
};

enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Filter {
    FilterType type = FilterType::None;
    double cutoff = 20000.0;  // Hz at middle C before key tracking
    double q = 0.707;
    double envAmount = 0.0;  // Hz added at the note's start ...
    double envDecay = 0.2;   // ... falling with this time constant (s)
    double keytrack = 0.0;   // 1 = cutoff follows the pitch octave for octave
};

struct Vibrato {
    double rate = 0.0;        // Hz
    double depthCents = 0.0;  // peak deviation
    double delay = 0.0;       // s before it fades in (over the same time again)
};

// The pitch starts `semitones` away and glides back exponentially (drums, sweeps).
struct PitchGlide {
    double semitones = 0.0;
    double time = 0.0;  // time constant, s
};

struct Instrument {
    std::string name;
    SourcePos pos;
    std::vector<Oscillator> oscillators;
    Envelope envelope;
    Filter filter;
    Vibrato vibrato;
    PitchGlide glide;
    double volumeDb = 0.0;
    double pan = 0.0;
    double reverbSend = 0.0;
    double delaySend = 0.0;
};

// One element of a track or pattern body.
struct Item {
    enum class Kind { Note, Rest, BarCheck, Velocity, Gate, Group, Play };
    Kind kind = Kind::Rest;
    SourcePos pos;
    std::vector<int> pitches;  // Note: MIDI note numbers (a chord has several)
    std::int64_t ticks = 0;    // Note, Rest: length
    double value = 0.0;        // Velocity, Gate
    std::vector<Item> body;    // Group: the repeated items
    int repeats = 1;           // Group, Play
    std::string pattern;       // Play: pattern name
    int transpose = 0;         // Play: semitones
};

struct Pattern {
    std::string name;
    SourcePos pos;
    std::vector<Item> items;
};

struct Track {
    std::string name;
    SourcePos pos;
    std::string instrument;
    SourcePos instrumentPos;
    double volumeDb = 0.0;
    double pan = 0.0;
    int transpose = 0;
    double swing = 0.0;  // share of an eighth by which off-beat eighths come late
    double strum = 0.0;  // s between the notes of a chord, lowest first
    std::vector<Item> items;
};

struct ReverbSettings {
    double size = 0.5;  // 0..1, longer tail
    double damp = 0.5;  // 0..1, darker tail
};

struct DelaySettings {
    std::int64_t ticks = kTicksPerWhole / 8;  // echo time on the grid
    double feedback = 0.3;
    SourcePos pos;
};

struct Piece {
    std::string title;
    double tempo = 120.0;  // quarter notes per minute
    int beatsPerBar = 4;
    int beatUnit = 4;
    int fifths = 0;                       // key signature: sharps (>0) or flats (<0)
    std::array<int, 7> keyAccidentals{};  // per letter C D E F G A B: -1, 0 or +1
    int loopBars = 0;                     // 0: a one-shot sound
    SourcePos loopPos;
    double peakDb = -1.0;
    double tail = 0.25;  // one-shot: seconds kept after the last voice ends
    ReverbSettings reverb;
    DelaySettings delay;
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Pattern> patterns;
    std::vector<Track> tracks;

    std::int64_t ticksPerBar() const {
        return static_cast<std::int64_t>(beatsPerBar) * (kTicksPerWhole / beatUnit);
    }
    double secondsPerTick() const { return 60.0 / (tempo * static_cast<double>(kTicksPerQuarter)); }
};

}  // namespace synth
