/*
 * Turns story text into the Source model, one line at a time, and collects a diagnostic for what
 * is malformed instead of stopping at it. parseFiles expands directories, reads each file and
 * hands its text to parse, which runs a fresh Parser over it; all files add to the same Source.
 * The first character of a line decides its route: text and button lines continue the current
 * element, "-" lines add an item to the open list, and other lines are keywords that open a
 * section, a list or a property. Which keywords and items are accepted therefore depends on the
 * lines before them, kept as the parser's scope, block and target pointers.
 */
#include "tools/book/StorySource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace story {

std::string toString(const Location& where) {
    return where.file + ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
}

std::string toString(const Diagnostic& diagnostic) {
    return toString(diagnostic.where) + (diagnostic.warning ? ": warning: " : ": error: ") +
           diagnostic.message;
}

namespace {

// One token of a keyword or item line, with its 1-based column.
struct Token {
    std::string text;
    int column = 0;
};

// A line split into tokens, then the text after "|" and the button text after ">".
struct Line {
    // Everything before the first text mark, with "->" as a token of its own. The keyword or
    // effect is still the first entry; callers skip or remove it before reading attributes.
    std::vector<Token> tokens;
    std::optional<Text> text;
    std::optional<Text> button;
};

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// Columns count characters (UTF-8 lead bytes), as editors show them.
int columnOf(const std::string& raw, std::size_t byte) {
    int column = 1;
    for (std::size_t i = 0; i < byte && i < raw.size(); ++i) {
        if ((static_cast<unsigned char>(raw[i]) & 0xC0u) != 0x80u) {
            ++column;
        }
    }
    return column;
}

std::string trimRight(std::string s) {
    while (!s.empty() && (isSpace(s.back()) || s.back() == '\r')) {
        s.pop_back();
    }
    return s;
}

// Text after a "|" or ">" at byte `at`: one space after the mark is part of the mark.
Text textAfter(const std::string& raw, std::size_t at, const Location& lineWhere) {
    std::size_t start = at + 1;
    if (start < raw.size() && raw[start] == ' ') {
        ++start;
    }
    Text t;
    // With the mark as the last character, start equals raw.size(), for which substr gives an
    // empty string. Only one leading space was skipped, so further indentation stays in the text,
    // while trailing blanks are dropped.
    t.text = trimRight(raw.substr(std::min(start, raw.size())));
    t.where = {lineWhere.file, lineWhere.line, columnOf(raw, start)};
    // Set even when the text is empty: a bare "|" is a written, empty text, and the next "|" line
    // is then joined to it with a line break.
    t.present = true;
    return t;
}

// Splits a line from byte `from` on. "->" and ">" are recognised only where a token starts, while
// "|" cuts anywhere: "a->b" is one token, but "a|b" is the token "a" and the text "b". In a choice
// list, "warm > Hi | Hello" gives the token "warm", the button "Hi" and the text "Hello". With
// buttons false, ">" is read as an ordinary token.
Line tokenize(const std::string& raw, std::size_t from, const Location& lineWhere, bool buttons) {
    Line line;
    std::size_t i = from;
    while (i < raw.size()) {
        if (isSpace(raw[i])) {
            ++i;
            continue;
        }
        if (raw[i] == '|') {
            line.text = textAfter(raw, i, lineWhere);
            return line;
        }
        if (buttons && raw[i] == '>') {
            // The button text runs to a "|" that starts the sent text on the same line.
            const std::size_t bar = raw.find('|', i);
            // Cutting the line at the bar keeps the sent text out of the button. The part before
            // the bar is unchanged, so columns computed from it still match the full line.
            const std::string part = bar == std::string::npos ? raw : raw.substr(0, bar);
            line.button = textAfter(part, i, lineWhere);
            if (bar != std::string::npos) {
                line.text = textAfter(raw, bar, lineWhere);
            }
            return line;
        }
        // Must be tested before the plain word below, which would otherwise take "->name" as a
        // single token.
        if (raw.compare(i, 2, "->") == 0) {
            line.tokens.push_back({"->", columnOf(raw, i)});
            i += 2;
            continue;
        }
        // The character at i is neither blank nor "|" here, so the token gets at least one
        // character and the outer loop advances.
        std::size_t end = i;
        while (end < raw.size() && !isSpace(raw[end]) && raw[end] != '|') {
            ++end;
        }
        line.tokens.push_back({raw.substr(i, end - i), columnOf(raw, i)});
        i = end;
    }
    return line;
}

// Accepts digits only, so signs, blanks and an empty string give nullopt, and callers need no
// check for negative values. Nine digits at most, 999999999, fit a 32-bit int, so std::stoi cannot
// throw; leading zeros are allowed and "007" gives 7.
std::optional<int> toInt(const std::string& s) {
    if (s.empty() || s.size() > 9 ||
        !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(s);
}

// The character ranges are written out so that the result does not depend on the locale. Accented
// letters, "-" and "=" make a name invalid.
bool isName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// The open section. None also follows a follower or mob header that was rejected, so the lines
// under it are reported rather than added to the section before.
enum class Scope { None, Follower, Mob, Ads, News, Hints, Dialog, Book };
// The open list within a follower section; it decides where "-" items go. Reply is a block without
// a list, so an item under a reply is reported as misplaced.
enum class Block { None, Reply, Choices, Tmeets, Special, Thread, EndTmeets, Reactions };

// A line-by-line state machine for one file. It writes straight into the caller's Source and keeps
// pointers to the elements still being filled, which relies on Source holding them in deques and
// maps: adding at the end of a deque or inserting into a map does not move existing elements.
// Changing those containers to vectors would leave the pointers dangling.
class Parser {
  public:
    Parser(const std::string& file, Source& source, std::vector<Diagnostic>& diagnostics)
        : file_(file), source_(source), diagnostics_(diagnostics) {}

    void parseText(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int number = 0;
        while (std::getline(in, raw)) {
            ++number;
            // Files are opened in binary mode, so the carriage return of a CRLF ending is still
            // there and has to be removed before tokens are cut.
            if (!raw.empty() && raw.back() == '\r') {
                raw.pop_back();
            }
            parseLine(raw, number);
        }
    }

  private:
    void error(const Location& where, std::string message) {
        diagnostics_.push_back({where, std::move(message), false});
    }

    Location at(int line, int column) const { return {file_, line, column}; }

    void parseLine(const std::string& raw, int number) {
        // extraTokens and attributes take no line number; they read it from here, so it has to be
        // set before any of the handlers run.
        currentLine_ = number;
        std::size_t first = 0;
        while (first < raw.size() && isSpace(raw[first])) {
            ++first;
        }
        // "#" marks a comment only as the first non-blank character; later in a line it is
        // ordinary content. Blank and comment lines leave the targets alone, so a text may go on
        // after them, but they add nothing to it. An empty line inside a text is written as a bare
        // "|".
        if (first == raw.size() || raw[first] == '#') {
            return;
        }
        const Location lineWhere = at(number, columnOf(raw, first));
        const char mark = raw[first];
        if (mark == '|') {
            appendText(textTarget_, textAfter(raw, first, lineWhere), "text", lineWhere);
            return;
        }
        if (mark == '>') {
            appendText(buttonTarget_, textAfter(raw, first, lineWhere), "button text", lineWhere);
            return;
        }
        // The dash has to stand alone or touch a "|". Lines such as "->x" or "-5" go on to
        // keyword(), which reports them as unknown.
        if (mark == '-' &&
            (first + 1 == raw.size() || isSpace(raw[first + 1]) || raw[first + 1] == '|')) {
            // The dash itself is skipped. Only choices have buttons, so in other lists a lone ">"
            // remains a token and is reported by the item's own checks.
            item(tokenize(raw, first + 1, lineWhere, block_ == Block::Choices), lineWhere);
            return;
        }
        keyword(tokenize(raw, first, lineWhere, false), lineWhere);
    }

    // Continues the element the last keyword or item left open. The first line replaces the target
    // whole, including its location; later lines are joined with "\n" and keep that first
    // location. So "| a" followed by "| b" gives "a\nb", located at "a".
    void appendText(Text* target, const Text& line, const char* what, const Location& mark) {
        if (target == nullptr) {
            error(mark, std::string("this ") + what +
                            " line belongs to nothing: write it "
                            "under the element it continues");
            return;
        }
        if (target->present) {
            target->text += "\n" + line.text;
        } else {
            *target = line;
        }
    }

    // Starts an element's text with what followed "|" on its own line, if anything.
    void startText(Text& target, const std::optional<Text>& inline_) {
        textTarget_ = &target;
        if (inline_) {
            target = *inline_;
        }
    }

    // Runs before each keyword and item is handled. Text lines after a rejected one are then
    // reported as belonging to nothing instead of being added to the previous element.
    void clearTargets() {
        textTarget_ = nullptr;
        buttonTarget_ = nullptr;
    }

    // ---- keyword lines ----------------------------------------------------------------

    void keyword(const Line& line, const Location& where) {
        const std::string& word = line.tokens.empty() ? std::string() : line.tokens[0].text;
        // Section keywords are tested before the scope's own keywords, so they end the current
        // section wherever they appear and cannot double as property names.
        clearTargets();
        if (word == "follower") {
            return openFollower(line, where);
        }
        if (word == "mob") {
            return openMob(line, where);
        }
        if (word == "ads" || word == "news" || word == "hints" || word == "dialog" ||
            word == "book") {
            extraTokens(line, 1);
            block_ = Block::None;
            if (word == "ads") {
                scope_ = Scope::Ads;
                if (source_.ads.where.line == 0) {
                    source_.ads.where = where;
                }
            } else if (word == "news") {
                scope_ = Scope::News;
                if (source_.newsWhere.line == 0) {
                    source_.newsWhere = where;
                }
            } else if (word == "hints") {
                scope_ = Scope::Hints;
                if (source_.hintsWhere.line == 0) {
                    source_.hintsWhere = where;
                }
            } else {
                scope_ = word == "dialog" ? Scope::Dialog : Scope::Book;
            }
            return;
        }
        switch (scope_) {
            case Scope::Follower:
                return followerKeyword(line, where);
            case Scope::Mob:
                return mobKeyword(line, where);
            case Scope::Dialog:
                return dialogKeyword(line, where);
            case Scope::Book:
                return bookKeyword(line, where);
            default:
                break;
        }
        error(where, "unknown line \"" + word +
                         "\" here; a section starts with follower, mob, "
                         "ads, news, hints, dialog or book");
    }

    void openFollower(const Line& line, const Location& where) {
        block_ = Block::None;
        // Closed first and opened again only on success, so that lines under a bad or repeated
        // header do not land in the previous follower.
        scope_ = Scope::None;
        std::optional<int> id;
        if (line.tokens.size() >= 2) {
            id = toInt(line.tokens[1].text);
        }
        if (!id || *id < 1 || *id > 7) {
            error(where, "follower needs its id, 1 to 7: \"follower 3\"");
            return;
        }
        // Checked with count() because operator[] would insert an empty follower. Source is shared
        // by all files, so a repeat in another file is found too, and the message points to the
        // first one.
        if (source_.followers.count(*id) != 0) {
            error(where, "follower " + std::to_string(*id) + " is already written at " +
                             toString(source_.followers[*id].where));
            return;
        }
        Follower& f = source_.followers[*id];
        f.id = *id;
        f.where = where;
        follower_ = &f;
        scope_ = Scope::Follower;
        extraTokens(line, 2);
    }

    void openMob(const Line& line, const Location& where) {
        block_ = Block::None;
        scope_ = Scope::None;
        if (line.tokens.size() < 2 || !isName(line.tokens[1].text)) {
            error(where, "mob needs a name: \"mob matome 11\" (timeline mobs) or \"mob passerby\"");
            return;
        }
        Mob mob;
        mob.name = line.tokens[1].text;
        mob.where = {file_, where.line, line.tokens[1].column};
        if (line.tokens.size() >= 3) {
            const auto id = toInt(line.tokens[2].text);
            if (!id || *id < 11 || *id > 19) {
                // A bad id is reported but the mob is kept with id 0, so its name, handle and
                // items can still be parsed and checked in the same run.
                error({file_, where.line, line.tokens[2].column},
                      "a timeline mob's id is 11 to 19; leave it out for a crowd account");
            } else {
                mob.id = *id;
            }
        }
        extraTokens(line, 3);
        source_.mobs.push_back(std::move(mob));
        // Taken after the push, since the local mob has been moved from. Later mobs added to the
        // deque do not invalidate it.
        mob_ = &source_.mobs.back();
        scope_ = Scope::Mob;
    }

    // Reports each token from index `allowed` on, one error apiece, and lets parsing continue. The
    // count includes the keyword itself: "gauge 30" allows 2.
    void extraTokens(const Line& line, std::size_t allowed) {
        for (std::size_t i = allowed; i < line.tokens.size(); ++i) {
            error({file_, currentLine_, line.tokens[i].column},
                  "unexpected \"" + line.tokens[i].text + "\"");
        }
    }

    // A property that holds one text: "name | ...".
    void textProperty(Text& target, const Line& line, const Location& where, const char* what) {
        if (target.present) {
            error(where, std::string(what) + " is already written at " + toString(target.where));
        }
        extraTokens(line, 1);
        // Clearing matters for a repeated property: without it, "|" lines would be appended to the
        // earlier text. The later text wins, after the error above. Until text arrives, the
        // location is that of the keyword line.
        target = Text{};
        target.where = where;
        startText(target, line.text);
        if (!line.text) {
            target.where = where;
        }
    }

    void followerKeyword(const Line& line, const Location& where) {
        Follower& f = *follower_;
        const std::string& word = line.tokens[0].text;
        // Any follower keyword ends the open list, even one that is then rejected. Items after a
        // malformed "choices" line are reported instead of joining the previous set.
        block_ = Block::None;
        if (word == "name") {
            return textProperty(f.name, line, where, "name");
        }
        // This fills the text handle; the numeric id comes from the "follower" line.
        if (word == "id") {
            return textProperty(f.handle, line, where, "id");
        }
        if (word == "profile") {
            return textProperty(f.profile, line, where, "profile");
        }
        if (word == "home_profile") {
            return textProperty(f.homeProfile, line, where, "home_profile");
        }
        if (word == "normal_end") {
            return textProperty(f.normalEnd, line, where, "normal_end");
        }
        if (word == "gauge") {
            const auto value = line.tokens.size() >= 2 ? toInt(line.tokens[1].text) : std::nullopt;
            // toInt has already ruled out negative values, so only the upper bound is tested; 0
            // and 100 are both accepted.
            if (!value || *value > 100) {
                error(where, "gauge needs the starting value, 0 to 100: \"gauge 30\"");
                return;
            }
            f.gauge = *value;
            f.gaugeWhere = {file_, where.line, line.tokens[1].column};
            extraTokens(line, 2);
            return;
        }
        if (word == "first_tmeet") {
            if (f.firstTmeet) {
                error(where, "first_tmeet is already written at " + toString(f.firstTmeet->where));
            }
            // A repeated first_tmeet is reported, then replaces the earlier one whole, so
            // attributes and text of the two do not mix.
            f.firstTmeet = Post{};
            f.firstTmeet->where = where;
            f.firstTmeet->attributes = attributes(line, 1);
            startText(f.firstTmeet->text, line.text);
            return;
        }
        if (word == "opening" || word == "reply") {
            return openReply(line, where, word == "opening");
        }
        if (word == "choices") {
            if (line.tokens.size() < 2 || !isName(line.tokens[1].text)) {
                error(where, "choices needs a name: \"choices greeting\"");
                return;
            }
            ChoiceSet set;
            set.name = line.tokens[1].text;
            set.where = {file_, where.line, line.tokens[1].column};
            // An unknown mark does not reject the set. It is still opened, so its choices are
            // parsed and not each reported as misplaced.
            for (std::size_t i = 2; i < line.tokens.size(); ++i) {
                const std::string& mark = line.tokens[i].text;
                if (mark == "release") {
                    set.release = true;
                } else if (mark == "drafts") {
                    set.drafts = true;
                } else {
                    error({file_, where.line, line.tokens[i].column},
                          "unknown mark \"" + mark +
                              "\" (a choice set may be marked release or "
                              "drafts)");
                }
            }
            f.sets.push_back(std::move(set));
            block_ = Block::Choices;
            return;
        }
        if (word == "tmeets") {
            const auto group = line.tokens.size() >= 2 ? toInt(line.tokens[1].text) : std::nullopt;
            if (!group || *group > 99) {
                error(where, "tmeets needs its group number: \"tmeets 0\"");
                return;
            }
            group_ = *group;
            // operator[] creates the group on first use. Writing "tmeets 0" again later is allowed
            // and adds to the same list; the location stays that of the first header.
            List& list = f.groups[group_];
            if (list.where.line == 0) {
                list.where = where;
            }
            extraTokens(line, 2);
            block_ = Block::Tmeets;
            return;
        }
        if (word == "special" || word == "thread") {
            if (line.tokens.size() < 2 || !isName(line.tokens[1].text)) {
                error(where, word + " needs a name: \"" + word + " opening_day\"");
                return;
            }
            Group g;
            g.name = line.tokens[1].text;
            g.where = {file_, where.line, line.tokens[1].column};
            for (std::size_t i = 2; i < line.tokens.size(); ++i) {
                if (word == "special" && line.tokens[i].text == "release") {
                    g.release = true;
                } else {
                    error(
                        {file_, where.line, line.tokens[i].column},
                        "unexpected \"" + line.tokens[i].text + "\"" +
                            (word == "special" ? " (a special group may be marked release)" : ""));
                }
            }
            auto& groups = word == "special" ? f.specials : f.threads;
            groups.push_back(std::move(g));
            // Set only after the group is pushed: item() takes back() of the matching deque and
            // depends on it being non-empty.
            block_ = word == "special" ? Block::Special : Block::Thread;
            return;
        }
        if (word == "end_tmeets" || word == "reactions") {
            List& list = word == "end_tmeets" ? f.endTmeets : f.reactions;
            if (list.where.line == 0) {
                list.where = where;
            }
            extraTokens(line, 1);
            block_ = word == "end_tmeets" ? Block::EndTmeets : Block::Reactions;
            return;
        }
        error(where, "unknown line \"" + word + "\" in follower " + std::to_string(f.id));
    }

    // Handles both forms: "opening" has a fixed name and its tokens start at index 1, a reply is
    // named by its own token and they start at 2. For "reply thanks -> greeting count=2", rest is
    // "->", "greeting", "count=2"; arrow() removes the first two, and attributes() sees only
    // "count=2".
    void openReply(const Line& line, const Location& where, bool opening) {
        Follower& f = *follower_;
        Reply reply;
        reply.where = where;
        std::size_t next = 1;
        if (opening) {
            reply.name = "opening";
            if (f.opening) {
                error(where,
                      "the opening message is already written at " + toString(f.opening->where));
            }
        } else {
            if (line.tokens.size() < 2 || !isName(line.tokens[1].text) ||
                line.tokens[1].text == "opening") {
                error(where, "reply needs a name: \"reply thanks -> next_choices\"");
                return;
            }
            reply.name = line.tokens[1].text;
            reply.where = {file_, where.line, line.tokens[1].column};
            next = 2;
        }
        std::vector<Token> rest(line.tokens.begin() + static_cast<std::ptrdiff_t>(next),
                                line.tokens.end());
        // Must come before attributes(), which would report "->" as malformed and read the name
        // after it as a flag.
        reply.next = arrow(rest, where.line);
        Line attrs;
        attrs.tokens = rest;
        reply.post.where = reply.where;
        reply.post.attributes = attributes(attrs, 0);
        Reply* target = nullptr;
        if (opening) {
            f.opening = std::move(reply);
            // Taken after the move, so that startText points at the stored reply and not at the
            // local.
            target = &*f.opening;
        } else {
            f.replies.push_back(std::move(reply));
            target = &f.replies.back();
        }
        block_ = Block::Reply;
        startText(target->post.text, line.text);
    }

    // Takes "-> name" out of the tokens.
    Name arrow(std::vector<Token>& tokens, int lineNumber) {
        Name name;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i].text != "->") {
                continue;
            }
            if (i + 1 >= tokens.size() || !isName(tokens[i + 1].text)) {
                error({file_, lineNumber, tokens[i].column}, "\"->\" needs the name it leads to");
                // Only the arrow is dropped, to avoid a second error about it. The token after it,
                // if there is one, stays: in "-> count=2" the arrow is reported and count=2 is
                // still read as an attribute.
                tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
                return name;
            }
            name.name = tokens[i + 1].text;
            name.where = {file_, lineNumber, tokens[i + 1].column};
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                         tokens.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            return name;
        }
        return name;
    }

    // Splits each token at its first "=", so "a=b=c" gives key "a" and value "b=c". "count=" has
    // an empty value with hasValue set, which keeps it apart from the bare flag "count". Malformed
    // keys are reported and left out; which keys make sense is not checked here, and repeats are
    // kept in order.
    std::vector<Attribute> attributes(const Line& line, std::size_t from) {
        std::vector<Attribute> out;
        for (std::size_t i = from; i < line.tokens.size(); ++i) {
            const Token& t = line.tokens[i];
            Attribute a;
            a.where = {file_, currentLine_, t.column};
            const std::size_t eq = t.text.find('=');
            if (eq == std::string::npos) {
                a.key = t.text;
            } else {
                a.key = t.text.substr(0, eq);
                a.value = t.text.substr(eq + 1);
                a.hasValue = true;
            }
            if (!isName(a.key)) {
                error(a.where, "\"" + t.text + "\" is not an attribute (key=value or a flag)");
                continue;
            }
            out.push_back(std::move(a));
        }
        return out;
    }

    void mobKeyword(const Line& line, const Location& where) {
        const std::string& word = line.tokens[0].text;
        if (word == "name") {
            return textProperty(mob_->display, line, where, "name");
        }
        if (word == "id") {
            return textProperty(mob_->handle, line, where, "id");
        }
        error(where, "unknown line \"" + word + "\" in mob " + mob_->name +
                         " (a mob has name, id and its tmeets as \"- | ...\" items)");
    }

    void dialogKeyword(const Line& line, const Location& where) {
        static const char* kKeys[] = {"not_movie",   "game_over00", "game_over01",   "game_over02",
                                      "game_over03", "game_over04", "end_roll_after"};
        const std::string& word = line.tokens[0].text;
        // Checked before the map is indexed below, so an unknown word does not create an entry in
        // source_.dialog.
        if (std::none_of(std::begin(kKeys), std::end(kKeys),
                         [&](const char* k) { return word == k; })) {
            error(where, "unknown dialog \"" + word +
                             "\" (not_movie, game_over00 .. game_over04, end_roll_after)");
            return;
        }
        textProperty(source_.dialog[word], line, where, word.c_str());
    }

    void bookKeyword(const Line& line, const Location& where) {
        const std::string& word = line.tokens[0].text;
        if (word == "notice") {
            return textProperty(source_.notice, line, where, "notice");
        }
        if (word == "share") {
            return textProperty(source_.share, line, where, "share");
        }
        if (word == "package") {
            return textProperty(source_.packageName, line, where, "package");
        }
        if (word == "block_home") {
            return textProperty(source_.blockHome, line, where, "block_home");
        }
        error(where, "unknown line \"" + word + "\" in book (notice, share, package, block_home)");
    }

    // ---- item lines -------------------------------------------------------------------

    void item(const Line& line, const Location& where) {
        // Done first, so that if this item is rejected, its "|" lines are reported rather than
        // added to the item before.
        clearTargets();
        if (scope_ == Scope::News || scope_ == Scope::Hints) {
            if (!line.tokens.empty()) {
                error({file_, where.line, line.tokens[0].column},
                      "news and hints are plain texts: \"- | ...\"");
            }
            auto& list = scope_ == Scope::News ? source_.news : source_.hints;
            list.push_back(Text{});
            // The dash's position stands in until there is text; inline or continued text then
            // brings its own location.
            list.back().where = where;
            startText(list.back(), line.text);
            return;
        }
        Post* post = nullptr;
        if (scope_ == Scope::Ads) {
            post = &source_.ads.posts.emplace_back();
        } else if (scope_ == Scope::Mob) {
            post = &mob_->posts.emplace_back();
        } else if (scope_ == Scope::Follower) {
            Follower& f = *follower_;
            switch (block_) {
                case Block::Choices:
                    return choiceItem(line, where);
                case Block::Tmeets:
                    post = &f.groups[group_].posts.emplace_back();
                    break;
                case Block::Special:
                    post = &f.specials.back().posts.emplace_back();
                    break;
                case Block::Thread:
                    post = &f.threads.back().posts.emplace_back();
                    break;
                case Block::EndTmeets:
                    post = &f.endTmeets.posts.emplace_back();
                    break;
                case Block::Reactions:
                    post = &f.reactions.posts.emplace_back();
                    break;
                // None and Reply end up here: post stays null and the item is reported below.
                // Dialog, book and unopened sections also reach that error, by matching no branch.
                default:
                    break;
            }
        }
        if (post == nullptr) {
            error(where,
                  "an item \"- ...\" belongs in a list: choices, tmeets, special, thread, "
                  "end_tmeets, reactions, a mob, ads, news or hints");
            return;
        }
        post->where = where;
        post->attributes = attributes(line, 0);
        startText(post->text, line.text);
    }

    // Reads "- warm -> thanks count=2 > Hi | Hello" as effect "warm", reply "thanks", attribute
    // count=2, button "Hi" and sent text "Hello". Called only with Block::Choices, which is set
    // after a set has been pushed, so back() exists.
    void choiceItem(const Line& line, const Location& where) {
        ChoiceSet& set = follower_->sets.back();
        // Added before it is checked: a choice with a missing or unknown effect stays in the set,
        // and its text lines still have an element to go to.
        Choice& choice = set.choices.emplace_back();
        choice.where = where;
        std::vector<Token> tokens = line.tokens;
        if (tokens.empty()) {
            error(where, "a choice starts with its effect: cool, warm, hot, neutral, block or end");
        } else {
            // The first token is taken as the effect whatever it is. If "->" comes first, it is
            // reported as an unknown effect, and the name after it is then read as a flag.
            choice.effect = tokens[0].text;
            choice.effectWhere = {file_, where.line, tokens[0].column};
            tokens.erase(tokens.begin());
            static const char* kEffects[] = {"cool", "warm", "hot", "neutral", "block", "end"};
            if (std::none_of(std::begin(kEffects), std::end(kEffects),
                             [&](const char* e) { return choice.effect == e; })) {
                error(choice.effectWhere, "unknown effect \"" + choice.effect +
                                              "\" (cool, warm, hot, neutral, block or end)");
            }
        }
        choice.reply = arrow(tokens, where.line);
        Line attrs;
        attrs.tokens = tokens;
        choice.attributes = attributes(attrs, 0);
        // Both targets are open at once, so ">" and "|" lines under a choice may follow in either
        // order, each continuing its own text.
        buttonTarget_ = &choice.button;
        textTarget_ = &choice.sent;
        if (line.button) {
            choice.button = *line.button;
        }
        if (line.text) {
            choice.sent = *line.text;
        }
    }

    std::string file_;
    Source& source_;
    std::vector<Diagnostic>& diagnostics_;
    Scope scope_ = Scope::None;
    Block block_ = Block::None;
    // Set when a follower header is accepted and read only while scope_ is Follower; it keeps its
    // old value after the section ends. mob_ works the same way with Scope::Mob.
    Follower* follower_ = nullptr;
    Mob* mob_ = nullptr;
    // The group of the last accepted "tmeets" line, meaningful only while block_ is Tmeets.
    int group_ = 0;
    // Where the next "|" line goes; null when no element is open. It points into the Source, which
    // therefore has to outlive the parser.
    Text* textTarget_ = nullptr;
    Text* buttonTarget_ = nullptr;
    int currentLine_ = 0;
};

}  // namespace

void parse(const std::string& file, const std::string& text, Source& source,
           std::vector<Diagnostic>& diagnostics) {
    source.files.push_back(file);
    // A new parser for each file means that no section or text carries over a file boundary: each
    // file has to open its own sections.
    Parser parser(file, source, diagnostics);
    parser.parseText(text);
}

// Returning true means that the files were read, not that they are well formed; callers have to
// look at the diagnostics for parse errors. A directory without story files stops the run before
// anything is parsed, while an unreadable file leaves the source filled from the files before it.
bool parseFiles(const std::vector<std::string>& paths, Source& source,
                std::vector<Diagnostic>& diagnostics) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code ec;
        // With an error code, a path that does not exist gives false instead of throwing. It is
        // then treated as a file, and the failed open below reports it.
        if (fs::is_directory(path, ec)) {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(path, ec)) {
                // Subdirectories are not searched, and the extension has to match exactly. A file
                // named directly in paths is read whatever its extension.
                if (entry.is_regular_file() && entry.path().extension() == ".story") {
                    found.push_back(entry.path().string());
                }
            }
            // Directory iteration has no defined order. Sorting keeps the order of appended items,
            // and which of two duplicates is reported, the same from run to run.
            std::sort(found.begin(), found.end());
            if (found.empty()) {
                diagnostics.push_back({{path, 0, 0}, "no .story files in this directory", false});
                return false;
            }
            files.insert(files.end(), found.begin(), found.end());
        } else {
            files.push_back(path);
        }
    }
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            // Line and column 0 mark a problem with the file as a whole, since real positions
            // start at 1.
            diagnostics.push_back({{file, 0, 0}, "cannot read this file", false});
            return false;
        }
        std::ostringstream text;
        // For an empty file this inserts nothing and sets the stream's fail bit, but str() still
        // returns an empty string, so parse records the file and finds no lines.
        text << in.rdbuf();
        parse(file, text.str(), source, diagnostics);
    }
    return true;
}

}  // namespace story
