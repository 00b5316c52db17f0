/*
 * Turns a schedule of timed notes into stereo audio. render first works out when each voice
 * starts, is let go and falls silent, which sets the length of a one-shot, then has renderVoice
 * add the voices to a shared Bus of dry stereo plus mono reverb and echo sends. The effects run
 * over the sends once all voices are mixed, and their output joins the dry signal before the
 * closing fade of a one-shot and the normalising gain. Within a voice, oscillators, filter and
 * envelope work block by block, with their state carried from one block to the next. Random phases
 * and noise come from per-note seeds, so they repeat from render to render.
 */
#include "tools/synth/Render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "tools/synth/Effects.h"

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Control values (envelope, pitch, filter) are computed every kBlock samples and
// interpolated or held in between.
constexpr std::size_t kBlock = 32;
// Shortest envelope stages, in seconds. They keep EnvelopeCurve from dividing by zero and turn an
// abrupt level change into a brief ramp, so a written attack of 0 still rises over 1 ms.
constexpr double kMinAttack = 0.001;
constexpr double kMinRelease = 0.003;
constexpr double kMinDecay = 0.005;
// Wet level of the reverb relative to its send.
constexpr float kReverbGain = 6.0f;
constexpr float kEchoGain = 0.8f;
constexpr double kFadeOut = 0.01;

// A sine table covering one cycle, one extra point for interpolation.
constexpr std::size_t kSineSize = 4096;

const std::array<float, kSineSize + 1>& sineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (std::size_t i = 0; i <= kSineSize; ++i) {
            t[i] = static_cast<float>(
                std::sin(kTwoPi * static_cast<double>(i) / static_cast<double>(kSineSize)));
        }
        return t;
    }();
    return table;
}

// sin(2π·cycles).
float sineCycles(double cycles) {
    // Subtracting the floor also folds negative phases, which FM can produce: -0.25 becomes 0.75,
    // which is table position 3072 and gives -1.
    const double wrapped = cycles - std::floor(cycles);
    const double position = wrapped * static_cast<double>(kSineSize);
    const auto index = static_cast<std::size_t>(position);
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    const auto& t = sineTable();
    return t[index] + (t[index + 1] - t[index]) * fraction;
}

// Band-limited step correction for saw and pulse edges.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Falls from 1 at x = 0 to exactly 0 at x = 1 along an exponential.
double fall(double x) {
    constexpr double k = 4.0;
    static const double floorValue = std::exp(-k);
    if (x >= 1.0) {
        return 0.0;
    }
    // A bare exponential would still be at about 0.018 when x reaches 1. Subtracting that
    // remainder and rescaling makes the curve land on 0 without a step, while x = 0 still gives 1.
    return (std::exp(-k * x) - floorValue) / (1.0 - floorValue);
}

struct Rng {
    std::uint32_t state;
    // The shifts and xors in next() map zero to zero, so a zero seed would yield nothing but
    // zeros; it is swapped for a fixed nonzero value.
    explicit Rng(std::uint32_t seed) : state(seed == 0 ? 0x9E3779B9u : seed) {}
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [-1, 1).
    float bipolar() { return static_cast<float>(static_cast<double>(next()) / 2147483648.0 - 1.0); }
    double unit() { return static_cast<double>(next()) / 4294967296.0; }
};

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

struct PanGains {
    float left;
    float right;
};

// Equal-power pan, unity in both channels at the centre.
PanGains panGains(double pan) {
    const double p = std::clamp(pan, -1.0, 1.0);
    const double angle = (p + 1.0) * kPi / 4.0;
    return {static_cast<float>(std::cos(angle) * std::sqrt(2.0)),
            static_cast<float>(std::sin(angle) * std::sqrt(2.0))};
}

// Level of one voice over time, with t in seconds from the start of the voice. Until noteOff the
// level follows held(), and from then on it falls from whatever level had been reached, so a note
// let go halfway up its attack is released from 0.5.
class EnvelopeCurve {
  public:
    EnvelopeCurve(const Envelope& e, double noteOff)
        : attack_(std::max(e.attack, kMinAttack)),
          decay_(e.sustain < 1.0 ? std::max(e.decay, kMinDecay) : e.decay),
          sustain_(e.sustain),
          release_(std::max(e.release, kMinRelease)),
          noteOff_(noteOff),
          releaseFrom_(held(noteOff)) {}

    double at(double t) const {
        if (t < noteOff_) {
            return held(t);
        }
        return releaseFrom_ * fall((t - noteOff_) / release_);
    }

    // When the voice has fallen silent for good.
    double end() const {
        // With no sustain the voice is silent once its decay is over, even if the note is held
        // much longer. Ending there saves rendering the silence: attack 0.01 and decay 0.2 end at
        // 0.21 s under a note of 4 s.
        if (sustain_ <= 0.0 && noteOff_ >= attack_ + decay_) {
            return attack_ + decay_;
        }
        return noteOff_ + release_;
    }

  private:
    double held(double t) const {
        if (t < attack_) {
            return t / attack_;
        }
        if (t < attack_ + decay_) {
            return sustain_ + (1.0 - sustain_) * fall((t - attack_) / decay_);
        }
        return decay_ > 0.0 ? sustain_ : 1.0;
    }

    double attack_;
    double decay_;
    double sustain_;
    double release_;
    double noteOff_;
    // Must stay declared after the other members: members are initialised in declaration order,
    // and held() reads attack_, decay_ and sustain_ to compute this one.
    double releaseFrom_;
};

// Zero-delay-feedback state-variable filter (one per channel).
struct SvfState {
    float ic1 = 0.0f;
    float ic2 = 0.0f;
};

struct SvfCoefficients {
    float a1 = 1.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float k = 1.4142f;
};

// The clamp keeps the tangent's argument below π/2, where it would run off to infinity, and also
// catches cutoffs driven below 20 Hz by a negative envelope amount. q is a divisor and must not be
// zero.
SvfCoefficients svfCoefficients(double cutoff, double q) {
    const double fc = std::clamp(cutoff, 20.0, 0.45 * kSampleRate);
    const double g = std::tan(kPi * fc / kSampleRate);
    const double k = 1.0 / q;
    SvfCoefficients c;
    c.a1 = static_cast<float>(1.0 / (1.0 + g * (g + k)));
    c.a2 = static_cast<float>(g / (1.0 + g * (g + k)));
    c.a3 = static_cast<float>(g * g / (1.0 + g * (g + k)));
    c.k = static_cast<float>(k);
    return c;
}

// Filters one sample and advances s, so it must be called once per sample, in order, with a
// separate state per channel. v1 is the band-pass output and v2 the low-pass; the high-pass is
// what remains of the input after taking both away.
float svf(SvfState& s, const SvfCoefficients& c, FilterType type, float v0) {
    const float v3 = v0 - s.ic2;
    const float v1 = c.a1 * s.ic1 + c.a2 * v3;
    const float v2 = s.ic2 + c.a2 * s.ic1 + c.a3 * v3;
    s.ic1 = 2.0f * v1 - s.ic1;
    s.ic2 = 2.0f * v2 - s.ic2;
    switch (type) {
        case FilterType::Lowpass:
            return v2;
        case FilterType::Bandpass:
            return v1;
        case FilterType::Highpass:
            return v0 - c.k * v1 - v2;
        case FilterType::None:
            break;
    }
    return v0;
}

// Mixing target shared by all voices. left and right hold the dry signal, while reverb and echo
// collect mono sends for the effects that run later. With wrap set, positions past either end come
// round to the other.
struct Bus {
    std::vector<float> left;
    std::vector<float> right;
    std::vector<float> reverb;
    std::vector<float> echo;
    std::size_t size = 0;
    bool wrap = false;

    explicit Bus(std::size_t frames, bool loop)
        : left(frames, 0.0f),
          right(frames, 0.0f),
          reverb(frames, 0.0f),
          echo(frames, 0.0f),
          size(frames),
          wrap(loop) {}
};

struct OscState {
    double phase = 0.0;
    double modPhase = 0.0;
    double ratio = 1.0;  // frequency factor from octave, semitones and detune
    PanGains gains{1.0f, 1.0f};
};

// Adds one note to the bus, on top of what is there. noteOffSeconds counts from the start of the
// voice, not of the piece. The voice is computed for as long as its envelope lasts, including the
// release after note-off.
void renderVoice(const Instrument& ins, const Track& track, const NoteEvent& note,
                 double startSeconds, double noteOffSeconds, std::uint32_t seed, Bus& bus) {
    const EnvelopeCurve env(ins.envelope, noteOffSeconds);
    const double endSeconds = env.end();
    const auto start = static_cast<std::int64_t>(std::llround(startSeconds * kSampleRate));
    const auto frames = static_cast<std::size_t>(std::ceil(endSeconds * kSampleRate)) + 1;
    const double amp = note.velocity * dbToGain(ins.volumeDb + track.volumeDb) * 0.25;
    // Pitches are MIDI note numbers: 69 is 440 Hz and each 12 steps double the frequency, so 81
    // gives 880 Hz. Filter key tracking below counts octaves from note 60 instead.
    const double baseHz = 440.0 * std::pow(2.0, (note.pitch - 69) / 12.0);
    const double keyOctaves = (note.pitch - 60) / 12.0;

    Rng rng(seed);
    std::vector<OscState> oscs(ins.oscillators.size());
    for (std::size_t i = 0; i < oscs.size(); ++i) {
        const Oscillator& o = ins.oscillators[i];
        oscs[i].ratio = std::pow(2.0, o.octave + o.semitones / 12.0 + o.detuneCents / 1200.0);
        oscs[i].gains = panGains(o.pan + ins.pan + track.pan);
        // Waves with sharp edges start at a random phase, so stacked detuned oscillators don't all
        // jump on the same sample. The others start at 0. The draws come from the same generator
        // as the noise, so changing the oscillator order changes both.
        const bool edgy = o.wave == Wave::Saw || o.wave == Wave::Square || o.wave == Wave::Pulse;
        oscs[i].phase = edgy ? rng.unit() : 0.0;
    }
    SvfState filterLeft;
    SvfState filterRight;

    std::array<float, kBlock> blockLeft{};
    std::array<float, kBlock> blockRight{};
    double envStart = env.at(0.0);
    for (std::size_t b = 0; b < frames; b += kBlock) {
        // The last block may be shorter: 100 frames make blocks of 32, 32, 32 and 4. The
        // interpolation steps divide by n, not kBlock, so that they still reach their targets.
        const std::size_t n = std::min(kBlock, frames - b);
        const double t0 = static_cast<double>(b) / kSampleRate;
        const double t1 = static_cast<double>(b + n) / kSampleRate;
        const double envEnd = env.at(t1);

        // Pitch for this block: glide and vibrato.
        double semis = 0.0;
        if (ins.glide.semitones != 0.0) {
            // Glide starts the given number of semitones away and closes in on the written pitch.
            // A glide of -12 begins an octave low, and after glide.time seconds about 37% of the
            // distance is left.
            semis += ins.glide.semitones * std::exp(-t0 / ins.glide.time);
        }
        if (ins.vibrato.depthCents > 0.0) {
            double ramp = 1.0;
            if (ins.vibrato.delay > 0.0) {
                // The delay serves twice: vibrato is absent until it has passed, then grows to
                // full depth over the same span again. A delay of 0.3 s gives full depth at 0.6 s.
                ramp = std::clamp((t0 - ins.vibrato.delay) / ins.vibrato.delay, 0.0, 1.0);
            }
            semis +=
                ramp * ins.vibrato.depthCents / 100.0 * std::sin(kTwoPi * ins.vibrato.rate * t0);
        }
        const double hz = baseHz * std::pow(2.0, semis / 12.0);

        blockLeft.fill(0.0f);
        blockRight.fill(0.0f);
        for (std::size_t i = 0; i < oscs.size(); ++i) {
            const Oscillator& o = ins.oscillators[i];
            OscState& s = oscs[i];
            // Capping the step just under half a cycle per sample keeps the two polyBlep zones
            // apart, and means that one subtraction is enough to wrap the phase below.
            const double dt = std::min(hz * s.ratio / kSampleRate, 0.49);
            double level = o.level;
            double levelStep = 0.0;
            if (o.decay > 0.0) {
                const double l0 = o.level * std::exp(-t0 / o.decay);
                const double l1 = o.level * std::exp(-t1 / o.decay);
                level = l0;
                levelStep = (l1 - l0) / static_cast<double>(n);
            }
            const double index =
                o.indexDecay > 0.0 ? o.index * std::exp(-t0 / o.indexDecay) : o.index;
            const double modDt = dt * o.ratio;
            for (std::size_t k = 0; k < n; ++k) {
                double v = 0.0;
                const double p = s.phase;
                switch (o.wave) {
                    case Wave::Sine:
                        v = sineCycles(p);
                        break;
                    case Wave::Triangle:
                        v = 1.0 - 4.0 * std::fabs(p - 0.5);
                        break;
                    case Wave::Saw:
                        v = 2.0 * p - 1.0 - polyBlep(p, dt);
                        break;
                    case Wave::Square:
                    case Wave::Pulse: {
                        const double w = o.wave == Wave::Square ? 0.5 : o.width;
                        double q = p + 1.0 - w;
                        // q is the phase measured from the falling edge at w: it is 0 when p
                        // equals w. The rising edge is corrected with p and the falling edge, of
                        // opposite sign, with q.
                        q -= std::floor(q);
                        // The last term removes the constant offset of an uneven pulse. With w =
                        // 0.25 the raw wave averages -0.5, so the levels become 1.5 for a quarter
                        // of the cycle and -0.5 for the rest, averaging 0.
                        v = (p < w ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(q, dt) -
                            (2.0 * w - 1.0);
                        break;
                    }
                    case Wave::Noise:
                        v = rng.bipolar();
                        break;
                    case Wave::Fm:
                        // The index is in radians, so dividing by 2π turns it into the cycles that
                        // sineCycles expects. The modulator has its own phase, running at o.ratio
                        // times the carrier's frequency.
                        v = sineCycles(p + index / kTwoPi * sineCycles(s.modPhase));
                        s.modPhase += modDt;
                        s.modPhase -= std::floor(s.modPhase);
                        break;
                }
                s.phase += dt;
                if (s.phase >= 1.0) {
                    s.phase -= 1.0;
                }
                const auto out = static_cast<float>(v * level);
                level += levelStep;
                blockLeft[k] += out * s.gains.left;
                blockRight[k] += out * s.gains.right;
            }
        }

        if (ins.filter.type != FilterType::None) {
            const Filter& f = ins.filter;
            // With keytrack 1 the cutoff doubles for each octave above note 60. The envelope part
            // is added in hertz and dies away from the note's start, whatever the amplitude
            // envelope does.
            const double cutoff = f.cutoff * std::pow(2.0, keyOctaves * f.keytrack) +
                                  f.envAmount * std::exp(-t0 / f.envDecay);
            const SvfCoefficients c = svfCoefficients(cutoff, f.q);
            for (std::size_t k = 0; k < n; ++k) {
                blockLeft[k] = svf(filterLeft, c, f.type, blockLeft[k]);
                blockRight[k] = svf(filterRight, c, f.type, blockRight[k]);
            }
        }

        const double envStep = (envEnd - envStart) / static_cast<double>(n);
        for (std::size_t k = 0; k < n; ++k) {
            const auto gain =
                static_cast<float>(amp * (envStart + envStep * static_cast<double>(k)));
            const float l = blockLeft[k] * gain;
            const float r = blockRight[k] * gain;
            const std::int64_t at = start + static_cast<std::int64_t>(b + k);
            std::size_t index = 0;
            if (bus.wrap) {
                const auto size = static_cast<std::int64_t>(bus.size);
                // In C++ the remainder of a negative number is negative or zero, hence the second
                // step: in a loop of 1000 frames, position -5 lands on 995 and 1010 on 10. A voice
                // longer than the loop goes round again and adds to itself.
                index = static_cast<std::size_t>(((at % size) + size) % size);
            } else {
                if (at < 0 || at >= static_cast<std::int64_t>(bus.size)) {
                    continue;
                }
                index = static_cast<std::size_t>(at);
            }
            bus.left[index] += l;
            bus.right[index] += r;
            const float mono = 0.5f * (l + r);
            bus.reverb[index] += mono * static_cast<float>(ins.reverbSend);
            bus.echo[index] += mono * static_cast<float>(ins.delaySend);
        }
        // The next block starts at the level this one was heading for, so the gain has no step at
        // block borders.
        envStart = envEnd;
    }
}

}  // namespace

float peakOf(const Audio& audio) {
    float peak = 0.0f;
    for (std::size_t i = 0; i < audio.frames(); ++i) {
        peak = std::max({peak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
    }
    return peak;
}

Audio render(const Piece& piece, const Schedule& schedule, const RenderOptions& options) {
    const double spt = piece.secondsPerTick();
    const bool loop = schedule.loopTicks > 0;

    struct Timed {
        double start;
        double noteOff;
        double end;
    };
    // Runs parallel to schedule.notes, index for index. Notes of every track are timed here, even
    // with onlyTrack set, so a single track renders to the same length as the full mix.
    std::vector<Timed> timing;
    timing.reserve(schedule.notes.size());
    double lastEnd = 0.0;
    for (const NoteEvent& note : schedule.notes) {
        const Track& track = piece.tracks[static_cast<std::size_t>(note.track)];
        const Instrument& ins = piece.instruments.at(track.instrument);
        Timed t;
        t.start = static_cast<double>(note.startTick) * spt + note.offsetSeconds;
        // Gate shortens or stretches the sounding time without moving later notes: a note of 0.5 s
        // with gate 0.8 is let go after 0.4 s.
        t.noteOff = static_cast<double>(note.lengthTicks) * spt * note.gate;
        t.end = t.start + EnvelopeCurve(ins.envelope, t.noteOff).end();
        lastEnd = std::max(lastEnd, t.end);
        timing.push_back(t);
    }

    std::size_t frames = 0;
    if (loop) {
        frames = static_cast<std::size_t>(
            std::llround(static_cast<double>(schedule.loopTicks) * spt * kSampleRate));
    } else {
        frames = static_cast<std::size_t>(std::ceil((lastEnd + piece.tail) * kSampleRate)) + 1;
    }
    Bus bus(frames, loop);
    for (std::size_t i = 0; i < schedule.notes.size(); ++i) {
        const NoteEvent& note = schedule.notes[i];
        if (options.onlyTrack >= 0 && note.track != options.onlyTrack) {
            continue;
        }
        const Track& track = piece.tracks[static_cast<std::size_t>(note.track)];
        const Instrument& ins = piece.instruments.at(track.instrument);
        // The seed depends on the note's place in the whole schedule, not on how many voices were
        // rendered, so a track rendered alone gets the same phases and noise as in the mix.
        const auto seed = static_cast<std::uint32_t>(0x2545F491u * (i + 1)) ^
                          static_cast<std::uint32_t>(note.pitch * 7919);
        renderVoice(ins, track, note, timing[i].start, timing[i].noteOff, seed, bus);
    }

    // Effects. A loop runs them twice round and keeps the second pass: by then their
    // state holds the tail of the loop's end, which the start must continue.
    Audio out;
    out.loop = loop;
    out.left = bus.left;
    out.right = bus.right;
    Reverb reverb(piece.reverb.size, piece.reverb.damp, kSampleRate);
    const auto echoSamples = static_cast<std::size_t>(
        std::llround(static_cast<double>(piece.delay.ticks) * spt * kSampleRate));
    Echo echo(echoSamples, piece.delay.feedback, kSampleRate);
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const bool keep = pass == passes - 1;
        for (std::size_t i = 0; i < frames; ++i) {
            float rl = 0.0f;
            float rr = 0.0f;
            float el = 0.0f;
            float er = 0.0f;
            reverb.process(bus.reverb[i], rl, rr);
            echo.process(bus.echo[i], el, er);
            if (keep) {
                out.left[i] += kReverbGain * rl + kEchoGain * el;
                out.right[i] += kReverbGain * rr + kEchoGain * er;
            }
        }
    }

    if (!loop) {
        const auto fade =
            std::min<std::size_t>(frames, static_cast<std::size_t>(kFadeOut * kSampleRate));
        for (std::size_t k = 0; k < fade; ++k) {
            // The gain is 0 on the very last frame and rises going backwards, so a reverb or echo
            // tail cut off by the end closes at zero instead of with a click.
            const float g = static_cast<float>(k) / static_cast<float>(fade);
            out.left[frames - 1 - k] *= g;
            out.right[frames - 1 - k] *= g;
        }
    }

    // Returning here also skips the silence check, so a silent track rendered without normalising
    // comes back as zeros.
    if (!options.normalise) {
        return out;
    }
    const float peak = peakOf(out);
    if (!(peak > 1e-9f) || !std::isfinite(peak)) {
        throw SynthError(SourcePos{1, 1}, "the piece renders to silence");
    }
    // The target level divided by the measured peak: a peakDb of -6 is about 0.5, so a mix peaking
    // at 0.25 is doubled. One gain for both channels keeps the stereo balance.
    const auto gain = static_cast<float>(dbToGain(piece.peakDb) / static_cast<double>(peak));
    for (std::size_t i = 0; i < frames; ++i) {
        out.left[i] *= gain;
        out.right[i] *= gain;
    }
    return out;
}

}  // namespace synth
