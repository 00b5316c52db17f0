/*
 * Renders small pieces to stereo samples and measures the result: repeatability, peak level,
 * pitch, length, the seam of a loop and the tail of a one-shot. Most tests go through renderText,
 * which parses, schedules and renders in that order. Two of them also encode the audio and read it
 * back with the helpers from Decode.h. The last test stops at the schedule and checks the small
 * delays that swing and strum add to notes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Decode.h"
#include "tools/synth/Encode.h"
#include "tools/synth/Parser.h"
#include "tools/synth/Render.h"
#include "tools/synth/Schedule.h"

namespace {

// With normalise on, the gain depends on the loudest sample of the whole piece. Tests that compare
// two different pieces sample by sample must turn it off, or each would be scaled by its own
// factor.
synth::Audio renderText(const std::string& text, bool normalise = true) {
    const synth::Piece piece = synth::parsePiece(text);
    synth::RenderOptions options;
    options.normalise = normalise;
    return synth::render(piece, synth::schedule(piece), options);
}

// Compares bits, not values, so even a changed sign of zero counts as a difference. The frame
// counts are compared first, so memcmp is not reached with buffers of different length.
bool sameSamples(const synth::Audio& a, const synth::Audio& b) {
    return a.frames() == b.frames() &&
           std::memcmp(a.left.data(), b.left.data(), a.frames() * sizeof(float)) == 0 &&
           std::memcmp(a.right.data(), b.right.data(), a.frames() * sizeof(float)) == 0;
}

// Uses every source of variation the synthesiser has: noise, free-running saw phases,
// fm, filters with envelopes, vibrato, glide, swing, strum, reverb and echo.
const char* kBusyPiece = R"(
tempo 132
loop 2
reverb size 0.7 damp 0.3
delay 3/16 feedback 0.4
instrument pad
  osc saw 0.5 detune -9 pan -0.6
  osc saw 0.5 detune 9 pan 0.6
  filter lowpass 900 q 1.2 env 2000 envdecay 0.3
  vibrato 5 10 delay 0.2
  envelope attack 0.2 release 0.8
  send reverb 0.5 delay 0.3
instrument hat
  osc noise 1
  filter highpass 7000
  envelope decay 0.05 sustain 0
instrument bell
  osc fm 1 ratio 3.5 index 2 indexdecay 0.3
  glide 5 0.01
  envelope decay 1 sustain 0
track pad pad strum 0.02
  [C4 E4 G4]/1 [A3 C4 E4]/1 |
track hats hat swing 0.2
  (C6/8)x16 |
track bell bell
  C6/4 G5/4 E5/2 | D6/2. B5/4 |
)";

// Each render starts again from the text, so random or phase state carried over from one run to
// the next would show up here. The Ogg bytes match only if the stream's serial number is the same
// in both runs, too.
TEST(SynthRender, SameInputGivesTheSameBytes) {
    const synth::Audio first = renderText(kBusyPiece);
    const synth::Audio second = renderText(kBusyPiece);
    // Two empty results would also compare equal, so make sure there is something to compare.
    ASSERT_GT(first.frames(), 0u);
    EXPECT_TRUE(sameSamples(first, second));
    EXPECT_EQ(synth::encodeWav(first), synth::encodeWav(second));
    EXPECT_EQ(synth::encodeOgg(first, "Busy", 0.4f), synth::encodeOgg(second, "Busy", 0.4f));
}

TEST(SynthRender, NormalisesThePeakWhateverTheMixLevel) {
    struct Case {
        double peakDb;
        double volumeDb;
    };
    for (const Case c : {Case{-1, 0}, Case{-3, 10}, Case{-12, -40}, Case{-0.5, -6}}) {
        SCOPED_TRACE("peak " + std::to_string(c.peakDb) + ", volume " + std::to_string(c.volumeDb));
        const std::string text = "peak " + std::to_string(c.peakDb) +
                                 "\ninstrument a\n  osc saw 1\n  osc sine 1\n  volume " +
                                 std::to_string(c.volumeDb) + "\ntrack t a\n  [C3 G3 E4]/2\n";
        const synth::Audio audio = renderText(text);
        // Decibels to amplitude: -1 dB gives about 0.891 and -12 dB about 0.251. The volume
        // setting does not enter the target, which is the point of the test.
        const double target = std::pow(10.0, c.peakDb / 20.0);
        EXPECT_NEAR(synth::peakOf(audio), target, target * 1e-5);

        // In 16-bit PCM the peak is the nearest step.
        const synthtest::Decoded wav = synthtest::readWav(synth::encodeWav(audio));
        ASSERT_TRUE(wav.ok) << wav.error;
        EXPECT_NEAR(synth::peakOf(wav.audio), target, 1.0 / 32767.0);
    }
}

// A piece made of rests alone has a peak of zero, and no gain can raise that to the target level.
TEST(SynthRender, SilenceIsAnError) {
    EXPECT_THROW(renderText("instrument a\n  osc sine 1\ntrack t a\n  r/1\n"), synth::SynthError);
}

// Frequency from zero crossings of the left channel over a sustained stretch.
double measuredHz(const synth::Audio& audio) {
    // Skips the first tenth of a second, where the note is still building up, then looks at
    // exactly one second. The audio must therefore hold at least 1.1 seconds.
    const std::size_t from = synth::kSampleRate / 10;
    const std::size_t to = from + synth::kSampleRate;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        // Zero counts as positive, so a sample that lands exactly on zero does not make one
        // crossing count twice.
        if ((audio.left[i - 1] < 0.0f) != (audio.left[i] < 0.0f)) {
            ++crossings;
        }
    }
    // A cycle crosses zero twice and the stretch is one second long, so half the crossings is the
    // frequency, in steps of 0.5 Hz.
    return crossings / 2.0;
}

TEST(SynthRender, PitchFollowsNoteOctaveDetuneAndTransposition) {
    struct Case {
        const char* osc;
        const char* track;
        const char* note;
        double hz;
    };
    // Detune is in cents, so -1200 is an octave down. Seven semitones up from A4 is 440 * 2^(7/12)
    // = 659.26 Hz, the same as E5. A half note at tempo 60 lasts two seconds, enough for the
    // stretch that measuredHz reads.
    const std::vector<Case> cases = {
        {"osc sine 1", "", "A4", 440.0},
        {"osc sine 1 octave 1", "", "A4", 880.0},
        {"osc sine 1 detune -1200", "", "A4", 220.0},
        {"osc sine 1 semi 7", "", "A4", 659.26},
        {"osc sine 1", " transpose -12", "A4", 220.0},
        {"osc triangle 1", "", "C4", 261.63},
        {"osc fm 1 ratio 1 index 0", "", "E5", 659.26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.osc) + c.track + " " + c.note);
        const std::string text = "tempo 60\ninstrument a\n  " + std::string(c.osc) + "\ntrack t a" +
                                 c.track + "\n  " + c.note + "/2\n";
        EXPECT_NEAR(measuredHz(renderText(text)), c.hz, 1.5);
    }
}

// A two-bar loop (4 s at 120 bpm) whose last note, a pad, sounds across the loop's end
// and whose reverb and echo ring on past it.
std::string loopPiece(bool loop) {
    // The version without a loop writes the same two bars twice and adds a long tail, so its
    // second half is the music as heard after one full pass.
    std::string text = loop ? "loop 2\n" : "tail 4\n";
    text +=
        "tempo 120\n"
        "reverb size 0.2 damp 0.5\n"
        "delay 3/8 feedback 0.2\n"
        "instrument pad\n  osc sine 1\n  osc triangle 0.3 octave 1\n"
        "  envelope attack 0.1 release 0.6\n  send reverb 0.4 delay 0.3\n"
        "instrument bell\n  osc fm 1 ratio 2 index 1 indexdecay 0.2\n"
        "  envelope decay 0.8 sustain 0\n  send reverb 0.3\n";
    // The chord falls on the last beat, from 3.5 s to 4 s, so its 0.6 s release has to run past
    // the loop's end.
    const char* pad = "r/1 | r/2. [G3 D4]/4 |\n";
    const char* bell = "r/4 E5/4 G5/4 C6/4 | r/1 |\n";
    text += std::string("track pad pad\n  ") + pad + (loop ? "" : std::string("  ") + pad);
    text += std::string("track bell bell\n  ") + bell + (loop ? "" : std::string("  ") + bell);
    return text;
}

TEST(SynthRender, LoopIsItsExactLengthAndContinuesAcrossTheSeam) {
    const synth::Audio loop = renderText(loopPiece(true), false);
    // Two bars of four beats at 120 bpm last 4 seconds. The length must match to the frame, or a
    // repeated loop would drift against the beat.
    const std::size_t n = 4 * synth::kSampleRate;
    ASSERT_EQ(loop.frames(), n);
    EXPECT_TRUE(loop.loop);

    // Played twice in a row without looping, the second pass of the same music holds
    // everything the first pass leaves ringing: that is what the loop must contain.
    const synth::Audio twice = renderText(loopPiece(false), false);
    // The second pass lies in frames n to 2n. The tail comes on top of that, hence "at least".
    ASSERT_GE(twice.frames(), 2 * n);
    const float peak = synth::peakOf(loop);
    float worst = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        worst = std::max({worst, std::fabs(loop.left[i] - twice.left[n + i]),
                          std::fabs(loop.right[i] - twice.right[n + i])});
    }
    // The second pass has just one earlier pass ringing into it, so the comparison allows 0.2
    // percent of the loop's peak.
    EXPECT_LT(worst, 2e-3f * peak);

    // And the seam itself is no larger a step than the music takes just before it.
    for (const std::vector<float>* ch : {&loop.left, &loop.right}) {
        // The largest step between neighbouring samples in the last 200 frames is the yardstick
        // for the step from the last frame back to the first.
        float localStep = 0.0f;
        for (std::size_t i = n - 200; i < n; ++i) {
            localStep = std::max(localStep, std::fabs((*ch)[i] - (*ch)[i - 1]));
        }
        float endLevel = 0.0f;
        for (std::size_t i = n - 100; i < n; ++i) {
            endLevel = std::max(endLevel, std::fabs((*ch)[i]));
        }
        // Without this check a silent ending would pass the seam test without proving anything.
        EXPECT_GT(endLevel, 0.05f * peak) << "the pad should sound at the seam";
        EXPECT_LE(std::fabs((*ch)[0] - (*ch)[n - 1]), 2.0f * localStep);
    }
}

TEST(SynthRender, OneShotRingsOutAndEndsInSilence) {
    const std::string text =
        "tempo 120\ntail 0.5\ninstrument a\n  osc sine 1\n  envelope attack 0.01 release 0.2\n"
        "  send reverb 0.5\ntrack t a\n  C5/4\n";
    const synth::Audio audio = renderText(text);
    EXPECT_FALSE(audio.loop);
    // A quarter at 120 bpm (0.5 s), its 0.2 s release and the 0.5 s tail.
    EXPECT_NEAR(static_cast<double>(audio.frames()) / synth::kSampleRate, 1.2, 0.01);
    // Exact zeros, not small values: a one-shot that starts or stops off zero would click.
    EXPECT_EQ(audio.left.front(), 0.0f);
    EXPECT_EQ(audio.left.back(), 0.0f);
    EXPECT_EQ(audio.right.back(), 0.0f);
    // The reverb is still sounding after the note has ended.
    const auto after = static_cast<std::size_t>(0.75 * synth::kSampleRate);
    // The note and its release end at 0.7 s, so 0.75 s lies within the tail. Two points are added
    // up because a single sample may happen to sit on a zero crossing.
    EXPECT_GT(std::fabs(audio.left[after]) + std::fabs(audio.left[after + 100]), 1e-4f);
}

// Vorbis codes audio in blocks, so the exact frame count survives only if the end of the stream is
// marked at the right sample.
TEST(SynthRender, OggKeepsTheExactLength) {
    const synth::Audio audio = renderText(loopPiece(true));
    const synthtest::Decoded decoded = synthtest::decodeOgg(synth::encodeOgg(audio, "Loop", 0.4f));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.channels, 2);
    EXPECT_EQ(decoded.rate, synth::kSampleRate);
    EXPECT_EQ(decoded.audio.frames(), audio.frames());
}

// Both tracks start at time zero, yet the notes of the first come before those of the second: the
// list runs track by track, with indices 0 to 2 for swing and 3 to 5 for strum. Swing 0.5 moves
// only the second eighth, by half an eighth or 0.125 s.
TEST(SynthSchedule, SwingAndStrumDelayTheRightNotes) {
    const synth::Piece piece = synth::parsePiece(
        "tempo 120\ninstrument a\n  osc sine 1\n"
        "track s a swing 0.5\n  C4/8 D4/8 E4/4\n"
        "track c a strum 0.01\n  [E4 C4 G4]/4\n");
    const synth::Schedule s = synth::schedule(piece);
    ASSERT_EQ(s.notes.size(), 6u);
    const double eighth = 0.25;  // seconds at 120 bpm
    EXPECT_DOUBLE_EQ(s.notes[0].offsetSeconds, 0.0);
    EXPECT_DOUBLE_EQ(s.notes[1].offsetSeconds, 0.5 * eighth);  // the off-beat
    EXPECT_DOUBLE_EQ(s.notes[2].offsetSeconds, 0.0);
    EXPECT_EQ(s.notes[3].pitch, 60);  // lowest first
    EXPECT_DOUBLE_EQ(s.notes[3].offsetSeconds, 0.0);
    EXPECT_DOUBLE_EQ(s.notes[4].offsetSeconds, 0.01);
    EXPECT_DOUBLE_EQ(s.notes[5].offsetSeconds, 0.02);
}

}  // namespace
