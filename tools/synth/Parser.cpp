/*
 * Turns the text of a piece into a Piece, or throws a SynthError carrying the position of the
 * first problem found. The text is read once, line by line: settings of the whole piece come
 * first, then instrument, pattern and track blocks, each lasting until the next block header. Note
 * lines are scanned again by character, because brackets may touch the words beside them. Open
 * groups and a pending play are parser state that outlives a line, and closing the block settles
 * both. Names of instruments and patterns are resolved after the last line, so they may be used
 * before they are defined.
 */
#include "tools/synth/Parser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace synth {

std::string formatDiagnostic(const std::string& file, SourcePos pos, const std::string& message) {
    return file + ":" + std::to_string(pos.line) + ":" + std::to_string(pos.column) +
           ": error: " + message;
}

namespace {

// A run of non-blank characters with the place of its first character, so that later checks can
// point at the exact word.
struct Word {
    std::string text;
    SourcePos pos;
};

[[noreturn]] void fail(SourcePos pos, const std::string& message) {
    throw SynthError(pos, message);
}

// Takes the position by value and moves it right on the same line, which lets callers point inside
// or just past a word. Columns count bytes, so a tab counts as one.
SourcePos advance(SourcePos pos, std::size_t columns) {
    pos.column += static_cast<int>(columns);
    return pos;
}

// The carriage return counts as blank because lines are split at '\n' alone; without it, text with
// CRLF endings would carry a stray character in the last word of each line.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A '#' that starts a word opens a comment; inside a word it is a sharp (F#4).
std::string_view stripComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || isSpace(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Columns are one-based: a word starting at index 0 gets column 1. A blank line gives an empty
// list, which callers use to skip it.
std::vector<Word> splitWords(std::string_view line, int lineNo) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !isSpace(line[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back({std::string(line.substr(start, i - start)),
                             SourcePos{lineNo, static_cast<int>(start) + 1}});
        }
    }
    return words;
}

// Accepts the text only if the whole of it is one finite number. The leading '+' is dropped by
// hand because std::from_chars does not take it. "2000Hz" fails because parsing stops before the
// end, and "inf" and "nan" parse but are turned away by the finiteness test.
std::optional<double> toNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Same contract as toNumber for whole numbers: "4.5" fails because parsing stops at the dot, and a
// value too large for long long fails through the error code instead of wrapping.
std::optional<long long> toInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::string describeRange(double low, double high) {
    auto text = [](double v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0') {
            s.pop_back();
        }
        if (!s.empty() && s.back() == '.') {
            s.pop_back();
        }
        return s;
    };
    return text(low) + " and " + text(high);
}

// Both bounds are allowed values. `what` names the quantity in both messages, so it must read well
// before "must lie between".
double number(const Word& word, const std::string& what, double low, double high) {
    const auto value = toNumber(word.text);
    if (!value) {
        fail(word.pos, "expected a number for " + what + ", found '" + word.text + "'");
    }
    if (*value < low || *value > high) {
        fail(word.pos, what + " must lie between " + describeRange(low, high));
    }
    return *value;
}

// The range test runs on the wide value, before the narrowing cast. The cast is exact only as long
// as callers pass bounds that fit an int.
int integer(const Word& word, const std::string& what, long long low, long long high) {
    const auto value = toInteger(word.text);
    if (!value) {
        fail(word.pos, "expected a whole number for " + what + ", found '" + word.text + "'");
    }
    if (*value < low || *value > high) {
        fail(word.pos,
             what + " must lie between " + std::to_string(low) + " and " + std::to_string(high));
    }
    return static_cast<int>(*value);
}

// The first character may not be a digit or '-', which keeps names apart from numbers and from
// signed words such as "-5". The casts to unsigned char are needed because the ctype functions are
// undefined for negative char values, as bytes outside ASCII can be.
bool isName(std::string_view text) {
    if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) {
        return false;
    }
    for (char c : text) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) {
            return false;
        }
    }
    return true;
}

// Letter index C D E F G A B -> 0..6, or -1.
int letterIndex(char c) {
    switch (c) {
        case 'C':
            return 0;
        case 'D':
            return 1;
        case 'E':
            return 2;
        case 'F':
            return 3;
        case 'G':
            return 4;
        case 'A':
            return 5;
        case 'B':
            return 6;
        default:
            return -1;
    }
}

// Semitones above C within one octave, indexed by letterIndex.
constexpr std::array<int, 7> kLetterSemitones{0, 2, 4, 5, 7, 9, 11};
// Position of each letter on the circle of fifths, counted from C.
constexpr std::array<int, 7> kLetterFifths{0, 2, 4, -1, 1, 3, 5};

// Lengths: "/4", "/8.", "/2+8", "/12" (triplet eighth). Each term is the denominator of
// a whole note with optional dots; terms add up.
std::int64_t parseLength(std::string_view text, SourcePos pos) {
    if (text.empty()) {
        fail(pos, "expected a length after '/', like /4 or /8.");
    }
    std::int64_t total = 0;
    std::size_t i = 0;
    while (true) {
        const SourcePos termPos = advance(pos, i);
        std::size_t digitsEnd = i;
        while (digitsEnd < text.size() &&
               std::isdigit(static_cast<unsigned char>(text[digitsEnd]))) {
            ++digitsEnd;
        }
        if (digitsEnd == i) {
            fail(termPos, "expected a note length like 4 or 8. in '/" + std::string(text) + "'");
        }
        // Too many digits make toInteger return nothing, so that case ends in the same message as
        // zero or a denominator that does not divide the whole note. The zero test must come
        // before the remainder, which would otherwise divide by zero.
        const auto denominator = toInteger(text.substr(i, digitsEnd - i));
        if (!denominator || *denominator <= 0 || *denominator > kTicksPerWhole ||
            kTicksPerWhole % *denominator != 0) {
            fail(termPos, "note length /" + std::string(text.substr(i, digitsEnd - i)) +
                              " is not on the grid (a whole note divided by 1-256, 3, 5 ...)");
        }
        std::int64_t base = kTicksPerWhole / *denominator;
        std::int64_t term = base;
        i = digitsEnd;
        // Each dot adds half of the previous addition, so "4.." is 1/4 + 1/8 + 1/16 = 7/16 of a
        // whole note. An odd base has no exact half in ticks and stops the parse.
        while (i < text.size() && text[i] == '.') {
            if (base % 2 != 0) {
                fail(termPos, "dotted length '" + std::string(text) + "' is not on the grid");
            }
            base /= 2;
            term += base;
            ++i;
        }
        total += term;
        if (i == text.size()) {
            break;
        }
        if (text[i] != '+') {
            fail(advance(pos, i), "unexpected '" + std::string(1, text[i]) + "' in a note length");
        }
        // Steps over the '+'. The test after it is needed because a trailing '+' would otherwise
        // send an empty term round the loop and give a less exact message.
        ++i;
        if (i == text.size()) {
            fail(advance(pos, i), "expected a note length after '+'");
        }
    }
    return total;
}

// These words are checked when a line starts inside a block, where they get a message about their
// place in the text instead of one about a bad note or instrument setting. A setting added to
// global() belongs in this list too.
bool isGlobalSetting(const std::string& word) {
    for (const char* setting :
         {"title", "tempo", "time", "key", "loop", "peak", "tail", "reverb", "delay"}) {
        if (word == setting) {
            return true;
        }
    }
    return false;
}

// Holds the piece being built and the place in it where the next line goes. An object serves for
// one run, since run() moves the piece out at the end. Errors leave by exception, so a half-filled
// piece never reaches the caller.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {}

    Piece run();

  private:
    enum class Block { None, Instrument, Pattern, Track };

    void line(std::string_view content, int lineNo);
    void global(const std::vector<Word>& words);
    void key(const std::vector<Word>& words);
    void instrumentLine(const std::vector<Word>& words);
    void oscillator(const std::vector<Word>& words);
    void trackHeader(const std::vector<Word>& words);
    void body(std::string_view content, int lineNo);
    void bodyWord(const Word& word);
    void closeBlock();
    void finishPlay(SourcePos pos);

    int notePitch(std::string_view text, SourcePos pos) const;
    std::vector<Item>& current();
    void addTimed(Item item, std::string_view lengthText, SourcePos lengthPos, bool hasLength);

    // Options after the fixed words of a line: "name value" pairs, each handled by
    // `apply`, which returns false for a name it does not know.
    void options(const std::vector<Word>& words, std::size_t first,
                 const std::function<bool(const std::string&, const Word&)>& apply);

    // A view, not a copy: the caller's text must stay alive until run() returns.
    std::string_view text_;
    Piece piece_;
    Block block_ = Block::None;
    // Points into piece_ while an instrument block is open, and is null otherwise.
    Instrument* instrument_ = nullptr;
    // Item list of the open pattern or track, inside piece_. It is null outside such a block, so
    // current() may be called only while one is open.
    std::vector<Item>* items_ = nullptr;
    std::vector<Item> groups_;  // open "( ... )" groups, innermost last
    // Length in ticks of the last note, chord or rest, reused by the next one that gives none.
    // Zero means that the block has not set one yet.
    std::int64_t lastLength_ = 0;
    bool sawTempo_ = false;
    // A "play" waiting for its pattern name and options.
    std::optional<Item> play_;
    // Words taken since "play"; zero means that the pattern name is still missing.
    int playWords_ = 0;
};

Piece Parser::run() {
    int lineNo = 0;
    std::size_t start = 0;
    // The test is <= so that empty text still counts as one line, which gives the "no track" error
    // a line number of 1. Text ending in a newline yields one more empty line, which is skipped as
    // blank.
    while (start <= text_.size()) {
        ++lineNo;
        std::size_t end = text_.find('\n', start);
        if (end == std::string_view::npos) {
            end = text_.size();
        }
        line(stripComment(text_.substr(start, end - start)), lineNo);
        start = end + 1;
    }
    // No header follows the last block, so it has to be closed here; a play or group still pending
    // at the end of the text would go unnoticed without this.
    closeBlock();
    if (piece_.tracks.empty()) {
        fail(SourcePos{lineNo, 1}, "the description has no track");
    }
    // Instruments are looked up only now, so a track may stand above the instrument it uses.
    for (const Track& track : piece_.tracks) {
        if (piece_.instruments.count(track.instrument) == 0) {
            fail(track.instrumentPos, "unknown instrument '" + track.instrument + "'");
        }
    }
    // Every pattern named by a play exists.
    std::function<void(const std::vector<Item>&)> check = [&](const std::vector<Item>& items) {
        for (const Item& item : items) {
            if (item.kind == Item::Kind::Play && piece_.patterns.count(item.pattern) == 0) {
                fail(item.pos, "unknown pattern '" + item.pattern + "'");
            }
            check(item.body);
        }
    };
    for (const auto& [name, pattern] : piece_.patterns) {
        check(pattern.items);
    }
    for (const Track& track : piece_.tracks) {
        check(track.items);
    }
    // Tested after all lines because "loop" may come before "tempo". It needs its own flag, as the
    // tempo field alone cannot tell a given value from a default.
    if (!sawTempo_ && piece_.loopBars > 0) {
        fail(piece_.loopPos, "a loop needs a tempo");
    }
    // The move is written out because a member is not moved from implicitly on return.
    return std::move(piece_);
}

// Sends one comment-free line to the handler for the open block. A header word is tested first, in
// every state, which is how a block ends without an end marker. Once the first block has opened,
// block_ does not return to None for a later line, so settings of the whole piece are accepted
// only above it.
void Parser::line(std::string_view content, int lineNo) {
    const std::vector<Word> words = splitWords(content, lineNo);
    if (words.empty()) {
        return;
    }
    const std::string& head = words[0].text;
    if (head == "instrument" || head == "pattern" || head == "track") {
        // The old block is closed before the new header is checked, so an unclosed group or a
        // missing oscillator is reported ahead of errors in the header.
        closeBlock();
        if (words.size() < 2) {
            fail(advance(words[0].pos, head.size()), "expected a name after '" + head + "'");
        }
        const Word& name = words[1];
        if (!isName(name.text)) {
            fail(name.pos, "'" + name.text + "' is not a name (letters, digits, '_' and '-')");
        }
        if (head == "instrument") {
            if (words.size() > 2) {
                fail(words[2].pos, "unexpected '" + words[2].text + "' after the instrument name");
            }
            // try_emplace leaves an existing entry untouched, so on a duplicate its stored
            // position still names the first definition for the message.
            auto [it, added] = piece_.instruments.try_emplace(name.text);
            if (!added) {
                fail(name.pos, "instrument '" + name.text + "' is defined twice (first on line " +
                                   std::to_string(it->second.pos.line) + ")");
            }
            it->second.name = name.text;
            it->second.pos = name.pos;
            instrument_ = &it->second;
            block_ = Block::Instrument;
        } else if (head == "pattern") {
            if (words.size() > 2) {
                fail(words[2].pos, "unexpected '" + words[2].text + "' after the pattern name");
            }
            auto [it, added] = piece_.patterns.try_emplace(name.text);
            if (!added) {
                fail(name.pos, "pattern '" + name.text + "' is defined twice (first on line " +
                                   std::to_string(it->second.pos.line) + ")");
            }
            it->second.name = name.text;
            it->second.pos = name.pos;
            items_ = &it->second.items;
            block_ = Block::Pattern;
            // Lengths do not carry over from the block before, so a block reads the same wherever
            // it is placed.
            lastLength_ = 0;
        } else {
            trackHeader(words);
        }
        return;
    }
    if (block_ != Block::None && isGlobalSetting(head)) {
        fail(words[0].pos, "'" + head +
                               "' is a setting of the whole piece: put it before the first "
                               "instrument, pattern or track");
    }
    switch (block_) {
        case Block::None:
            global(words);
            break;
        case Block::Instrument:
            instrumentLine(words);
            break;
        case Block::Pattern:
        case Block::Track:
            // Passes the raw text instead of the words, since splitting at blanks would not
            // separate "(C4/4" into a bracket and a note.
            body(content, lineNo);
            break;
    }
}

// Adds the waiting play to the innermost open group or, without one, to the block. `pos` is used
// only for the error: the play itself when the block ends, or the bracket or bar line that cut it
// short.
void Parser::finishPlay(SourcePos pos) {
    if (playWords_ == 0) {
        fail(pos, "expected a pattern name after 'play'");
    }
    current().push_back(std::move(*play_));
    play_.reset();
}

// Also runs before the first block, where there is nothing to check. The play has to be settled
// before the groups are looked at, because it may still belong inside one. Clearing the pointers
// keeps a later line from writing into the finished block.
void Parser::closeBlock() {
    if (play_) {
        finishPlay(play_->pos);
    }
    if (!groups_.empty()) {
        fail(groups_.back().pos, "unclosed '('");
    }
    if (block_ == Block::Instrument && instrument_->oscillators.empty()) {
        fail(instrument_->pos, "instrument '" + instrument_->name + "' has no oscillator");
    }
    block_ = Block::None;
    instrument_ = nullptr;
    items_ = nullptr;
}

// Reads pairs from `first` on, so "q 2 env 500" makes two calls. A name without a value is
// reported just after the name. `apply` throws by itself for a bad value; its false means only an
// unknown name. A name given twice is applied twice, so the later value stands.
void Parser::options(const std::vector<Word>& words, std::size_t first,
                     const std::function<bool(const std::string&, const Word&)>& apply) {
    for (std::size_t i = first; i < words.size(); i += 2) {
        if (i + 1 >= words.size()) {
            fail(advance(words[i].pos, words[i].text.size()),
                 "expected a value after '" + words[i].text + "'");
        }
        if (!apply(words[i].text, words[i + 1])) {
            fail(words[i].pos, "unknown option '" + words[i].text + "'");
        }
    }
}

// Handles one setting above the first block. Apart from "reverb" and "delay", where an option left
// out keeps its value, a repeated setting replaces the earlier one.
void Parser::global(const std::vector<Word>& words) {
    const Word& head = words[0];
    const SourcePos after = advance(head.pos, head.text.size());
    // The counts in these two helpers leave out the setting's own word, hence the + 1. Both throw,
    // so code after them may index the words they vouch for.
    auto needValue = [&](std::size_t count) {
        if (words.size() < count + 1) {
            fail(after, "expected a value after '" + head.text + "'");
        }
    };
    auto noMore = [&](std::size_t count) {
        if (words.size() > count + 1) {
            fail(words[count + 1].pos, "unexpected '" + words[count + 1].text + "'");
        }
    };
    if (head.text == "title") {
        needValue(1);
        std::string title;
        // The title is rebuilt from its words, so runs of blanks shrink to one space.
        for (std::size_t i = 1; i < words.size(); ++i) {
            title += (i > 1 ? " " : "") + words[i].text;
        }
        piece_.title = title;
    } else if (head.text == "tempo") {
        needValue(1);
        noMore(1);
        piece_.tempo = number(words[1], "the tempo", 20, 300);
        sawTempo_ = true;
    } else if (head.text == "time") {
        needValue(1);
        noMore(1);
        const std::string& t = words[1].text;
        const std::size_t slash = t.find('/');
        // Without a slash the count is taken from an empty string, which parses to nothing, so "4"
        // fails just like "x/4".
        const auto beats = toInteger(t.substr(0, slash == std::string::npos ? 0 : slash));
        const auto unit =
            slash == std::string::npos ? std::nullopt : toInteger(t.substr(slash + 1));
        if (!beats || !unit) {
            fail(words[1].pos, "expected a time signature like 4/4, found '" + t + "'");
        }
        if (*beats < 1 || *beats > 16 || (*unit != 2 && *unit != 4 && *unit != 8 && *unit != 16)) {
            fail(words[1].pos, "time signature must have 1-16 beats of 2, 4, 8 or 16");
        }
        piece_.beatsPerBar = static_cast<int>(*beats);
        piece_.beatUnit = static_cast<int>(*unit);
    } else if (head.text == "key") {
        key(words);
    } else if (head.text == "loop") {
        needValue(1);
        noMore(1);
        piece_.loopBars = integer(words[1], "the loop length in bars", 1, 512);
        piece_.loopPos = words[1].pos;
    } else if (head.text == "peak") {
        needValue(1);
        noMore(1);
        piece_.peakDb = number(words[1], "the peak (dBFS)", -30, -0.1);
    } else if (head.text == "tail") {
        needValue(1);
        noMore(1);
        piece_.tail = number(words[1], "the tail (s)", 0, 10);
    } else if (head.text == "reverb") {
        // Two words are needed, a name and its value, so a bare "reverb" is refused.
        needValue(2);
        options(words, 1, [&](const std::string& name, const Word& value) {
            if (name == "size") {
                piece_.reverb.size = number(value, "the reverb size", 0, 1);
            } else if (name == "damp") {
                piece_.reverb.damp = number(value, "the reverb damping", 0, 1);
            } else {
                return false;
            }
            return true;
        });
    } else if (head.text == "delay") {
        needValue(1);
        const std::string& t = words[1].text;
        const std::size_t slash = t.find('/');
        const auto count = toInteger(t.substr(0, slash == std::string::npos ? 0 : slash));
        const auto unit =
            slash == std::string::npos ? std::nullopt : toInteger(t.substr(slash + 1));
        if (!count || !unit || *count < 1 || *count > 16 || *unit < 1 || *unit > 64 ||
            kTicksPerWhole % *unit != 0) {
            fail(words[1].pos, "expected an echo time like 3/16, found '" + t + "'");
        }
        // The unit was checked to divide the whole note, so the division is exact. For 3/16 it
        // gives three times the ticks of a sixteenth. The time is stored in ticks, not seconds, so
        // it does not depend on where the tempo line stands.
        piece_.delay.ticks = *count * (kTicksPerWhole / *unit);
        piece_.delay.pos = words[1].pos;
        options(words, 2, [&](const std::string& name, const Word& value) {
            if (name != "feedback") {
                return false;
            }
            piece_.delay.feedback = number(value, "the echo feedback", 0, 0.9);
            return true;
        });
    } else if (head.text == "osc" || head.text == "envelope" || head.text == "filter") {
        // Known instrument words get their own message here, since the likely slip is a line
        // placed above its instrument header.
        fail(head.pos, "'" + head.text + "' belongs inside an instrument");
    } else {
        fail(head.pos, "unknown setting '" + head.text + "'");
    }
}

// Works out how many sharps (positive) or flats (negative) the key has, then marks the letters
// they alter. notePitch() reads those marks, which is why the key has to be known before any notes
// are parsed.
void Parser::key(const std::vector<Word>& words) {
    if (words.size() != 3) {
        // Points just past the last word when something is missing, and at the first extra word
        // when there is too much.
        fail(words.size() < 3 ? advance(words.back().pos, words.back().text.size()) : words[3].pos,
             "expected a key like 'key D major' or 'key F# minor'");
    }
    const std::string& tonic = words[1].text;
    const int letter = tonic.empty() ? -1 : letterIndex(tonic[0]);
    int accidental = 0;
    if (letter < 0 || tonic.size() > 2 ||
        (tonic.size() == 2 && tonic[1] != '#' && tonic[1] != 'b')) {
        fail(words[1].pos, "unknown key '" + tonic + "'");
    }
    if (tonic.size() == 2) {
        accidental = tonic[1] == '#' ? 1 : -1;
    }
    // A sharp on the tonic moves it seven fifths up, a flat seven down. Bb major is 5 - 7 = -2,
    // two flats. A minor key has the signature of the major key three fifths lower: F# minor is -1
    // + 7 - 3 = 3, three sharps.
    int fifths = kLetterFifths[static_cast<std::size_t>(letter)] + 7 * accidental;
    if (words[2].text == "minor") {
        fifths -= 3;
    } else if (words[2].text != "major") {
        fail(words[2].pos, "expected 'major' or 'minor', found '" + words[2].text + "'");
    }
    // Seven alterations already cover every letter. G# major would need 1 + 7 = 8 and is refused.
    if (fifths < -7 || fifths > 7) {
        fail(words[1].pos, "key '" + tonic + " " + words[2].text + "' has more than seven " +
                               (fifths > 0 ? "sharps" : "flats"));
    }
    piece_.fifths = fifths;
    // Cleared first so that a second "key" line does not keep marks from the first.
    piece_.keyAccidentals.fill(0);
    // Sharps come in the order F C G D A E B, flats in the reverse order.
    constexpr std::array<int, 7> kSharpOrder{3, 0, 4, 1, 5, 2, 6};
    // Three sharps take F, C and G from the front of the list; three flats take B, E and A from
    // its back. The range check above keeps the index between 0 and 6.
    for (int i = 0; i < std::abs(fifths); ++i) {
        const int l = fifths > 0 ? kSharpOrder[static_cast<std::size_t>(i)]
                                 : kSharpOrder[static_cast<std::size_t>(6 - i)];
        piece_.keyAccidentals[static_cast<std::size_t>(l)] = fifths > 0 ? 1 : -1;
    }
}

// Fills in the open instrument from one line. Apart from "osc", which adds an entry, the lines
// overwrite fields in place: a repeated line replaces what it names, and options left out keep
// their earlier values.
void Parser::instrumentLine(const std::vector<Word>& words) {
    Instrument& ins = *instrument_;
    const Word& head = words[0];
    const SourcePos after = advance(head.pos, head.text.size());
    if (head.text == "osc") {
        oscillator(words);
    } else if (head.text == "envelope") {
        // Asks for at least one full pair, because options() would accept an empty list without
        // complaint.
        if (words.size() < 3) {
            fail(after, "expected 'attack', 'decay', 'sustain' or 'release' values");
        }
        options(words, 1, [&](const std::string& name, const Word& value) {
            if (name == "attack") {
                ins.envelope.attack = number(value, "the attack (s)", 0, 20);
            } else if (name == "decay") {
                ins.envelope.decay = number(value, "the decay (s)", 0, 30);
            } else if (name == "sustain") {
                ins.envelope.sustain = number(value, "the sustain level", 0, 1);
            } else if (name == "release") {
                ins.envelope.release = number(value, "the release (s)", 0, 20);
            } else {
                return false;
            }
            return true;
        });
    } else if (head.text == "filter") {
        if (words.size() < 3) {
            fail(after, "expected a filter type and cutoff, like 'filter lowpass 2000'");
        }
        const std::string& type = words[1].text;
        if (type == "lowpass") {
            ins.filter.type = FilterType::Lowpass;
        } else if (type == "highpass") {
            ins.filter.type = FilterType::Highpass;
        } else if (type == "bandpass") {
            ins.filter.type = FilterType::Bandpass;
        } else {
            fail(words[1].pos, "unknown filter '" + type + "' (lowpass, highpass, bandpass)");
        }
        // Cutoff and type have fixed places; the pairs start at the fourth word.
        ins.filter.cutoff = number(words[2], "the cutoff (Hz)", 20, 20000);
        options(words, 3, [&](const std::string& name, const Word& value) {
            if (name == "q") {
                ins.filter.q = number(value, "the filter q", 0.3, 20);
            } else if (name == "env") {
                // The amount is signed, so the envelope can move the cutoff down as well as up.
                ins.filter.envAmount = number(value, "the filter envelope (Hz)", -20000, 20000);
            } else if (name == "envdecay") {
                ins.filter.envDecay = number(value, "the filter envelope decay (s)", 0.001, 30);
            } else if (name == "keytrack") {
                ins.filter.keytrack = number(value, "the key tracking", 0, 1);
            } else {
                return false;
            }
            return true;
        });
    } else if (head.text == "vibrato") {
        if (words.size() < 3) {
            fail(after, "expected a rate (Hz) and a depth (cents)");
        }
        ins.vibrato.rate = number(words[1], "the vibrato rate (Hz)", 0.1, 20);
        ins.vibrato.depthCents = number(words[2], "the vibrato depth (cents)", 0, 200);
        options(words, 3, [&](const std::string& name, const Word& value) {
            if (name != "delay") {
                return false;
            }
            ins.vibrato.delay = number(value, "the vibrato delay (s)", 0, 10);
            return true;
        });
    } else if (head.text == "glide") {
        if (words.size() != 3) {
            fail(words.size() < 3 ? after : words[3].pos,
                 "expected semitones and a time, like 'glide 12 0.05'");
        }
        // The offset may have either sign, but the time has a lower bound above zero.
        ins.glide.semitones = number(words[1], "the glide (semitones)", -48, 48);
        ins.glide.time = number(words[2], "the glide time (s)", 0.001, 10);
    } else if (head.text == "volume") {
        if (words.size() != 2) {
            fail(words.size() < 2 ? after : words[2].pos, "expected one volume in dB");
        }
        ins.volumeDb = number(words[1], "the volume (dB)", -60, 12);
    } else if (head.text == "pan") {
        if (words.size() != 2) {
            fail(words.size() < 2 ? after : words[2].pos, "expected one pan from -1 to 1");
        }
        ins.pan = number(words[1], "the pan", -1, 1);
    } else if (head.text == "send") {
        if (words.size() < 3) {
            fail(after, "expected 'reverb' or 'delay' amounts");
        }
        options(words, 1, [&](const std::string& name, const Word& value) {
            if (name == "reverb") {
                ins.reverbSend = number(value, "the reverb send", 0, 1);
            } else if (name == "delay") {
                ins.delaySend = number(value, "the echo send", 0, 1);
            } else {
                return false;
            }
            return true;
        });
    } else {
        fail(head.pos, "unknown instrument setting '" + head.text + "'");
    }
}

// Builds the oscillator in a local and adds it only after every word has been accepted.
// Oscillators keep the order of their lines.
void Parser::oscillator(const std::vector<Word>& words) {
    if (words.size() < 3) {
        fail(advance(words.back().pos, words.back().text.size()),
             "expected a wave and a level, like 'osc saw 0.5'");
    }
    Oscillator osc;
    osc.pos = words[0].pos;
    const std::string& wave = words[1].text;
    if (wave == "sine") {
        osc.wave = Wave::Sine;
    } else if (wave == "triangle") {
        osc.wave = Wave::Triangle;
    } else if (wave == "saw") {
        osc.wave = Wave::Saw;
    } else if (wave == "square") {
        osc.wave = Wave::Square;
    } else if (wave == "pulse") {
        osc.wave = Wave::Pulse;
    } else if (wave == "noise") {
        osc.wave = Wave::Noise;
    } else if (wave == "fm") {
        osc.wave = Wave::Fm;
    } else {
        fail(words[1].pos,
             "unknown wave '" + wave + "' (sine, triangle, saw, square, pulse, noise, fm)");
    }
    osc.level = number(words[2], "the oscillator level", 0, 4);
    // The wave is known by now, so options that suit one wave can depend on it. "width" on a saw
    // falls through to the end and is reported as an unknown option instead of being ignored.
    options(words, 3, [&](const std::string& name, const Word& value) {
        if (name == "detune") {
            osc.detuneCents = number(value, "the detune (cents)", -1200, 1200);
        } else if (name == "octave") {
            osc.octave = integer(value, "the octave shift", -4, 4);
        } else if (name == "semi") {
            osc.semitones = integer(value, "the semitone shift", -48, 48);
        } else if (name == "pan") {
            osc.pan = number(value, "the pan", -1, 1);
        } else if (name == "width" && osc.wave == Wave::Pulse) {
            osc.width = number(value, "the pulse width", 0.05, 0.95);
        } else if (name == "ratio" && osc.wave == Wave::Fm) {
            osc.ratio = number(value, "the fm ratio", 0.125, 32);
        } else if (name == "index" && osc.wave == Wave::Fm) {
            osc.index = number(value, "the fm index", 0, 20);
        } else if (name == "indexdecay" && osc.wave == Wave::Fm) {
            osc.indexDecay = number(value, "the fm index decay (s)", 0.001, 30);
        } else if (name == "decay") {
            osc.decay = number(value, "the oscillator decay (s)", 0.001, 30);
        } else {
            return false;
        }
        return true;
    });
    instrument_->oscillators.push_back(osc);
}

// Opens a track block from a line like "track lead piano volume -3". The instrument's name is only
// stored here, with its position, so that run() can report it if nothing defines it.
void Parser::trackHeader(const std::vector<Word>& words) {
    if (words.size() < 3) {
        fail(advance(words.back().pos, words.back().text.size()),
             "expected an instrument after the track name");
    }
    // Tracks are kept in a vector in the order of the text, so duplicates are found by a plain
    // search.
    for (const Track& other : piece_.tracks) {
        if (other.name == words[1].text) {
            fail(words[1].pos, "track '" + other.name + "' is defined twice (first on line " +
                                   std::to_string(other.pos.line) + ")");
        }
    }
    Track track;
    track.name = words[1].text;
    track.pos = words[1].pos;
    track.instrument = words[2].text;
    track.instrumentPos = words[2].pos;
    options(words, 3, [&](const std::string& name, const Word& value) {
        if (name == "volume") {
            track.volumeDb = number(value, "the volume (dB)", -60, 12);
        } else if (name == "pan") {
            track.pan = number(value, "the pan", -1, 1);
        } else if (name == "transpose") {
            track.transpose = integer(value, "the transposition (semitones)", -48, 48);
        } else if (name == "swing") {
            track.swing = number(value, "the swing", 0, 0.5);
        } else if (name == "strum") {
            track.strum = number(value, "the strum (s)", 0, 0.2);
        } else {
            return false;
        }
        return true;
    });
    piece_.tracks.push_back(std::move(track));
    // Taken only after the push_back, which may move all tracks to new memory. The pointer to the
    // previous track's items could not survive that, but closeBlock() has already dropped it.
    items_ = &piece_.tracks.back().items;
    block_ = Block::Track;
    lastLength_ = 0;
}

// The list that takes the next item: the body of the innermost open group, else the block itself.
// The reference must not be kept, as opening or closing a group changes the answer and may move
// the bodies.
std::vector<Item>& Parser::current() {
    return groups_.empty() ? *items_ : groups_.back().body;
}

// Computes the MIDI number from letter, optional accidental and octave: C4 is 12 * 5 + 0 = 60.
// Throws for anything else, so callers always get a value from 12 to 127.
int Parser::notePitch(std::string_view text, SourcePos pos) const {
    const int letter = text.empty() ? -1 : letterIndex(text[0]);
    if (letter < 0) {
        fail(pos, "expected a note like C4, F#3 or Bb2, found '" + std::string(text) + "'");
    }
    std::size_t i = 1;
    // A written accidental replaces that of the key and is not added to it. In D major, F4 is 66
    // because the key sharpens F, F#4 is also 66, and Fn4 is 65.
    int accidental = piece_.keyAccidentals[static_cast<std::size_t>(letter)];
    if (i < text.size() && (text[i] == '#' || text[i] == 'b' || text[i] == 'n')) {
        accidental = text[i] == '#' ? 1 : text[i] == 'b' ? -1 : 0;
        ++i;
    }
    const auto octave = toInteger(text.substr(i));
    // The digit test turns away signs, which toInteger would accept, so "C-1" and "C+4" are not
    // notes. It also catches a note without an octave.
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])) || !octave) {
        fail(pos, "expected a note like C4, F#3 or Bb2, found '" + std::string(text) + "'");
    }
    if (*octave > 9) {
        fail(advance(pos, i), "octave must lie between 0 and 9");
    }
    const int midi = 12 * (static_cast<int>(*octave) + 1) +
                     kLetterSemitones[static_cast<std::size_t>(letter)] + accidental;
    // The octave check alone is not enough: Cb0 comes to 11, and in octave 9 only notes up to G,
    // 127, fit.
    if (midi < 12 || midi > 127) {
        fail(pos, "note '" + std::string(text) + "' is out of range");
    }
    return midi;
}

// Gives a note, chord or rest its length and stores it. A written length becomes the default for
// what follows, rests included: in "C4/4 r/8 D4" the D4 is an eighth. The default also passes into
// and out of groups, since only a new block resets it. `hasLength` is separate from the text so
// that "C4/" is an error and not a request for the default.
void Parser::addTimed(Item item, std::string_view lengthText, SourcePos lengthPos, bool hasLength) {
    if (hasLength) {
        lastLength_ = parseLength(lengthText, lengthPos);
    } else if (lastLength_ == 0) {
        fail(item.pos, "the first note of a block needs a length, like C4/4");
    }
    item.ticks = lastLength_;
    current().push_back(std::move(item));
}

// Scans a line of a pattern or track by character. Bars, groups and chords are handled here, and
// all other words go to bodyWord(). Groups and a pending play stay open at the end of the line, so
// either may continue on the next one.
void Parser::body(std::string_view content, int lineNo) {
    std::size_t i = 0;
    while (i < content.size()) {
        if (isSpace(content[i])) {
            ++i;
            continue;
        }
        const SourcePos pos{lineNo, static_cast<int>(i) + 1};
        const char c = content[i];
        // Brackets and bar lines end a pending "play NAME [xN] [+N|-N]".
        if (play_ && (c == '[' || c == '(' || c == ')' || c == '|')) {
            finishPlay(pos);
        }
        if (c == '|') {
            // Stored as an item in its place among the notes; its position in the bar is not
            // checked here.
            Item bar;
            bar.kind = Item::Kind::BarCheck;
            bar.pos = pos;
            current().push_back(bar);
            ++i;
            continue;
        }
        if (c == '(') {
            Item group;
            group.kind = Item::Kind::Group;
            group.pos = pos;
            // The group is kept on the stack, not in its parent, until its ')' arrives with the
            // repeat count. Items read meanwhile go into its body through current().
            groups_.push_back(std::move(group));
            ++i;
            continue;
        }
        if (c == ')') {
            if (groups_.empty()) {
                fail(pos, "')' without a matching '('");
            }
            std::size_t j = i + 1;
            while (j < content.size() && !isSpace(content[j]) && content[j] != '(' &&
                   content[j] != ')' && content[j] != '[' && content[j] != '|') {
                ++j;
            }
            // The text between ')' and the next blank or bracket. A count is required, so a bare
            // ")" fails just like ")x0" or ")x257".
            const std::string_view count = content.substr(i + 1, j - i - 1);
            const auto repeats =
                count.size() > 1 && count[0] == 'x' ? toInteger(count.substr(1)) : std::nullopt;
            if (!repeats || *repeats < 1 || *repeats > 256) {
                fail(advance(pos, 1), "expected a repeat count after ')', like ')x2'");
            }
            // The group must leave the stack before current() is asked, so that it is added to its
            // parent and not to itself.
            Item group = std::move(groups_.back());
            groups_.pop_back();
            group.repeats = static_cast<int>(*repeats);
            current().push_back(std::move(group));
            i = j;
            continue;
        }
        if (c == '[') {
            // The ']' is looked for on this line only, so a chord, unlike a group, cannot span
            // lines.
            const std::size_t close = content.find(']', i);
            if (close == std::string_view::npos) {
                fail(pos, "unclosed '['");
            }
            Item chord;
            chord.kind = Item::Kind::Note;
            chord.pos = pos;
            const std::string_view inner = content.substr(i + 1, close - i - 1);
            for (const Word& w : splitWords(inner, lineNo)) {
                // splitWords() counts columns from the start of the inner text, so they are moved
                // by the offset of that text. For a '[' at index 4, the first note has inner
                // column 1 and real column 6.
                chord.pitches.push_back(notePitch(w.text, advance(w.pos, i + 1)));
            }
            if (chord.pitches.empty()) {
                fail(pos, "empty chord");
            }
            std::size_t j = close + 1;
            while (j < content.size() && !isSpace(content[j])) {
                ++j;
            }
            const std::string_view rest = content.substr(close + 1, j - close - 1);
            if (!rest.empty() && rest[0] != '/') {
                fail(SourcePos{lineNo, static_cast<int>(close) + 2},
                     "expected '/' and a length after ']'");
            }
            // With ']' at index `close`, the slash is in column close + 2 and the length starts in
            // column close + 3.
            addTimed(std::move(chord), rest.empty() ? rest : rest.substr(1),
                     SourcePos{lineNo, static_cast<int>(close) + 3}, !rest.empty());
            i = j;
            continue;
        }
        std::size_t j = i;
        while (j < content.size() && !isSpace(content[j]) && content[j] != '(' &&
               content[j] != ')' && content[j] != '[' && content[j] != ']' && content[j] != '|') {
            ++j;
        }
        // Every other special character was dealt with above, so only a stray ']' leads here.
        // Without this test the loop would never move on.
        if (j == i) {
            fail(pos, "unexpected '" + std::string(1, c) + "'");
        }
        bodyWord(Word{std::string(content.substr(i, j - i)), pos});
        i = j;
    }
}

// Takes one word without brackets. A pending play has the first claim on it; a word it cannot use
// ends the play and is then read as an ordinary word.
void Parser::bodyWord(const Word& word) {
    const std::string& t = word.text;
    if (play_) {
        if (playWords_ == 0) {
            // Straight after "play" any valid name is taken as a pattern, even one that would
            // otherwise read as a note, such as C4.
            if (!isName(t)) {
                fail(word.pos, "expected a pattern name after 'play', found '" + t + "'");
            }
            play_->pattern = t;
            ++playWords_;
            return;
        }
        // The digit is required so that only words like "x4" count as repeats. Repeats and
        // transposition may come in either order, and a later one replaces an earlier one.
        if (t.size() > 1 && t[0] == 'x' && std::isdigit(static_cast<unsigned char>(t[1]))) {
            play_->repeats =
                integer(Word{t.substr(1), advance(word.pos, 1)}, "the repeat count", 1, 256);
            ++playWords_;
            return;
        }
        if (t.size() > 1 && (t[0] == '+' || t[0] == '-')) {
            play_->transpose = integer(word, "the transposition", -48, 48);
            ++playWords_;
            return;
        }
        // The name is known to be present here, so the play can be stored without the check in
        // finishPlay(). Control then goes on to read the current word.
        current().push_back(std::move(*play_));
        play_.reset();
    }
    if (t == "play") {
        Item play;
        play.kind = Item::Kind::Play;
        play.pos = word.pos;
        // Held back instead of stored, because its name and options are still to come, perhaps on
        // the next line.
        play_ = std::move(play);
        playWords_ = 0;
        return;
    }
    // The second character decides, so "v0.8" and "g.5" are settings, while a lone "v" falls
    // through and fails as a note. Settings are stored as items in sequence with the notes and
    // take no length.
    if (t.size() > 1 && (t[0] == 'v' || t[0] == 'g') &&
        (std::isdigit(static_cast<unsigned char>(t[1])) || t[1] == '.')) {
        Item setting;
        setting.pos = word.pos;
        const Word value{t.substr(1), advance(word.pos, 1)};
        if (t[0] == 'v') {
            setting.kind = Item::Kind::Velocity;
            setting.value = number(value, "the velocity", 0, 1);
        } else {
            setting.kind = Item::Kind::Gate;
            setting.value = number(value, "the gate", 0.05, 4);
        }
        current().push_back(setting);
        return;
    }
    const std::size_t slash = t.find('/');
    // Without a slash the position is npos, and substr then yields the whole word.
    const std::string_view name = std::string_view(t).substr(0, slash);
    const bool hasLength = slash != std::string::npos;
    const std::string_view length = hasLength ? std::string_view(t).substr(slash + 1) : "";
    const SourcePos lengthPos = advance(word.pos, hasLength ? slash + 1 : 0);
    Item item;
    item.pos = word.pos;
    if (name == "r") {
        item.kind = Item::Kind::Rest;
    } else {
        item.kind = Item::Kind::Note;
        item.pitches.push_back(notePitch(name, word.pos));
    }
    // Rests take the same path as notes, so they may leave out the length and they set the default
    // for the next item.
    addTimed(std::move(item), length, lengthPos, hasLength);
}

}  // namespace

// A fresh parser for each call, so no state passes from one piece to the next.
Piece parsePiece(std::string_view text) {
    return Parser(text).run();
}

}  // namespace synth
