/*
 * Feeds short piece texts through the parser and the scheduler and compares the outcome with
 * values worked out by hand. Fault cases go through compile, which lets the SynthError escape so
 * that its position and message can be checked. Note cases go through expand, which wraps a track
 * body in the instrument, pattern and headers it needs, and then expectNotes, which compares the
 * scheduled notes one by one. Note times are whole ticks, written as multiples of the quarter note
 * Q.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/synth/Parser.h"
#include "tools/synth/Schedule.h"

namespace {

using synth::kTicksPerWhole;

// Two lines that every piece below starts with: an instrument "a".
const std::string kInstrument = "instrument a\n  osc sine 1\n";

// Line and column count from 1 and point at the offending word: in "tempo fast" the word starts at
// column 7. When something is missing, the column is the one just past the last word, so a bare
// "tempo" expects column 6.
struct BadInput {
    const char* name;
    std::string text;
    int line;
    int column;
    const char* message;  // a part of the message
};

// Parsing and scheduling together: everything that `lumora_synth check` rejects.
void compile(const std::string& text) {
    // Either call may throw, and both throw the same SynthError with a position, so a case need
    // not say which stage finds its fault. The schedule itself is dropped.
    const synth::Piece piece = synth::parsePiece(text);
    synth::schedule(piece);
}

TEST(SynthParser, ReportsEachFaultWithLineAndColumn) {
    const std::string track = kInstrument + "track t a\n";  // the body starts on line 4
    const std::vector<BadInput> cases = {
        {"tempo without value", "tempo\n", 1, 6, "expected a value after 'tempo'"},
        {"tempo not a number", "tempo fast\n", 1, 7, "expected a number for the tempo"},
        {"tempo out of range", "tempo 0\n", 1, 7, "the tempo must lie between 20 and 300"},
        {"tempo with extra word", "tempo 90 bpm\n", 1, 10, "unexpected 'bpm'"},
        {"unknown setting", "# a comment\n  colour blue\n", 2, 3, "unknown setting 'colour'"},
        {"unknown key", "key H major\n", 1, 5, "unknown key 'H'"},
        {"unknown mode", "key C lydian\n", 1, 7, "expected 'major' or 'minor'"},
        {"too many sharps", "key G# major\n", 1, 5, "more than seven sharps"},
        {"bad time signature", "time 5/3\n", 1, 6, "time signature"},
        {"loop of no bars", "tempo 90\nloop 0\n", 2, 6, "between 1 and 512"},
        {"echo time off the grid", "delay 1/7\n", 1, 7, "echo time"},
        {"no track", kInstrument, 3, 1, "no track"},
        {"instrument without oscillator", "instrument a\ntrack t a\n  C4/4\n", 1, 12,
         "has no oscillator"},
        {"unknown wave", "instrument a\n  osc wobble 1\n", 2, 7, "unknown wave 'wobble'"},
        {"option without value", "instrument a\n  osc sine 1 detune\n", 2, 20,
         "expected a value after 'detune'"},
        {"fm option on a sine", "instrument a\n  osc sine 1 ratio 2\n", 2, 14,
         "unknown option 'ratio'"},
        {"level out of range", "instrument a\n  osc saw 9\n", 2, 11, "oscillator level"},
        {"unknown filter", kInstrument + "  filter notch 100\n", 3, 10, "unknown filter 'notch'"},
        {"unknown instrument setting", kInstrument + "  speed 90\n", 3, 3,
         "unknown instrument setting 'speed'"},
        {"piece setting after a block", kInstrument + "track t a\n  C4/4\nloop 2\n", 5, 1,
         "put it before the first instrument"},
        {"oscillator outside an instrument", "osc sine 1\n", 1, 1, "belongs inside an instrument"},
        {"instrument defined twice", kInstrument + "instrument a\n", 3, 12,
         "defined twice (first on line 1)"},
        {"bad instrument name", "instrument 9lives\n", 1, 12, "is not a name"},
        {"unknown instrument", kInstrument + "track t b\n  C4/4\n", 3, 9, "unknown instrument 'b'"},
        {"unknown track option", kInstrument + "track t a loud 3\n", 3, 11,
         "unknown option 'loud'"},
        {"not a note", track + "  C4/4 H4/4\n", 4, 8, "expected a note"},
        {"octave too high", track + "  C12/4\n", 4, 4, "octave must lie between 0 and 9"},
        {"length off the grid", track + "  C4/7\n", 4, 6, "not on the grid"},
        {"length missing after slash", track + "  C4/\n", 4, 6, "expected a length"},
        {"bad tied length", track + "  C4/4+\n", 4, 8, "expected a note length after '+'"},
        {"first note without length", track + "  C4\n", 4, 3, "needs a length"},
        {"velocity out of range", track + "  v2 C4/4\n", 4, 4, "the velocity must lie"},
        {"unclosed group", track + "  C4/4\n  (D4/4 E4/4\n  F4/4\n", 5, 3, "unclosed '('"},
        {"group close without open", track + "  C4/4 )x2\n", 4, 8, "without a matching '('"},
        {"group without repeat count", track + "  (C4/4)\n", 4, 9, "repeat count"},
        {"unclosed chord", track + "  [C4 E4/4\n", 4, 3, "unclosed '['"},
        {"bad note in chord", track + "  [C4 X4]/4\n", 4, 7, "expected a note"},
        {"play without name", track + "  C4/4 play\n", 4, 8, "expected a pattern name"},
        {"unknown pattern", track + "  C4/4\n  play chorus x2\n", 5, 3, "unknown pattern 'chorus'"},
        {"bar line inside a bar", track + "  C4/4 D4/2 |\n", 4, 13, "comes 3/4 into bar 1"},
        {"bar line in a pattern", kInstrument + "pattern p\n  C4/8 |\ntrack t a\n  play p\n", 4, 8,
         "comes 1/8 into bar 1"},
        {"pattern that plays itself",
         kInstrument + "pattern p\n  C4/4 play q\npattern q\n  play p\ntrack t a\n  play p\n", 6, 3,
         "pattern 'p' plays itself"},
        {"note after the loop's end", "tempo 90\nloop 1\n" + track + "  C4/1 D4/4\n", 6, 8,
         "after the loop's end (1 bars)"},
        {"transposed out of range", kInstrument + "track t a transpose 40\n  G9/4\n", 4, 3,
         "leaves the note range"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            compile(c.text);
            // Reached only when compile did not throw. ADD_FAILURE does not end the test, so the
            // remaining cases still run, and the trace above names the one that was accepted.
            ADD_FAILURE() << "accepted";
        } catch (const synth::SynthError& e) {
            // The full message is streamed into each check, because a wrong line number says
            // little without the fault that was really found.
            EXPECT_EQ(e.pos().line, c.line) << e.what();
            EXPECT_EQ(e.pos().column, c.column) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The whole string is compared, since editors and build tools pick out the file, line and column
// by this exact punctuation.
TEST(SynthParser, FormatsDiagnosticsForCompilers) {
    EXPECT_EQ(synth::formatDiagnostic("a/b.sound", {3, 14}, "unknown wave 'x'"),
              "a/b.sound:3:14: error: unknown wave 'x'");
}

// The part of a NoteEvent that the note tests compare. Start and length are in ticks on the
// written grid, and pitch is a MIDI number, where C4 is 60 and A4 is 69.
struct Expanded {
    int pitch;
    std::int64_t start;
    std::int64_t length;
    double velocity;
};

std::vector<Expanded> expand(const std::string& body, const std::string& head = "") {
    const synth::Piece piece =
        synth::parsePiece(head + kInstrument + "pattern up\n  C4/8 E4/8\n" + "track t a\n" + body);
    std::vector<Expanded> out;
    for (const synth::NoteEvent& e : synth::schedule(piece).notes) {
        out.push_back({e.pitch, e.startTick, e.lengthTicks, e.velocity});
    }
    return out;
}

// Order counts: note i of one list is held against note i of the other. The size check guards the
// indexing below, but as an ASSERT it leaves only this function, and the calling test goes on with
// its next line.
void expectNotes(const std::vector<Expanded>& got, const std::vector<Expanded>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_EQ(got[i].pitch, want[i].pitch);
        EXPECT_EQ(got[i].start, want[i].start);
        EXPECT_EQ(got[i].length, want[i].length);
        EXPECT_DOUBLE_EQ(got[i].velocity, want[i].velocity);
    }
}

// Q / 3 and Q * 7 / 16 in the tests below are integer divisions, so they are exact only if a
// quarter note's ticks divide by both 3 and 16. A change to kTicksPerWhole has to keep that.
constexpr std::int64_t Q = kTicksPerWhole / 4;

// A written accidental replaces the one from the key instead of adding to it: in G major F4 is 66,
// and so is F#4, not 67. Notes without a length take the length of the note before. The octave
// number belongs to the letter, so in C flat major C4 is 59, one below middle C.
TEST(SynthParser, NoteNamesFollowTheKeySignature) {
    // G major sharpens F; D minor flattens B; 'n' restores the natural.
    expectNotes(expand("  F4/4 Fn4 F#4 Fb4\n", "key G major\n"),
                {{66, 0, Q, 1}, {65, Q, Q, 1}, {66, 2 * Q, Q, 1}, {64, 3 * Q, Q, 1}});
    // B3 is 59 and becomes 58 through the flat in the key, while E4 stays at 64 because the
    // signature does not touch it.
    expectNotes(expand("  B3/4 Bn3 E4\n", "key D minor\n"),
                {{58, 0, Q, 1}, {59, Q, Q, 1}, {64, 2 * Q, Q, 1}});
    // Seven flats reach every letter.
    expectNotes(expand("  C4/4 F4\n", "key Cb major\n"), {{59, 0, Q, 1}, {64, Q, Q, 1}});
    // The relative minor shares its major's signature: E minor has F#.
    expectNotes(expand("  F4/4\n", "key E minor\n"), {{66, 0, Q, 1}});
}

// The first note lasts 3/2 Q and the tied one 2 Q + Q / 2, so the triplets start at 4 Q and end at
// 5 Q. The rest gives no event but moves the next start on by Q / 2. Two dots on a sixteenth make
// Q / 4 * (1 + 1/2 + 1/4) = 7/16 Q.
TEST(SynthParser, LengthsDotsTiesAndTriplets) {
    expectNotes(expand("  A4/4. A4/2+8 A4/12 A4 A4 r/8 A4/16..\n"),
                {{69, 0, Q * 3 / 2, 1},
                 {69, Q * 3 / 2, Q * 5 / 2, 1},
                 {69, Q * 4, Q / 3, 1},
                 {69, Q * 4 + Q / 3, Q / 3, 1},
                 {69, Q * 4 + 2 * Q / 3, Q / 3, 1},
                 {69, Q * 5 + Q / 2, Q * 7 / 16, 1}});
}

// The group fills the second quarter with two eighths. The two passes of "up" run from 2 Q to 4 Q,
// with 60 and 64 raised to 62 and 66. Their velocity of 0.5 shows that the group's 0.8 has ended.
TEST(SynthParser, ChordsGroupsPatternsAndVelocityScopes) {
    // A chord sounds its notes together, lowest first; a group repeats; play repeats
    // and transposes a pattern; a velocity set inside a group or pattern ends with it.
    expectNotes(expand("  v0.5 [G4 C4]/4 (v0.8 D4/8)x2 play up x2 +2 E4/4\n"),
                {{60, 0, Q, 0.5},
                 {67, 0, Q, 0.5},
                 {62, Q, Q / 2, 0.8},
                 {62, Q + Q / 2, Q / 2, 0.8},
                 {62, 2 * Q, Q / 2, 0.5},
                 {66, 2 * Q + Q / 2, Q / 2, 0.5},
                 {62, 3 * Q, Q / 2, 0.5},
                 {66, 3 * Q + Q / 2, Q / 2, 0.5},
                 {64, 4 * Q, Q, 0.5}});
}

TEST(SynthParser, BarLinesCountFromTheStartOfTheirBlock) {
    // In 2/8 the pattern below is one bar long. Played three eighths into the track its
    // own bar line still holds (it counts from where the pattern starts), and the
    // track's bar lines count from the track's start.
    const std::string text = "time 2/8\n" + kInstrument +
                             "pattern bar\n  C4/8 E4/8 |\n"
                             "track t a\n  r/4 | C4/8 play bar D4/8 |\n";
    // A bar is one quarter here. The rest fills bar 1, C4/8 reaches 3/8, the pattern reaches 5/8
    // and D4/8 ends at 6/8, a whole three bars. Counted from the track's start, the pattern's own
    // bar line would fall inside a bar.
    EXPECT_NO_THROW(compile(text));
    // The counterpart: r/8 is only half of a 2/8 bar, so the bar line after it must be refused.
    EXPECT_THROW(compile("time 2/8\n" + kInstrument + "track t a\n  r/8 | C4/8\n"),
                 synth::SynthError);
}

// The comment swallows D4/4 up to the end of its line only, so E4 follows directly at Q.
TEST(SynthParser, CommentsOnlyStartAWord) {
    // A '#' after a letter is a sharp, one that starts a word opens a comment.
    expectNotes(expand("  C#4/4 # D4/4\n  E4/4\n"), {{61, 0, Q, 1}, {64, Q, Q, 1}});
}

}  // namespace
