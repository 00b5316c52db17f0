/*
 * Checks a parsed scenario book and gathers what it finds as a list of errors and warnings, each
 * with the path of the value concerned. A Linter object works on two views of the same data: the
 * raw value map, for lists, texts and references, and the typed records, for walking the
 * conversations. The record checks note which pictures, mobs and detail threads are used, and the
 * last steps read those notes, so they must come after. loadChecked is the game's way in: it reads
 * the book, stops at type faults, then runs the lint with the design and layout checks off.
 */
#include "game/BookLint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/base/FileUtils.h"
#include "game/BookLayout.h"
#include "game/BookLoader.h"
#include "game/BookPaths.h"
#include "game/BookRules.h"
#include "game/ScenarioBook.h"

namespace bookLint {

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Type = Value::Type;

// The same number as bookRules::kFollowers in the type of a list's size(), so comparisons with it
// do not mix signed and unsigned.
constexpr std::size_t kFollowers = static_cast<std::size_t>(bookRules::kFollowers);

// Paths are built from these two helpers and name a value the way it nests in the book:
// index("tmeet[0]", 3) gives "tmeet[0][3]", and dot() on that with "fav" gives "tmeet[0][3].fav".
// Indices in a path are 0-based, while followers and mobs are numbered from 1.
std::string index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

std::string dot(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

using book::typeWord;

// The pointer leads into the map itself, so it lives only as long as the map does. Null means the
// key is absent; a value of the wrong type is still returned, and the caller has to test its type.
const Value* find(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Where a tmeet record sits; decides which keys are read and how its text is shown.
enum class Kind { First, Ordinary, Mob, Ad, Special, End, Reaction, Detail, Reply };

// How a text is shown: which placeholders are replaced and which box holds it.
enum class Use {
    Tmeet,         // a timeline cell; [NAME] and [ID] replaced
    Conversation,  // a follower's answer on the conversation screen and list
    Mail,          // a mail bubble
    Button,        // a choice button; [NAME] replaced
    NormalEnd,     // the normal-end dialog; [NAME] replaced, scrolls
    Profile,       // the profile card
    HomeProfile,   // the home page's profile line
    Plain,         // a string shown as is, without a box of its own (notice, share)
    GameOver,      // a game-over dialog
    Message,       // a message dialog
    News,          // a news or hint row
};

struct Placeholders {
    bool name = false;
    bool id = false;
};

// A use that is not listed gets neither placeholder, so a new Use rejects [NAME] and [ID] until it
// is added here. That is the strict side: the text is reported instead of showing the bare token
// to the player.
Placeholders placeholdersOf(Use use) {
    switch (use) {
        case Use::Tmeet:
        case Use::Conversation:
            return {true, true};
        case Use::Button:
        case Use::NormalEnd:
            return {true, false};
        default:
            return {false, false};
    }
}

const char* useWord(Use use) {
    switch (use) {
        case Use::Tmeet:
        case Use::Conversation:
            return "tmeet texts";
        case Use::Mail:
            return "mail bubbles";
        case Use::Button:
            return "choice buttons";
        case Use::NormalEnd:
            return "normal-end texts";
        case Use::Profile:
            return "profile cards";
        case Use::HomeProfile:
            return "home page profiles";
        case Use::Plain:
            return "this text";
        case Use::GameOver:
        case Use::Message:
            return "dialog texts";
        case Use::News:
            return "news and hints";
    }
    // Reached only for a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new Use has no word of its own.
    return "this text";
}

// Pads to four hex digits, so 'A' becomes "U+0041". The largest 32-bit value gives "U+FFFFFFFF",
// ten characters and the terminator, which fits the 16 bytes.
std::string codePoint(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

bool isReservedExampleHost(std::string host) {
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto endsWith = [&](const std::string& suffix) {
        return host.size() >= suffix.size() &&
               host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    for (const char* domain : {"example.com", "example.org", "example.net"}) {
        const std::string d = domain;
        if (host == d || endsWith("." + d)) {
            return true;
        }
    }
    return host == "example" || endsWith(".example");
}

// One pass over one book. It never stops at a finding: a check that meets a missing or wrongly
// typed value reports it or leaves it to the loader's fault, and the pass goes on. The object
// keeps references to the caller's book, options and issue list, and typed_ may refer to its own
// member own_, so it is meant to be built, run once and dropped, not copied.
class Linter {
  public:
    // typed: the book's records when they were read already without a fault, else
    // nullptr and the lint reads them.
    Linter(const ValueMap& book, const book::Book* typed, const Options& options,
           std::vector<Issue>& out)
        : book_(book), typed_(typed != nullptr ? *typed : own_), options_(options), out_(out) {
        // Types and the fields a record requires are the loader's: its faults are the
        // lint's errors, and the checks below only skip a value of the wrong type.
        if (typed == nullptr) {
            for (const book::Fault& fault : book::load(book_, own_)) {
                error(fault.path, fault.message);
            }
        }
    }

    // The order matters at the end. The record checks in checkMobs, checkAds and checkFollower
    // fill usedPictures_, usedMobs_ and usedThreads_, and checkUnused and the picture loop read
    // them; run earlier, those would report things as unused that a later record uses. checkRoot
    // comes first so that a missing list is reported once and the later checks can pass over it
    // silently.
    void run() {
        checkRoot();
        checkFollowerLists();
        checkMobs();
        checkAds();
        checkStrings();
        for (int f = 1; f <= bookRules::kFollowers; ++f) {
            checkFollower(f);
        }
        for (int f = 1; f <= bookRules::kFollowers; ++f) {
            checkConversationFlow(f);
        }
        if (options_.design) {
            checkUnused();
        }
        // A null picture list means that the caller has none to compare with, and both picture
        // checks are then skipped: this one for listed but unused names, and the one in
        // checkPicture for used but unlisted names.
        if (options_.pictures != nullptr) {
            for (const std::string& picture : *options_.pictures) {
                if (usedPictures_.count(picture) == 0) {
                    // The path is empty because the finding belongs to no value in the book;
                    // format() then leaves the path out.
                    warning("", "picture \"" + picture + "\" is listed but no tmeet shows it");
                }
            }
        }
    }

  private:
    // Findings are appended in the order the checks meet them. loadChecked shows the first error
    // of the list, so the order of the checks also decides which message a player or writer sees
    // first.
    void error(const std::string& path, std::string message) {
        out_.push_back({Severity::Error, path, std::move(message)});
    }
    void warning(const std::string& path, std::string message) {
        out_.push_back({Severity::Warning, path, std::move(message)});
    }

    // ---- type helpers -------------------------------------------------------------
    // Whether v has the type the checks of it need (the loader reported it when not).

    static bool is(const Value& v, Type type) { return v.getType() == type; }

    const Value* rootValue(const char* key) { return find(book_, key); }

    // A required root key of the given type, or null (reported).
    const Value* requireRoot(const char* key, Type type) {
        const Value* v = rootValue(key);
        if (v == nullptr) {
            error(key, "missing");
            return nullptr;
        }
        return is(*v, type) ? v : nullptr;
    }

    // Gives null both for an absent key and for a value that is not a vector. Callers skip on null
    // without a message, since checkRoot reports the absent key and the loader the wrong type; a
    // message here would repeat them.
    const ValueVector* rootVector(const char* key) {
        const Value* v = rootValue(key);
        return v != nullptr && v->getType() == Type::Vector ? &v->asValueVector() : nullptr;
    }

    // The follower entry of a per-follower list, or null when absent or not a vector.
    const Value* followerEntry(const char* key, int follower) {
        const ValueVector* list = rootVector(key);
        const std::size_t i = static_cast<std::size_t>(follower - 1);
        return list != nullptr && i < list->size() ? &(*list)[i] : nullptr;
    }

    // ---- texts --------------------------------------------------------------------

    void checkPlaceholders(const std::string& path, const std::string& text, Use use) {
        const Placeholders allowed = placeholdersOf(use);
        std::size_t pos = 0;
        while ((pos = text.find('[', pos)) != std::string::npos) {
            const std::size_t close = text.find(']', pos);
            if (close == std::string::npos) {
                // With no ']' after this point no later '[' can be closed either, so the scan can
                // end.
                break;
            }
            const std::string token = text.substr(pos + 1, close - pos - 1);
            const bool word = !token.empty() && std::all_of(token.begin(), token.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || c == '_';
            });
            if (word) {
                if (token == "NAME" && !allowed.name) {
                    error(path, std::string("[NAME] is not replaced in ") + useWord(use));
                } else if (token == "ID" && !allowed.id) {
                    error(path, std::string("[ID] is not replaced in ") + useWord(use));
                } else if (token != "NAME" && token != "ID") {
                    error(path, "unknown placeholder [" + token +
                                    "] (the game replaces [NAME] and [ID])");
                }
            }
            // Continuing from the bracket just found guarantees progress, because the next search
            // for '[' cannot match the ']' at this position.
            pos = close;
        }
    }

    // Replaces the placeholders by the longest values a player could see at first, so
    // that box checks measure what is drawn: the default name and id.
    static std::string shown(std::string text) {
        for (const auto& [pattern, value] :
             {std::pair<std::string, std::string>{"[NAME]", "zoz"}, {"[ID]", "homu_homu"}}) {
            std::size_t pos = 0;
            while ((pos = text.find(pattern, pos)) != std::string::npos) {
                text.replace(pos, pattern.size(), value);
                // Steps over the inserted value, so the search never looks for a placeholder
                // inside a replacement and the loop ends.
                pos += value.size();
            }
        }
        return text;
    }

    void checkFit(const std::string& path, const std::string& text, const bookLayout::Box& box) {
        const std::string why = bookLayout::checkFits(text, box);
        if (!why.empty()) {
            error(path, why);
        }
    }

    // The shared check for one text. A wrong type is skipped as the loader's fault, and an empty
    // required text ends the check at once. Placeholders are always checked, because a bare token
    // would be shown in the game; glyphs and box sizes are checked only with the layout option.
    // The use picks both the allowed placeholders and the box.
    void checkText(const std::string& path, const Value& v, Use use, bool required = true) {
        if (!is(v, Type::String)) {
            return;
        }
        const std::string text = v.asString();
        if (text.empty() && required) {
            error(path, "is empty");
            return;
        }
        checkPlaceholders(path, text, use);
        if (!options_.layout) {
            return;
        }
        // Glyphs are looked up in the text as written, and the fit below is measured on the text
        // with its placeholders filled in. All missing characters go into one message, so a writer
        // can mend the text in one go.
        const auto missing = bookLayout::undrawable(text);
        if (!missing.empty()) {
            std::string list;
            for (char32_t c : missing) {
                list +=
                    (list.empty() ? "" : ", ") + bookLayout::encode(c) + " (" + codePoint(c) + ")";
            }
            error(path, "the typeface has no glyph for " + list);
        }
        const std::string drawn = shown(text);
        switch (use) {
            case Use::Tmeet:
                checkFit(path, drawn, bookLayout::box::kTmeetCell);
                break;
            case Use::Conversation: {
                checkFit(path, drawn, bookLayout::box::kTmeetCell);
                // The preview is cut from the filled text, since its length is counted on what is
                // drawn. The row holds 520 / 22, about 23.6 em. Twenty full-width characters and
                // "..." take at most 20 + 3 * 0.6 = 21.8 em and fit, so it is a mention or hashtag
                // kept whole past the cut that can make the preview too wide. That is why the
                // message points there.
                const std::string preview = bookLayout::listPreview(drawn);
                if (bookLayout::widestLineEm(preview) > bookLayout::box::kListPreview.emPerLine) {
                    error(path, "its conversation-list preview \"" + preview +
                                    "\" is wider than the row (shorten the mention or hashtag "
                                    "near the start)");
                }
                break;
            }
            case Use::Mail:
                checkFit(path, drawn, bookLayout::box::kMailBubble);
                break;
            case Use::Button:
                checkFit(path, drawn, bookLayout::box::kChoiceButton);
                break;
            case Use::Profile:
                checkFit(path, drawn, bookLayout::box::kProfileCard);
                break;
            case Use::HomeProfile:
                checkFit(path, drawn, bookLayout::box::kHomeProfile);
                break;
            case Use::GameOver:
                checkFit(path, drawn, bookLayout::box::kGameOverDialog);
                break;
            case Use::Message:
                checkFit(path, drawn, bookLayout::box::kMessageDialog);
                break;
            case Use::News:
                checkFit(path, drawn, bookLayout::box::kNewsRow);
                break;
            // These uses have no box to measure against: the normal-end dialog scrolls, and a
            // plain text is shown without one. They are listed by name so that the switch covers
            // all uses without a default.
            case Use::NormalEnd:
            case Use::Plain:
                break;
        }
    }

    // A format string the game fills with one string: exactly one "%s", no other "%".
    bool checkFormat(const std::string& path, const std::string& text) {
        std::size_t directives = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '%') {
                continue;
            }
            if (i + 1 < text.size() && text[i + 1] == 's') {
                ++directives;
                // Skips the 's' that belongs to the directive just counted; the loop's own step
                // passes the '%'.
                ++i;
                continue;
            }
            const std::string directive = text.substr(i, i + 1 < text.size() ? 2 : 1);
            error(path, "has the directive \"" + directive +
                            "\"; the caller fills exactly one \"%s\" and nothing else");
            return false;
        }
        if (directives != 1) {
            error(path, "must hold exactly one \"%s\", found " + std::to_string(directives));
            return false;
        }
        return true;
    }

    // The longest of the given followers' names, for filling formats.
    std::string longestName(int first, int last) {
        std::string longest;
        // Starts below any width, so that even a name of width 0 replaces it.
        double widest = -1;
        const ValueVector* names = rootVector("name");
        for (int f = first; names != nullptr && f <= last; ++f) {
            const std::size_t i = static_cast<std::size_t>(f - 1);
            if (i < names->size() && (*names)[i].getType() == Type::String) {
                const std::string name = (*names)[i].asString();
                const double w = bookLayout::widestLineEm(name);
                if (w > widest) {
                    widest = w;
                    longest = name;
                }
            }
        }
        return longest;
    }

    // Checks a text that the game completes with one string, measured with the widest string the
    // caller expects there. A null value is passed over because the caller's lookup has already
    // reported it. A null box means that the text has no size limit to check, so only its
    // placeholders, its directive and its glyphs are looked at.
    void checkFilledFormat(const std::string& path, const Value* v, Use use,
                           const std::string& fill, const bookLayout::Box* box) {
        if (v == nullptr || !is(*v, Type::String)) {
            return;
        }
        const std::string text = v->asString();
        checkPlaceholders(path, text, use);
        if (!checkFormat(path, text) || !options_.layout) {
            return;
        }
        std::string filled = text;
        // The find cannot fail: checkFormat has just confirmed exactly one "%s", and the two
        // characters replaced are that directive.
        filled.replace(filled.find("%s"), 2, fill);
        // Only the format's own characters are looked up here. The names used as fill get their
        // glyph check in checkNameLine, so a bad character in a name is reported at the name and
        // not at each text that quotes it.
        const auto missing = bookLayout::undrawable(text);
        if (!missing.empty()) {
            error(path, "the typeface has no glyph for " + bookLayout::encode(missing.front()));
        }
        if (box != nullptr) {
            const std::string why = bookLayout::checkFits(filled, *box);
            if (!why.empty()) {
                error(path, "filled with \"" + fill + "\", " + why);
            }
        }
    }

    // ---- records ------------------------------------------------------------------

    void checkPicture(const std::string& path, const Value& v) {
        if (!is(v, Type::String)) {
            return;
        }
        const std::string name = v.asString();
        // Noted before the name is judged, so a misspelt or oddly named picture that is in the
        // list is not also reported as shown by no tmeet.
        usedPictures_.insert(name);
        const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                   c == '.';
        });
        // Demands a name longer than the suffix, so a bare ".jpg" with nothing before it is
        // refused.
        auto endsWith = [&](const char* suffix) {
            const std::string s = suffix;
            return name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
        };
        if (!plain || !(endsWith(".jpg") || endsWith(".png"))) {
            error(path,
                  "picture name \"" + name +
                      "\" must be lower-case letters, digits, '_', '-' and end in .jpg or .png");
        }
        if (options_.pictures != nullptr && options_.pictures->count(name) == 0) {
            error(path, "picture \"" + name + "\" is not in the picture list");
        }
    }

    // Mob ids count from 1, and a mob needs both a name and an id, so the shorter of the two lists
    // sets the limit: with 25 names and 20 ids only mobs 1..20 are complete, and mob 21 is an
    // error. An absent list counts as empty. Only ids that pass are noted as used.
    void checkMobId(const std::string& path, const Value& v) {
        if (!is(v, Type::Integer)) {
            return;
        }
        const std::int64_t m = v.asInt64();
        const ValueVector* names = rootVector("name_mob");
        const ValueVector* ids = rootVector("id_mob");
        const std::size_t known = std::min(names ? names->size() : 0, ids ? ids->size() : 0);
        // The test for m < 1 must come first, since a negative id would turn into a huge number in
        // the unsigned cast.
        if (m < 1 || static_cast<std::size_t>(m) > known) {
            error(path, "mob " + std::to_string(m) + " has no name_mob/id_mob entry (mob ids 1.." +
                            std::to_string(known) + " have one)");
            return;
        }
        usedMobs_.insert(static_cast<int>(m));
    }

    void checkCount(const std::string& path, const Value& v) {
        if (is(v, Type::Integer) && v.asInt64() < 0) {
            error(path, "must not be negative");
        }
    }

    // A tmeet record (or a reply record, which is one with more keys).
    void checkRecord(const Value& v, const std::string& path, Kind kind, int follower) {
        if (!is(v, Type::Map)) {
            return;
        }
        const ValueMap& r = v.asValueMap();
        if (const Value* text = find(r, "tmeet")) {
            Use use = Use::Tmeet;
            if (kind == Kind::Reply) {
                // The mail follower's replies are drawn as mail bubbles, where no placeholder is
                // replaced; the other followers' replies must fit both the cell and the
                // conversation list's preview.
                use = follower == bookRules::kMailFollower ? Use::Mail : Use::Conversation;
            }
            checkText(dot(path, "tmeet"), *text, use);
        }
        for (const auto& [key, value] : r) {
            const std::string here = dot(path, key);
            if (key == "tmeet") {
                continue;
            }
            if (key == "image") {
                checkPicture(here, value);
                if (kind == Kind::Ad) {
                    error(here, "promotional tmeets have no name label to place a picture under");
                }
            } else if (key == "rt" || key == "fav") {
                checkCount(here, value);
            } else if (key == "rt_tmeet") {
                continue;  // a flag: its type is all there is to check, the loader's
            } else if (key == "url") {
                if (kind != Kind::Ad) {
                    warning(here, "not read: only promotional tmeets open a link");
                }
            } else if (key == "detail_id") {
                if (kind != Kind::Special) {
                    error(here,
                          "only special tmeets open a reply thread: the detail screen "
                          "reads the tapped tmeet from special_tmeet");
                } else if (is(value, Type::Integer)) {
                    // detail_id is a 0-based index into the threads of the same follower, so with
                    // 3 threads the valid ids are 0..2. A missing or wrongly typed thread list
                    // counts as 0 threads, which makes any id an error. A valid id is noted in
                    // usedThreads_, from which checkUnused finds the threads that nothing opens.
                    const Value* threads = followerEntry("detail_tmeet", follower);
                    const std::size_t count =
                        threads != nullptr && threads->getType() == Type::Vector
                            ? threads->asValueVector().size()
                            : 0;
                    const std::int64_t d = value.asInt64();
                    if (d < 0 || static_cast<std::size_t>(d) >= count) {
                        error(here, "detail thread " + std::to_string(d) +
                                        " does not exist (detail_tmeet[" +
                                        std::to_string(follower - 1) + "] has " +
                                        std::to_string(count) + ")");
                    } else {
                        usedThreads_[follower].insert(static_cast<int>(d));
                    }
                }
            } else if (key == "mob_id") {
                if (kind == Kind::Special || kind == Kind::Detail || kind == Kind::Reaction) {
                    checkMobId(here, value);
                } else {
                    warning(here,
                            "not read: only special, detail and reaction tmeets are shown "
                            "as posted by a mob");
                }
            } else if (kind == Kind::Reply &&
                       (key == "branch_id" || key == "special_id" || key == "special_count")) {
                // Checked by checkConversationRecords, which knows how many choice sets and
                // special groups the follower has. Without this branch the keys would be reported
                // as unknown.
                continue;  // checked with the conversation
            } else {
                warning(here, "unknown key, not read by the game");
            }
        }
        if (kind == Kind::Ad) {
            checkUrl(dot(path, "url"), find(r, "url"));
        }
        if (kind == Kind::Reaction && find(r, "mob_id") == nullptr) {
            error(dot(path, "mob_id"), "missing: a crowd reaction is posted by a mob");
        }
    }

    // Cuts the link by hand into the part before "://" and the host, which ends at a port, path,
    // query or fragment mark. The protocol must be written in lower case. The rule about reserved
    // example domains belongs to the design checks, so the game's own start-up check accepts other
    // hosts.
    void checkUrl(const std::string& path, const Value* v) {
        if (v == nullptr) {
            error(path, "missing: a promotional tmeet opens its link when tapped");
            return;
        }
        if (!is(*v, Type::String)) {
            return;
        }
        const std::string url = v->asString();
        const std::size_t scheme = url.find("://");
        // A link with no "://" gives an empty protocol and is refused just below. The host is
        // therefore cut only when scheme is a real position; from npos, the + 3 would wrap round
        // to a wrong offset.
        const std::string protocol = scheme == std::string::npos ? "" : url.substr(0, scheme);
        if (protocol != "http" && protocol != "https") {
            error(path,
                  "\"" + url + "\" must be an http or https link (the host opens only those)");
            return;
        }
        const std::size_t hostStart = scheme + 3;
        const std::size_t hostEnd = url.find_first_of(":/?#", hostStart);
        const std::string host = url.substr(
            hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
        if (host.empty()) {
            error(path, "\"" + url + "\" has no host");
        } else if (options_.design && !isReservedExampleHost(host)) {
            error(path, "\"" + host +
                            "\" is not a reserved example domain (example.com, "
                            "example.org, example.net or *.example)");
        }
    }

    // Checks a list of tmeets of one kind. emptyWhy completes the message for an empty list and is
    // used only when nonEmpty is set, so callers that allow empty lists pass "". For mobs and ads
    // the follower is 0: checkRecord looks at the follower only for replies and for the detail_id
    // of special tmeets, which those lists do not hold.
    void checkRecordList(const Value& v, const std::string& path, Kind kind, int follower,
                         bool nonEmpty, const char* emptyWhy) {
        if (!is(v, Type::Vector)) {
            return;
        }
        const ValueVector& list = v.asValueVector();
        if (list.empty() && nonEmpty) {
            error(path, std::string("is empty: ") + emptyWhy);
        }
        // The limit is an index and indices start at 0, so a list may hold one tmeet more than
        // kMaxTmeetIndex. A list that is too long is still checked to its end.
        if (list.size() > static_cast<std::size_t>(bookRules::kMaxTmeetIndex) + 1) {
            error(path, "holds " + std::to_string(list.size()) +
                            " tmeets; a record stores at most " +
                            std::to_string(bookRules::kMaxTmeetIndex + 1));
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            checkRecord(list[i], index(path, i), kind, follower);
        }
    }

    // ---- root -----------------------------------------------------------------------

    void checkRoot() {
        // The table serves twice: each key in it must be present in the book, and a root key
        // outside it is reported as not read. A new root key that the game reads has to be added
        // here, or books that use it get a warning.
        static const std::pair<const char*, Type> kKeys[] = {
            {"name", Type::Vector},
            {"id", Type::Vector},
            {"name_mob", Type::Vector},
            {"id_mob", Type::Vector},
            {"gauge", Type::Vector},
            {"profile", Type::Vector},
            {"home_profile", Type::Vector},
            {"normal_end", Type::Vector},
            {"first_tmeet", Type::Vector},
            {"tmeet", Type::Vector},
            {"tmeet_mob", Type::Vector},
            {"tmeet_ad", Type::Vector},
            {"branch", Type::Vector},
            {"branch_tmeet", Type::Vector},
            {"special_tmeet", Type::Vector},
            {"end_tmeet", Type::Vector},
            {"end_tmeet_mob", Type::Vector},
            {"detail_tmeet", Type::Vector},
            {"news", Type::Vector},
            {"hints", Type::Vector},
            {"notice", Type::String},
            {"dialog", Type::Map},
            {"share", Type::Map},
            {"app", Type::Map},
            {"other_text", Type::Map},
        };
        for (const auto& [key, type] : kKeys) {
            requireRoot(key, type);
        }
        // Not a structured binding: clang 14 (the fuzz build) cannot capture one.
        for (const auto& entry : book_) {
            const std::string& key = entry.first;
            const bool known = std::any_of(std::begin(kKeys), std::end(kKeys),
                                           [&](const auto& k) { return key == k.first; });
            if (!known) {
                warning(key, "unknown key, not read by the game");
            }
        }
    }

    // A list that is too short is an error because some follower would have no entry; one that is
    // too long only carries entries that are never read, hence a warning. Absent lists are
    // skipped, as checkRoot has reported them. tmeet_mob is not among these keys: it has one list
    // per timeline mob, which checkMobs counts.
    void checkFollowerLists() {
        for (const char* key : {"name", "id", "gauge", "profile", "home_profile", "normal_end",
                                "first_tmeet", "tmeet", "branch", "branch_tmeet", "special_tmeet",
                                "end_tmeet", "end_tmeet_mob", "detail_tmeet"}) {
            const ValueVector* list = rootVector(key);
            if (list == nullptr) {
                continue;
            }
            if (list->size() < kFollowers) {
                error(
                    key,
                    "has " + std::to_string(list->size()) +
                        " entries; every per-follower list needs one for each of the 7 followers");
            } else if (list->size() > kFollowers) {
                warning(key, "has " + std::to_string(list->size()) + " entries; only 7 are read");
            }
        }
    }

    // Name and id lists are indexed by mob id - 1, so mob 19 needs index 18. tmeet_mob instead
    // starts at the first timeline mob: its element 0 belongs to mob 11, and the nine mobs 11..19
    // use elements 0..8.
    void checkMobs() {
        const ValueVector* names = rootVector("name_mob");
        const ValueVector* ids = rootVector("id_mob");
        const std::size_t needed = static_cast<std::size_t>(bookRules::kLastTimelineMob);
        for (const auto& [key, list] : {std::pair{"name_mob", names}, std::pair{"id_mob", ids}}) {
            if (list == nullptr) {
                continue;
            }
            if (list->size() < needed) {
                error(key, "has " + std::to_string(list->size()) +
                               " entries; timeline mobs 11..19 need entries up to index 18");
            }
        }
        const ValueVector* tmeets = rootVector("tmeet_mob");
        const std::size_t timelineMobs = static_cast<std::size_t>(bookRules::kLastTimelineMob -
                                                                  bookRules::kFirstTimelineMob + 1);
        if (tmeets != nullptr) {
            if (tmeets->size() < timelineMobs) {
                error("tmeet_mob", "has " + std::to_string(tmeets->size()) +
                                       " entries; mobs 11..19 need one list each");
            }
            for (std::size_t i = 0; i < tmeets->size(); ++i) {
                // Only the lists of the timeline mobs must hold a tmeet, since a random one is
                // drawn from them. Lists beyond those may be empty, but their records are checked
                // all the same.
                checkRecordList((*tmeets)[i], index("tmeet_mob", i), Kind::Mob, 0, i < timelineMobs,
                                "the timeline draws a random tmeet of this mob");
            }
        }
        // The timeline shows these mobs without any record naming them by mob_id, so they are
        // marked as used here. Otherwise checkUnused would not measure their name lines.
        for (int m = bookRules::kFirstTimelineMob; m <= bookRules::kLastTimelineMob; ++m) {
            usedMobs_.insert(m);
        }
    }

    void checkAds() {
        const Value* ads = rootValue("tmeet_ad");
        if (ads == nullptr) {
            return;
        }
        checkRecordList(*ads, "tmeet_ad", Kind::Ad, 0, true,
                        "the timeline draws a random promotional tmeet");
        // The stored number is the index plus one, so the 99th tmeet, at index 98, is stored as 99
        // and still fits two digits; a 100th would need three.
        if (ads->getType() == Type::Vector &&
            ads->asValueVector().size() > static_cast<std::size_t>(bookRules::kMaxCharaId)) {
            error("tmeet_ad",
                  "a promotional tmeet is stored as its index + 1 in a two-digit field: "
                  "at most 99");
        }
    }

    // The minimum is the number of entries that the game picks by position, and why tells the
    // writer what they are for. Longer lists are fine, and their texts are checked as well.
    void checkStringList(const char* key, std::size_t minimum, const char* why) {
        const ValueVector* list = rootVector(key);
        if (list == nullptr) {
            return;
        }
        if (list->size() < minimum) {
            error(key, "has " + std::to_string(list->size()) + " entries, needs at least " +
                           std::to_string(minimum) + " (" + why + ")");
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            checkText(index(key, i), (*list)[i], Use::News);
        }
    }

    // Reports an absent member but says nothing when the whole map is absent or of the wrong type,
    // as that is one fault already reported and not one for each member. The value comes back with
    // its type untested.
    const Value* mapMember(const char* map, const char* key) {
        const Value* m = rootValue(map);
        if (m == nullptr || m->getType() != Type::Map) {
            return nullptr;
        }
        const Value* v = find(m->asValueMap(), key);
        if (v == nullptr) {
            error(dot(map, key), "missing");
        }
        return v;
    }

    void checkStrings() {
        checkStringList("news", 6, "one headline for each of news 1..6");
        checkStringList("hints", 4, "hints 0..2 and the hint for the mail");
        checkFilledFormat("notice", rootValue("notice"), Use::Plain, "", nullptr);

        for (const char* key : {"not_movie", "end_roll_after"}) {
            if (const Value* v = mapMember("dialog", key)) {
                checkText(dot("dialog", key), *v, Use::Message);
            }
        }
        for (int kind = 0; kind <= 4; ++kind) {
            char key[32];  // room for any int: GCC's range check at -O1 cannot see 0..4
            std::snprintf(key, sizeof key, "game_over%02d", kind);
            const Value* v = mapMember("dialog", key);
            if (v == nullptr) {
                continue;
            }
            // Kind 2 is the one game-over text that names a follower, so it is a format with "%s"
            // and is measured with the widest name among followers 1..5. The other kinds, 0, 1, 3
            // and 4, are plain texts.
            if (kind == 2) {
                checkFilledFormat(dot("dialog", key), v, Use::GameOver, longestName(1, 5),
                                  &bookLayout::box::kGameOverDialog);
            } else {
                checkText(dot("dialog", key), *v, Use::GameOver);
            }
        }
        if (const Value* v = mapMember("share", "base")) {
            checkText("share.base", *v, Use::Plain);
        }
        if (const Value* v = mapMember("app", "PACKAGE_NAME")) {
            if (is(*v, Type::String)) {
                const std::string name = v->asString();
                const bool plain = !name.empty() && name.find('.') != std::string::npos &&
                                   std::all_of(name.begin(), name.end(), [](char c) {
                                       return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                              c == '_' || c == '.';
                                   });
                if (!plain) {
                    error(
                        "app.PACKAGE_NAME",
                        "\"" + name + "\" is not a package name (lower-case words joined by dots)");
                }
            }
        }
        // This text can name any of the seven followers, so it is measured with the widest name of
        // them all, in the box of the home page's profile line.
        checkFilledFormat("other_text.block_home", mapMember("other_text", "block_home"),
                          Use::HomeProfile, longestName(1, 7), &bookLayout::box::kHomeProfile);
    }

    // ---- one follower ---------------------------------------------------------------

    void checkNameLine(const std::string& namePath, const Value* name, const Value* handle,
                       const std::string& handlePath) {
        bool ok = true;
        if (name != nullptr) {
            ok = is(*name, Type::String) && ok;
        }
        if (handle != nullptr) {
            ok = is(*handle, Type::String) && ok;
        }
        if (!ok || name == nullptr || handle == nullptr) {
            return;
        }
        if (name->asString().empty()) {
            error(namePath, "is empty");
        }
        const std::string id = handle->asString();
        if (id.empty()) {
            error(handlePath, "is empty");
        } else if (!std::all_of(id.begin(), id.end(), [](char c) {
                       return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '_';
                   })) {
            error(handlePath, "\"" + id +
                                  "\" must be ASCII letters, digits and '_', like the "
                                  "player's own id");
        }
        // Checked as a plain text, which allows neither placeholder, so a name cannot itself
        // contain [NAME] or [ID].
        checkPlaceholders(namePath, name->asString(), Use::Plain);
        if (!options_.layout) {
            return;
        }
        // Only the name is looked up in the typeface: the handle is held to ASCII letters, digits
        // and '_' by the check above.
        const auto missing = bookLayout::undrawable(name->asString());
        if (!missing.empty()) {
            error(namePath, "the typeface has no glyph for " + bookLayout::encode(missing.front()));
        }
        // An em is the label's size in points, so each width is multiplied by its own size. A name
        // of five full-width characters takes 24 * 5 = 120 points, and a handle of twelve ASCII
        // characters at most 20 * 12 * 0.6 = 144; together that is 264 of the 435 points.
        const double points =
            24.0 * bookLayout::widestLineEm(name->asString()) + 20.0 * bookLayout::widestLineEm(id);
        if (points > bookLayout::box::kNameLinePoints) {
            char buffer[160];
            std::snprintf(buffer, sizeof buffer,
                          "name and handle take %.0f points of the cell's name line, which "
                          "holds %.0f",
                          points, bookLayout::box::kNameLinePoints);
            error(namePath, buffer);
        }
    }

    // Takes the 1-based follower number; fs is its 0-based index in path form, so follower 1 reads
    // and reports "[0]". Each part is skipped when its entry is missing, since checkFollowerLists
    // has reported the short list.
    void checkFollower(int f) {
        const std::size_t fi = static_cast<std::size_t>(f - 1);
        const std::string fs = "[" + std::to_string(fi) + "]";
        checkNameLine("name" + fs, followerEntry("name", f), followerEntry("id", f), "id" + fs);

        if (const Value* gauge = followerEntry("gauge", f); gauge && gauge->isNumber()) {
            const double g = gauge->asDouble();
            // The book may hold the gauge as an integer or as a floating-point number: 50.0 passes
            // and 50.5 fails. A NaN slips through both range comparisons but is caught by the last
            // one, as it is not equal to itself.
            if (g < bookRules::kGaugeMin || g > bookRules::kGaugeMax || std::floor(g) != g) {
                error("gauge" + fs,
                      "must be a whole number from 0 to 100, found " + std::to_string(g));
            }
        }
        if (const Value* v = followerEntry("profile", f)) {
            checkText("profile" + fs, *v, Use::Profile);
        }
        if (const Value* v = followerEntry("home_profile", f)) {
            checkText("home_profile" + fs, *v, Use::HomeProfile);
        }
        if (const Value* v = followerEntry("normal_end", f)) {
            checkText("normal_end" + fs, *v, Use::NormalEnd);
        }
        if (const Value* v = followerEntry("first_tmeet", f)) {
            checkRecord(*v, "first_tmeet" + fs, Kind::First, f);
        }
        if (const Value* groups = followerEntry("tmeet", f); groups && is(*groups, Type::Vector)) {
            const ValueVector& list = groups->asValueVector();
            for (std::size_t g = 0; g < list.size(); ++g) {
                // Empty groups are accepted here. Which groups the timeline really draws from
                // depends on how long the conversation can get, so checkGroups reports the empty
                // ones after the walk.
                checkRecordList(list[g], index("tmeet" + fs, g), Kind::Ordinary, f, false, "");
            }
            const int last = bookRules::lastTmeetGroup(f);
            // Compared as a count: a last group of 2 allows three groups, 0..2. When last is -1
            // the follower has no ordinary groups, the bound is 0 and any group at all is too
            // many.
            if (list.size() > static_cast<std::size_t>(last + 1)) {
                warning("tmeet" + fs,
                        "has " + std::to_string(list.size()) +
                            " groups; the timeline draws follower " + std::to_string(f) +
                            "'s ordinary tmeets from " +
                            (last < 0 ? std::string("none") : "groups 0.." + std::to_string(last)));
            }
        }
        if (const Value* threads = followerEntry("detail_tmeet", f);
            threads && is(*threads, Type::Vector)) {
            const ValueVector& list = threads->asValueVector();
            if (list.size() > static_cast<std::size_t>(bookRules::kMaxBranchId) + 1) {
                error("detail_tmeet" + fs, "too many threads for a record's two-digit field");
            }
            for (std::size_t d = 0; d < list.size(); ++d) {
                checkRecordList(list[d], index("detail_tmeet" + fs, d), Kind::Detail, f, true,
                                "a thread shows its replies");
            }
        }
        if (const Value* groups = followerEntry("special_tmeet", f);
            groups && is(*groups, Type::Vector)) {
            const ValueVector& list = groups->asValueVector();
            if (list.size() > static_cast<std::size_t>(bookRules::kMaxBranchId) + 1) {
                error("special_tmeet" + fs, "too many groups for a record's two-digit field");
            }
            for (std::size_t g = 0; g < list.size(); ++g) {
                checkRecordList(list[g], index("special_tmeet" + fs, g), Kind::Special, f, false,
                                "");
            }
            // For these followers the last special group is the one that the release posts, so
            // appending a group moves the release to the new one. Without any group the release
            // has nothing to point at, which is an error; an empty last group is a warning, and
            // only with the design checks.
            if (bookRules::postsReleaseGroup(f)) {
                if (list.empty()) {
                    error("special_tmeet" + fs, "has no group: follower " + std::to_string(f) +
                                                    "'s release posts the last special group");
                } else if (options_.design && list.back().getType() == Type::Vector &&
                           list.back().asValueVector().empty()) {
                    warning(index("special_tmeet" + fs, list.size() - 1),
                            "the release group is empty: the release posts nothing");
                }
            }
        }
        if (const Value* v = followerEntry("end_tmeet", f)) {
            checkRecordList(*v, "end_tmeet" + fs, Kind::End, f, true,
                            "the timeline draws a random tmeet of a cleared follower");
        }
        if (const Value* v = followerEntry("end_tmeet_mob", f)) {
            // For the past follower the rule is turned round. The others need a crowd reaction to
            // draw from when they flame, while this one's flaming posts a special group, so
            // reactions written here would never be seen. Both findings are made only with the
            // design checks.
            const bool flamingPosts = f != bookRules::kPastFollower;
            checkRecordList(*v, "end_tmeet_mob" + fs, Kind::Reaction, f,
                            flamingPosts && options_.design,
                            "the crowd has no reaction when this follower flames");
            if (!flamingPosts && options_.design && v->getType() == Type::Vector &&
                !v->asValueVector().empty()) {
                warning("end_tmeet_mob" + fs,
                        "never posted: follower 7's flaming posts its ending "
                        "choice's special group instead");
            }
        }
        checkConversationRecords(f);
    }

    // Returns -1 when there is no such group, which differs from 0 for a group that exists but is
    // empty. The negative test comes before the casts to an unsigned index.
    int specialGroupSize(int f, std::int64_t group) {
        const Value* groups = followerEntry("special_tmeet", f);
        if (groups == nullptr || groups->getType() != Type::Vector || group < 0) {
            return -1;
        }
        const ValueVector& list = groups->asValueVector();
        if (static_cast<std::size_t>(group) >= list.size() ||
            list[static_cast<std::size_t>(group)].getType() != Type::Vector) {
            return -1;
        }
        return static_cast<int>(list[static_cast<std::size_t>(group)].asValueVector().size());
    }

    // special_id with its special_count, on a reply or an ending choice.
    void checkSpecialRef(const ValueMap& r, const std::string& path, int f) {
        const Value* id = find(r, "special_id");
        const Value* count = find(r, "special_count");
        if (id == nullptr) {
            if (count != nullptr) {
                warning(dot(path, "special_count"), "not read without special_id");
            }
            return;
        }
        if (!is(*id, Type::Integer)) {
            return;
        }
        const int size = specialGroupSize(f, id->asInt64());
        if (size < 0) {
            const Value* groups = followerEntry("special_tmeet", f);
            const std::size_t n =
                groups && groups->getType() == Type::Vector ? groups->asValueVector().size() : 0;
            error(dot(path, "special_id"), "special group " + std::to_string(id->asInt64()) +
                                               " does not exist (special_tmeet[" +
                                               std::to_string(f - 1) + "] has " +
                                               std::to_string(n) + ")");
            return;
        }
        if (count == nullptr || !is(*count, Type::Integer)) {
            return;
        }
        const std::int64_t k = count->asInt64();
        // The count says how many of the group's tmeets are posted, so it must lie in 1..size: for
        // a group of 4, a count of 5 is an error. An empty group therefore accepts no count at
        // all. A record without a count is not tested here.
        if (k < 1 || k > size) {
            error(dot(path, "special_count"), std::to_string(k) + " tmeets of special group " +
                                                  std::to_string(id->asInt64()) + ", which holds " +
                                                  std::to_string(size));
        }
    }

    // Replies and choice sets point at each other by 0-based index: a reply's branch_id names the
    // set it offers next, and a choice's reply_id names the reply that answers it. Both sizes are
    // therefore taken before either list is gone through; a missing list counts as size 0, so
    // references into it are reported. Whether the links form a usable conversation is left to
    // checkConversationFlow.
    void checkConversationRecords(int f) {
        const std::size_t fi = static_cast<std::size_t>(f - 1);
        const std::string fs = "[" + std::to_string(fi) + "]";
        const Value* replies = followerEntry("branch_tmeet", f);
        const Value* sets = followerEntry("branch", f);
        std::size_t replyCount = 0, setCount = 0;
        if (replies && is(*replies, Type::Vector)) {
            replyCount = replies->asValueVector().size();
        }
        if (sets && is(*sets, Type::Vector)) {
            setCount = sets->asValueVector().size();
        }
        if (replies != nullptr && replies->getType() == Type::Vector) {
            const ValueVector& list = replies->asValueVector();
            if (list.empty()) {
                error("branch_tmeet" + fs, "is empty: element 0 is the follower's opening message");
            }
            if (list.size() > static_cast<std::size_t>(bookRules::kMaxTmeetIndex) + 1) {
                error("branch_tmeet" + fs, "too many replies for a record's three-digit field");
            }
            for (std::size_t r = 0; r < list.size(); ++r) {
                const std::string path = index("branch_tmeet" + fs, r);
                checkRecord(list[r], path, Kind::Reply, f);
                if (list[r].getType() != Type::Map) {
                    continue;
                }
                const ValueMap& record = list[r].asValueMap();
                if (const Value* next = find(record, "branch_id");
                    next && is(*next, Type::Integer)) {
                    const std::int64_t b = next->asInt64();
                    if (b < 0 || static_cast<std::size_t>(b) >= setCount) {
                        error(dot(path, "branch_id"), "choice set " + std::to_string(b) +
                                                          " does not exist (branch" + fs + " has " +
                                                          std::to_string(setCount) + ")");
                    }
                }
                checkSpecialRef(record, path, f);
            }
        }
        if (sets == nullptr || sets->getType() != Type::Vector) {
            return;
        }
        const ValueVector& list = sets->asValueVector();
        if (list.size() > static_cast<std::size_t>(bookRules::kMaxBranchId) + 1) {
            error("branch" + fs, "too many choice sets for a record's two-digit field");
        }
        for (std::size_t s = 0; s < list.size(); ++s) {
            const std::string setPath = index("branch" + fs, s);
            if (!is(list[s], Type::Vector)) {
                continue;
            }
            const ValueVector& choices = list[s].asValueVector();
            if (choices.size() != 1 && choices.size() != 3) {
                error(setPath, "holds " + std::to_string(choices.size()) +
                                   " choices; the reply bar shows one or three");
            }
            for (std::size_t c = 0; c < choices.size(); ++c) {
                checkChoice(choices[c], index(setPath, c), f, replyCount);
            }
        }
    }

    // Checks one button of a choice set and what it leads to. The button's text and the message
    // sent are separate texts with separate boxes; the message is drawn as a mail bubble for the
    // mail follower and as a timeline cell for the others.
    void checkChoice(const Value& v, const std::string& path, int f, std::size_t replyCount) {
        if (!is(v, Type::Map)) {
            return;
        }
        const ValueMap& c = v.asValueMap();
        const bool mail = f == bookRules::kMailFollower;
        if (const Value* button = find(c, "choice")) {
            checkText(dot(path, "choice"), *button, Use::Button);
        }
        if (const Value* text = find(c, "tmeet")) {
            checkText(dot(path, "tmeet"), *text, mail ? Use::Mail : Use::Tmeet);
        }
        if (const Value* reply = find(c, "reply_id");
            reply != nullptr && is(*reply, Type::Integer)) {
            const std::int64_t r = reply->asInt64();
            if (r < 0 || static_cast<std::size_t>(r) >= replyCount) {
                error(dot(path, "reply_id"),
                      "reply " + std::to_string(r) + " does not exist (branch_tmeet[" +
                          std::to_string(f - 1) + "] has " + std::to_string(replyCount) + ")");
            }
        }
        const Value* block = find(c, "block");
        const Value* end = find(c, "end");
        const bool blocks = block != nullptr && is(*block, Type::Bool) && block->asBool();
        const bool ends = end != nullptr && is(*end, Type::Bool) && end->asBool();
        const Value* fire = find(c, "fire_flag");
        // What counts is whether the keys are present, not their values: a choice with "block" set
        // to false still gets the warning that its fire_flag is not read. The range 0..2 is tested
        // only when both keys are absent.
        if (block == nullptr && end == nullptr) {
            if (fire != nullptr && is(*fire, Type::Integer) &&
                (fire->asInt64() < 0 || fire->asInt64() > 2)) {
                error(dot(path, "fire_flag"),
                      "must be 0, 1 or 2, found " + std::to_string(fire->asInt64()));
            }
        } else if (fire != nullptr) {
            warning(dot(path, "fire_flag"), "not read: the choice has block or end");
        }
        // A block takes precedence over an end: a choice with both set to true posts no special
        // group, so its special_id gets the warning below instead of a check that the group
        // exists.
        if (ends && !blocks) {
            checkSpecialRef(c, path, f);
        } else if (find(c, "special_id") != nullptr) {
            warning(dot(path, "special_id"), "not read: only ending choices post a special group");
        }
        for (const auto& entry : c) {
            const std::string& key = entry.first;
            static const char* kKnown[] = {"choice",     "tmeet",         "reply_id",
                                           "fire_flag",  "block",         "end",
                                           "special_id", "special_count", "span"};
            if (std::none_of(std::begin(kKnown), std::end(kKnown),
                             [&](const char* k) { return key == k; })) {
                warning(dot(path, key), "unknown key, not read by the game");
            }
        }
    }

    // ---- flow -----------------------------------------------------------------------

    void checkConversationFlow(int f) {
        const std::string fs = "[" + std::to_string(f - 1) + "]";
        const bookPaths::Walk w = bookPaths::walk(typed_, f);
        for (const auto& fault : w.faults) {
            error(fault.path, fault.message);
        }
        checkGroups(f, w);
        // The findings below say that something is never reached or that no path does it, and only
        // a complete walk can prove that.
        if (!w.complete || !options_.design) {
            return;
        }
        const bool talks = f != bookRules::kMailFollower;
        // The threshold divides the two outcomes and itself belongs to flaming: with a threshold
        // of 60, an ending at 59 clears and one at 60 flames. The extreme gauges in the messages
        // tell the writer how far the fire flags are from allowing the missing outcome.
        if (!w.canClear) {
            error("branch" + fs, "no sequence of choices clears follower " + std::to_string(f) +
                                     " (the lowest gauge at an ending is " +
                                     std::to_string(w.lowestEndGauge) + ", clearing needs below " +
                                     std::to_string(bookRules::kOutcomeThreshold) + ")");
        }
        if (!w.canFlame) {
            error("branch" + fs, "no sequence of choices flames follower " + std::to_string(f) +
                                     " (the highest gauge at an ending is " +
                                     std::to_string(w.highestEndGauge) + ", flaming needs " +
                                     std::to_string(bookRules::kOutcomeThreshold) + ")");
        }
        // The mail follower is exempt, so a conversation by mail without a blocking choice is no
        // error.
        if (talks && !w.canBlock) {
            error("branch" + fs, "no choice the player can reach blocks them");
        }
        const int minimum = bookRules::minimumLongestPath(f);
        if (w.longest < minimum) {
            error("branch" + fs, "the longest conversation is " + std::to_string(w.longest) +
                                     " replies; follower " + std::to_string(f) +
                                     "'s tmeet groups need " + std::to_string(minimum));
        }
        // A negative chain set means that this follower releases nobody. Otherwise the release
        // hangs on one choice set, and each conversation must pass it, or the player could finish
        // without releasing the next follower. The set has to exist before the paths are searched;
        // when one gets round it, escape holds that path and the message spells it out.
        if (const int chain = bookRules::chainSet(f); chain >= 0) {
            const std::string link = "choice set " + std::to_string(chain) + " releases follower " +
                                     std::to_string(bookRules::chainReleases(f));
            if (chain >= w.sets) {
                error("branch" + fs, "missing " + link);
            } else {
                std::vector<bookPaths::Step> escape;
                if (!bookPaths::onEveryPath(typed_, f, chain, &escape)) {
                    error(index("branch" + fs, static_cast<std::size_t>(chain)),
                          link + ", but a conversation can end without it: " +
                              bookPaths::describe(escape));
                }
            }
        }
        if (f == bookRules::kMailFollower) {
            const int drafts = bookRules::kMailDraftSet;
            // Tested before setReached is indexed, because that list has no element for a set that
            // does not exist.
            if (drafts >= w.sets) {
                error("branch" + fs,
                      "missing choice set 9, the drafts shown as not sent while the "
                      "gauge is below 60");
            } else if (!w.setReached[static_cast<std::size_t>(drafts)]) {
                error(index("branch" + fs, static_cast<std::size_t>(drafts)),
                      "choice set 9 (the unsent drafts) is never offered");
            }
        }
        for (std::size_t s = 0; s < w.setReached.size(); ++s) {
            if (!w.setReached[s]) {
                warning(index("branch" + fs, s),
                        "never offered: no reply leads to this choice set");
            }
        }
        // Starts at 1 because element 0 is the follower's opening message, which arrives without
        // being the answer to a choice.
        for (std::size_t r = 1; r < w.replyReached.size(); ++r) {
            if (!w.replyReached[r]) {
                warning(index("branch_tmeet" + fs, r),
                        "never delivered: no offered choice other than an ending answers with it");
            }
        }
        const std::size_t groups = w.specialPosted.size();
        for (std::size_t g = 0; g < groups; ++g) {
            // The last group of such a follower is posted by the release and not by a reply or an
            // ending, so the walk cannot see it used. With 4 groups, group 3 is left out of the
            // warning and groups 0..2 are not.
            const bool release = bookRules::postsReleaseGroup(f) && g + 1 == groups;
            if (!release && !w.specialPosted[g]) {
                warning(index("special_tmeet" + fs, g),
                        "never posted: no reply or ending posts it");
            }
        }
    }

    // Ordinary tmeets: the timeline draws from the group of the current progress count,
    // including the count after a block or a flaming end.
    void checkGroups(int f, const bookPaths::Walk& w) {
        const std::string fs = "[" + std::to_string(f - 1) + "]";
        const Value* groups = followerEntry("tmeet", f);
        if (groups == nullptr || groups->getType() != Type::Vector) {
            return;
        }
        const ValueVector& list = groups->asValueVector();
        // A complete walk gives the longest conversation as the highest progress count. Without
        // one that figure cannot be relied on, and the counts 0..200 are tried instead.
        const int reach = w.complete ? w.longest : 200;
        std::map<int, std::pair<int, int>> needed;  // group -> first and last count
        // Turns the rule round: tmeetGroup gives the group for a count, and this collects for each
        // group the first and last count that draws from it. If counts 3, 4 and 5 all give group
        // 1, the entry ends as {3, 5} and the message says "3..5". Each group is thus reported
        // once, however many counts lead to it.
        for (int n = 0; n <= reach; ++n) {
            const int g = bookRules::tmeetGroup(f, n);
            if (g == bookRules::kNoGroup) {
                continue;
            }
            auto [it, inserted] = needed.emplace(g, std::pair{n, n});
            // emplace leaves an existing entry alone, so first keeps the lowest count; n only
            // grows, so the latest one is the last.
            if (!inserted) {
                it->second.second = n;
            }
        }
        for (const auto& [g, counts] : needed) {
            const std::string range =
                counts.first == counts.second
                    ? std::to_string(counts.first)
                    : std::to_string(counts.first) + ".." + std::to_string(counts.second);
            const std::string why = "the timeline draws group " + std::to_string(g) + " after " +
                                    range + " replies, which a conversation reaches";
            const std::size_t gi = static_cast<std::size_t>(g);
            if (gi >= list.size()) {
                error("tmeet" + fs, "missing group " + std::to_string(g) + ": " + why);
            } else if (list[gi].getType() == Type::Vector && list[gi].asValueVector().empty()) {
                error(index("tmeet" + fs, gi), "is empty: " + why);
            }
        }
    }

    // Reads what the record checks have noted, so it must run after them. Besides threads that
    // nothing opens, it checks the name lines of the mobs that are really shown; a mob that no
    // tmeet uses may have a name that does not fit.
    void checkUnused() {
        for (int f = 1; f <= bookRules::kFollowers; ++f) {
            const Value* threads = followerEntry("detail_tmeet", f);
            if (threads == nullptr || threads->getType() != Type::Vector) {
                continue;
            }
            for (std::size_t d = 0; d < threads->asValueVector().size(); ++d) {
                if (usedThreads_[f].count(static_cast<int>(d)) == 0) {
                    warning(index("detail_tmeet[" + std::to_string(f - 1) + "]", d),
                            "no special tmeet opens this thread");
                }
            }
        }
        const ValueVector* names = rootVector("name_mob");
        const ValueVector* ids = rootVector("id_mob");
        for (int m : usedMobs_) {
            const std::size_t i = static_cast<std::size_t>(m - 1);
            // The timeline mobs are in usedMobs_ whether or not the lists reach that far, so the
            // index has to be tested here again.
            if (names != nullptr && ids != nullptr && i < names->size() && i < ids->size()) {
                checkNameLine(index("name_mob", i), &(*names)[i], &(*ids)[i], index("id_mob", i));
            }
        }
    }

    const ValueMap& book_;
    // Filled only when the caller passed no typed records; otherwise it stays empty and typed_
    // refers to the caller's.
    book::Book own_;
    const book::Book& typed_;  // its records, as far as its values allow
    const Options& options_;
    std::vector<Issue>& out_;
    std::set<std::string> usedPictures_;
    // Mob ids as written in the book, counted from 1.
    std::set<int> usedMobs_;
    // Keyed by the follower number from 1; the sets hold 0-based thread indices.
    std::map<int, std::set<int>> usedThreads_;
};

}  // namespace

// For a caller with only the raw book: the typed records are read here, and the loader's faults
// come first in the list as errors.
std::vector<Issue> lint(const engine::ValueMap& book, const Options& options) {
    std::vector<Issue> issues;
    Linter(book, nullptr, options, issues).run();
    return issues;
}

// For a caller that has read the typed records already. The loader's faults are not in the result,
// and the checks pass over wrongly typed values in silence, so those faults must have been dealt
// with before.
std::vector<Issue> lint(const engine::ValueMap& book, const book::Book& typed,
                        const Options& options) {
    std::vector<Issue> issues;
    Linter(book, &typed, options, issues).run();
    return issues;
}

std::size_t errorCount(const std::vector<Issue>& issues) {
    return static_cast<std::size_t>(std::count_if(issues.begin(), issues.end(), [](const Issue& i) {
        return i.severity == Severity::Error;
    }));
}

// Gives, for example, "error: tmeet[0][3].fav: must not be negative". A finding without a path
// loses that part together with its colon.
std::string format(const Issue& issue) {
    std::string out = issue.severity == Severity::Error ? "error: " : "warning: ";
    if (!issue.path.empty()) {
        out += issue.path + ": ";
    }
    return out + issue.message;
}

// Returns the book only when it has neither type faults nor lint errors; otherwise null, with the
// reason in message. Each stage relies on the one before: reading, then types, then references.
std::shared_ptr<const engine::ValueMap> loadChecked(std::string& message) {
    // The book is read once: the records every screen takes later are the ones checked.
    const std::shared_ptr<const engine::ValueMap> book = scenarioBook::read(message);
    if (!book) {
        return nullptr;
    }
    std::string file =
        engine::FileUtils::getInstance().fullPathForFilename(scenarioBook::kFileName);
    // The lookup can come back empty; the bare file name then still tells the reader of the
    // message which file is meant.
    if (file.empty()) {
        file = scenarioBook::kFileName;
    }
    // The types first. The lint then looks at what types cannot say: references between
    // lists, counts, formats.
    std::vector<book::Fault> faults;
    const std::shared_ptr<const book::Book> typed = scenarioBook::model(&faults);
    if (!faults.empty()) {
        message = book::describe(faults, file);
        return nullptr;
    }
    Options options;
    // At start-up only faults in the structure should keep the game from running. Whether a text
    // fits its box or each outcome can be reached is left to a lint run with these options on.
    options.design = false;
    options.layout = false;
    const auto issues = lint(*book, *typed, options);
    for (const Issue& issue : issues) {
        // Warnings do not stop the book from loading and are dropped here.
        if (issue.severity == Severity::Error) {
            message = file + ": " + issue.path + ": " + issue.message;
            // At least one error is in the list at this point, so the unsigned subtraction cannot
            // wrap. With three errors the message shows the first and adds "(and 2 more)".
            if (const std::size_t more = errorCount(issues) - 1; more > 0) {
                message += " (and " + std::to_string(more) + " more)";
            }
            return nullptr;
        }
    }
    return book;
}

}  // namespace bookLint
