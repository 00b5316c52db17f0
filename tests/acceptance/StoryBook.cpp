/*
 * Loads the scenario book once, finds ways through its conversations and tells whether stored
 * records agree with it. The lookups walk one nested value tree held in book_, which is not
 * changed after construction, and the pointers they use lead into that tree. Followers are
 * numbered from 1 in arguments and records but from 0 in the lists, hence the "- 1" at the
 * lookups. plan searches the conversation graph, while the check functions return "" for a good
 * record and a readable fault otherwise. checkConversation looks at order alone, so its lines
 * should have passed checkReplyLine first.
 */
#include "tests/acceptance/StoryBook.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>

#include "engine/base/Plist.h"
#include "game/BookRules.h"
#include "game/Calendar.h"
#include "game/PackedRecord.h"

namespace acceptance {

namespace {

using bookPaths::element;
using bookPaths::member;
using bookPaths::sizeOf;
using engine::Value;

// Turns a negative index into null before the cast could make it a huge size_t. The -1 that intOf
// gives for an absent field can therefore be passed straight in as an index.
const Value* at(const Value* v, int i) {
    return i < 0 ? nullptr : element(v, static_cast<std::size_t>(i));
}

// An absent key and a key holding false both read as false. Where the mere presence of a key
// matters, the callers test member against nullptr instead.
bool flagOf(const Value* record, const char* key) {
    const Value* v = member(record, key);
    return v != nullptr && v->asBool();
}

// A missing or non-numeric field gives the fallback. The default of -1 suits ids, since at()
// answers it with null; counts pass 0 instead.
int intOf(const Value* record, const char* key, int fallback = -1) {
    const Value* v = member(record, key);
    return v != nullptr && v->isNumber() ? v->asInt() : fallback;
}

// The length is tested first, so a short string is a plain false and the loop stays inside s.
bool digits(const std::string& s, std::size_t from, std::size_t width) {
    if (s.size() < from + width) {
        return false;
    }
    for (std::size_t i = from; i < from + width; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
    }
    return true;
}

// "" when record has the packed layout: "MM/DD", the numeric fields, a view flag of 0
// or 1 and post seconds in decimal, and its date is the day of its post seconds.
std::string layoutFault(const std::string& record) {
    // With "<=", at least one character of post seconds must be present. The substr calls and
    // fixed positions below depend on this length.
    if (record.size() <= record::kPostSecOffset) {
        return "too short for a packed record";
    }
    // atoi runs before the digits are checked, which does no harm: text such as "x1" gives 0, and
    // "1/" gives 1 but fails the digits test in the condition below.
    const int month = std::atoi(record.substr(0, 2).c_str());
    const int day = std::atoi(record.substr(3, 2).c_str());
    if (!digits(record, 0, 2) || record[2] != '/' || !digits(record, 3, 2) || month < 1 ||
        month > 12 || day < 1 || day > 31) {
        return "no date \"MM/DD\" at its start";
    }
    // One run of digits covers all four fields, from the start of the chara to the end of the
    // index.
    if (!digits(record, record::kCharaOffset, record::kTmeetNoWidth)) {
        return "its chara, class, branch and index are not all digits";
    }
    if (record[record::kViewOffset] != '0' && record[record::kViewOffset] != '1') {
        return "its view flag is neither 0 nor 1";
    }
    // The width is whatever remains of the record, so trailing text after the seconds is a fault
    // too.
    if (!digits(record, record::kPostSecOffset, record.size() - record::kPostSecOffset)) {
        return "its post seconds are not a decimal number";
    }
    // Both are taken from the game's clock when the record is written.
    const std::string date = calendar::dateStringAt(record::getTmeetPostSec(record));
    if (record.compare(0, record::kDateWidth, date) != 0) {
        return "its date is not the local date " + date + " of its post seconds";
    }
    return "";
}

// Builds the path shown in a fault: "tmeet" with {0, 2, 5} gives "tmeet[0][2][5]". The indexes are
// those of the book's lists, so follower 1 appears as [0].
std::string where(const char* list, std::initializer_list<int> indexes) {
    std::string path = list;
    for (int i : indexes) {
        path += "[" + std::to_string(i) + "]";
    }
    return path;
}

}  // namespace

const char* goalName(Goal goal) {
    switch (goal) {
        case Goal::Clear:
            return "clear";
        case Goal::Flame:
            return "flame";
        case Goal::Block:
            return "block";
    }
    // Reached only by a value outside the enumerators. Without a default case, a compiler can
    // still warn when a new goal is not handled above.
    return "?";
}

const StoryBook& StoryBook::shipped() {
    // A function-local static is initialised on the first call only, even when several threads
    // arrive together, and later calls share that book.
    static const StoryBook book = [] {
        std::ifstream in(LUMORA_BOOK_FILE, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        engine::ValueMap map;
        std::string error;
        // A file that cannot be opened also leaves bytes empty, so one test covers both cases. The
        // parser is then not called and error stays empty, which is why the message chooses its
        // own text.
        if (bytes.empty() || !engine::plist::parseMap(bytes.data(), bytes.size(), map, error)) {
            std::fprintf(stderr, "cannot read the scenario book %s: %s\n", LUMORA_BOOK_FILE,
                         bytes.empty() ? "no such file or empty" : error.c_str());
            std::abort();
        }
        return StoryBook(std::move(map));
    }();
    return book;
}

StoryBook::StoryBook(engine::ValueMap book) : book_(std::move(book)) {}

// Uses find, so asking for an unknown list gives null and adds nothing to the map. Inside the
// class this name hides the free function at, which is why the other methods write acceptance::at
// for a lookup by index.
const Value* StoryBook::at(const char* list) const {
    const auto it = book_.find(list);
    return it == book_.end() ? nullptr : &it->second;
}

std::optional<Plan> StoryBook::plan(int follower, Goal goal) const {
    const Value* sets = acceptance::at(at("branch"), follower - 1);
    const Value* messages = acceptance::at(at("branch_tmeet"), follower - 1);
    // A negative chain set means the follower has none; the start state then counts as having
    // passed it, and the condition drops out of the search.
    const int chain = bookRules::chainSet(follower);
    const int first = intOf(acceptance::at(messages, 0), "branch_id");

    // Breadth first over (set, gauge, chain set passed), so the first way found is a
    // shortest one; choices are tried in their order.
    struct State {
        // The comparison orders the map's keys and also supplies the == that wayTo uses. All three
        // fields count, so a set may be visited again with another gauge or chain mark.
        int set, gauge;
        bool chained;
        // clang-tidy 14 takes the defaulted comparison for a null pointer constant.
        auto operator<=>(const State&) const = default;  // NOLINT(modernize-use-nullptr)
    };
    // How a state was first reached: the state before it and the pick made there.
    struct Came {
        State from;
        bookPaths::Step step;
    };
    std::map<State, Came> came;
    std::deque<State> queue;
    const State start{first, startGauge(follower), chain < 0};
    // The start is entered as its own predecessor so that a loop leading back to it is not queued
    // again. Its empty step is never read, because wayTo stops on reaching start.
    came[start] = {start, {}};
    queue.push_back(start);
    // Rebuilds the picks backwards from the ending. With start to A by pick p, A to s by pick q
    // and the ending pick r, the list grows from [r] to [q, r] to [p, q, r]. endGauge is the gauge
    // before r, whose own fire_flag is not added.
    const auto wayTo = [&](State s, bookPaths::Step last, const Value* choice) {
        Plan plan;
        plan.follower = follower;
        plan.goal = goal;
        plan.endGauge = s.gauge;
        plan.endGroup = intOf(choice, "special_id");
        plan.endCount = intOf(choice, "special_count", 0);
        plan.picks.push_back(last);
        for (State at = s; !(at == start);) {
            const Came& c = came.at(at);
            plan.picks.insert(plan.picks.begin(), c.step);
            at = c.from;
        }
        return plan;
    };
    while (!queue.empty()) {
        const State s = queue.front();
        queue.pop_front();
        const Value* choices = acceptance::at(sets, s.set);
        for (std::size_t c = 0; c < sizeOf(choices); ++c) {
            const Value* choice = element(choices, c);
            const bookPaths::Step step{s.set, static_cast<int>(c)};
            // The pick being tried counts as well, so an ending choice inside the chain set itself
            // satisfies the condition.
            const bool chained = s.chained || s.set == chain;
            // The presence of either key makes the choice final, whatever its value; the flags
            // read below only decide which outcome it is.
            if (member(choice, "block") != nullptr || member(choice, "end") != nullptr) {
                const bool ends = flagOf(choice, "end");
                const bool blocks = flagOf(choice, "block");
                // The comparison is strict: an ending reached with the gauge exactly at the
                // threshold is a flaming, not a clearing.
                const bool cleared = s.gauge < bookRules::kOutcomeThreshold;
                const bool reached = (goal == Goal::Block && blocks) ||
                                     (goal == Goal::Clear && ends && cleared) ||
                                     (goal == Goal::Flame && ends && !cleared);
                if (reached && chained) {
                    return wayTo(s, step, choice);
                }
                // The search does not go past a final choice. An ending of the wrong kind, or one
                // reached without the chain set, is dropped and other ways are still tried.
                continue;
            }
            // Two hops lead to the next set: reply_id picks the answering message, and that
            // message's branch_id names the set it offers. An answer that offers none is a dead
            // end here.
            const int reply = intOf(choice, "reply_id");
            const int next = intOf(acceptance::at(messages, reply), "branch_id");
            if (next < 0) {
                continue;
            }
            const State to{
                next,
                bookRules::clampGauge(s.gauge + bookRules::gaugeDelta(intOf(choice, "fire_flag"))),
                chained};
            // emplace refuses a state already seen. This keeps the earliest and so shortest way to
            // it, and stops conversations that loop from being queued for ever.
            if (came.emplace(to, Came{s, step}).second) {
                queue.push_back(to);
            }
        }
    }
    return std::nullopt;
}

// Reads the group from the message that answers the pick, whereas plan takes endGroup from the
// ending choice itself.
StoryBook::Posts StoryBook::answerPosts(int follower, bookPaths::Step pick) const {
    const Value* choice = acceptance::at(
        acceptance::at(acceptance::at(at("branch"), follower - 1), pick.set), pick.choice);
    const Value* answer =
        acceptance::at(acceptance::at(at("branch_tmeet"), follower - 1), intOf(choice, "reply_id"));
    return {intOf(answer, "special_id"), intOf(answer, "special_count", 0)};
}

std::string StoryBook::choiceText(int follower, bookPaths::Step pick) const {
    const Value* choice = acceptance::at(
        acceptance::at(acceptance::at(at("branch"), follower - 1), pick.set), pick.choice);
    const Value* text = member(choice, "choice");
    return text != nullptr ? text->asString() : "";
}

// A missing or non-numeric gauge counts as 0. plan begins its search from this value.
int StoryBook::startGauge(int follower) const {
    const Value* gauge = acceptance::at(at("gauge"), follower - 1);
    return gauge != nullptr && gauge->isNumber() ? bookRules::clampGauge(gauge->asInt()) : 0;
}

int StoryBook::endMobCount(int follower) const {
    return static_cast<int>(sizeOf(acceptance::at(at("end_tmeet_mob"), follower - 1)));
}

std::string StoryBook::firstTmeetLine(int follower) const {
    const Value* text = member(acceptance::at(at("first_tmeet"), follower - 1), "tmeet");
    const std::string all = text != nullptr ? text->asString() : "";
    // For a text of one line find gives npos, and substr then returns the whole text.
    return all.substr(0, all.find('\n'));
}

std::vector<std::string> StoryBook::detailPostLines() const {
    std::vector<std::string> lines;
    const Value* followers = at("special_tmeet");
    for (std::size_t f = 0; f < sizeOf(followers); ++f) {
        const Value* groups = element(followers, f);
        for (std::size_t g = 0; g < sizeOf(groups); ++g) {
            const Value* posts = element(groups, g);
            for (std::size_t i = 0; i < sizeOf(posts); ++i) {
                const Value* post = element(posts, i);
                const Value* text = member(post, "tmeet");
                // Having a detail_id is enough; its value is not looked at.
                if (text != nullptr && member(post, "detail_id") != nullptr) {
                    const std::string all = text->asString();
                    lines.push_back(all.substr(0, all.find('\n')));
                }
            }
        }
    }
    return lines;
}

std::string StoryBook::checkTimelineEntry(const std::string& entry) const {
    // The layout must be checked first, because the getters below take their fields from fixed
    // positions.
    if (std::string fault = layoutFault(entry); !fault.empty()) {
        return fault;
    }
    const int c = record::getCharaId(entry);
    const int k = record::getClassId(entry);
    const int b = record::getBranchId(entry);
    const int i = record::getTmeetIndex(entry);
    const Value* found = nullptr;
    std::string path;
    // Guards the lists indexed by follower. The path is still built for a chara out of range, so
    // that the fault can name it.
    const bool follower = c >= 1 && c <= bookRules::kFollowers;
    switch (k) {
        case record::kClassTmeet:
            path = where("tmeet", {c - 1, b, i});
            found = follower
                        ? acceptance::at(acceptance::at(acceptance::at(at("tmeet"), c - 1), b), i)
                        : nullptr;
            break;
        case record::kClassMobTmeet:
            // Mob charas are offset by 11 in this list: chara 13 with index 4 looks up
            // tmeet_mob[2][4]. The list has no branch level, so any branch but 0 is a fault even
            // when the entry exists.
            path = where("tmeet_mob", {c - 11, i});
            found = c >= bookRules::kFirstTimelineMob && c <= bookRules::kLastTimelineMob && b == 0
                        ? acceptance::at(acceptance::at(at("tmeet_mob"), c - 11), i)
                        : nullptr;
            break;
        case record::kClassSpecialTmeet:
            path = where("special_tmeet", {c - 1, b, i});
            found = follower ? acceptance::at(
                                   acceptance::at(acceptance::at(at("special_tmeet"), c - 1), b), i)
                             : nullptr;
            break;
        case record::kClassEndTmeet:
            path = where("end_tmeet", {c - 1, i});
            found = follower && b == 0 ? acceptance::at(acceptance::at(at("end_tmeet"), c - 1), i)
                                       : nullptr;
            break;
        case record::kClassEndTmeetMob:
            path = where("end_tmeet_mob", {c - 1, i});
            found = follower && b == 0
                        ? acceptance::at(acceptance::at(at("end_tmeet_mob"), c - 1), i)
                        : nullptr;
            break;
        case record::kClassFirstTmeet:
            // The list holds one entry for each follower, with no level for branch or index, so
            // both must be 0.
            path = where("first_tmeet", {c - 1});
            found =
                follower && b == 0 && i == 0 ? acceptance::at(at("first_tmeet"), c - 1) : nullptr;
            break;
        // Both classes index the same list, with the same meaning of chara, branch and index.
        case record::kClassDetailTmeet:
        case record::kClassDetailMob:
            path = where("detail_tmeet", {c - 1, b, i});
            found = follower ? acceptance::at(
                                   acceptance::at(acceptance::at(at("detail_tmeet"), c - 1), b), i)
                             : nullptr;
            break;
        case record::kClassAdTmeet:
            path = where("tmeet_ad", {i});
            // The chara repeats the index counted from 1: chara 3 must come with index 2, and
            // chara 3 with index 1 is a fault.
            found = c == i + 1 && b == 0 ? acceptance::at(at("tmeet_ad"), i) : nullptr;
            break;
        default:
            return "class " + std::to_string(k) + " is not one the timeline posts";
    }
    return found != nullptr ? ""
                            : "names " + path + " (chara " + std::to_string(c) +
                                  "), which the book does not hold";
}

std::string StoryBook::checkReplyLine(int follower, const std::string& line) const {
    if (std::string fault = layoutFault(line); !fault.empty()) {
        return fault;
    }
    const int c = record::getCharaId(line);
    const int k = record::getClassId(line);
    const int b = record::getBranchId(line);
    const int i = record::getTmeetIndex(line);
    // Checked before any lookup, since a line of another follower could well name an entry that
    // exists in the book.
    if (c != follower) {
        return "chara " + std::to_string(c) + " in a reply line of follower " +
               std::to_string(follower);
    }
    if (k == record::kClassBranchTmeet) {
        const Value* message = acceptance::at(acceptance::at(at("branch_tmeet"), c - 1), i);
        return b == 0 && message != nullptr
                   ? ""
                   : "names " + where("branch_tmeet", {c - 1, i}) + " branch " + std::to_string(b) +
                         ", which the book does not hold";
    }
    // In this class the branch field holds the set and the index field the choice: follower 2,
    // branch 4, index 1 looks up branch[1][4][1].
    if (k == record::kClassPlayerReply) {
        const Value* choice =
            acceptance::at(acceptance::at(acceptance::at(at("branch"), c - 1), b), i);
        return choice != nullptr
                   ? ""
                   : "names " + where("branch", {c - 1, b, i}) + ", which the book does not hold";
    }
    return "class " + std::to_string(k) + " is not one of a reply line";
}

// Walks the lines once, remembering the last message and the pick still waiting for its answer. An
// empty list passes, and so does a conversation that stops part way, even right after a pick.
std::string StoryBook::checkConversation(int follower,
                                         const std::vector<std::string>& lines) const {
    const Value* sets = acceptance::at(at("branch"), follower - 1);
    const Value* messages = acceptance::at(at("branch_tmeet"), follower - 1);
    bool picked = false;  // a reply of the player has been seen
    bool over = false;    // an ending or a block's answer: nothing may follow
    // The choice whose answer is due next; null when no answer is pending.
    const Value* lastPick = nullptr;
    // Index of the latest message, -1 before the first one.
    int lastMessage = -1;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        const std::string at = "line " + std::to_string(n) + " (" + line + "): ";
        const int k = record::getClassId(line);
        if (over) {
            return at + "follows the end of the conversation";
        }
        if (k == record::kClassBranchTmeet) {
            const int index = record::getTmeetIndex(line);
            // Message 0 may repeat only directly after itself and before any pick: 0, 0, then a
            // reply passes, but a second 0 after an answered reply is a message following a
            // message.
            if (n == 0 || (!picked && lastMessage == 0 && index == 0)) {
                if (index != 0) {
                    return at + "the conversation does not open with its first message";
                }
            } else if (lastPick == nullptr) {
                return at + "a message follows a message";
            } else if (index != intOf(lastPick, "reply_id")) {
                return at + "is not the answer (reply_id " +
                       std::to_string(intOf(lastPick, "reply_id")) + ") to the reply before it";
            } else if (member(lastPick, "block") != nullptr) {
                over = true;  // the block's answer is the last word
            }
            lastMessage = index;
            // The answer uses up the pick, so the next line has to be a reply of the player.
            lastPick = nullptr;
        } else if (k == record::kClassPlayerReply) {
            // Refuses a reply before any message and a second reply in a row.
            if (lastMessage < 0 || lastPick != nullptr) {
                return at + "a reply of the player follows no message";
            }
            // This is -1 when the message offers no set. A set read from a well-formed line is not
            // negative, so any reply to such a message is reported below.
            const int offered = intOf(acceptance::at(messages, lastMessage), "branch_id");
            const int set = record::getBranchId(line);
            if (set != offered) {
                return at + "picks from set " + std::to_string(set) + " but set " +
                       std::to_string(offered) + " was offered";
            }
            lastPick = acceptance::at(acceptance::at(sets, set), record::getTmeetIndex(line));
            if (lastPick == nullptr) {
                return at + "picks a choice the set does not have";
            }
            picked = true;
            // An ending pick closes the conversation at once, with no answer expected. A pick with
            // a block but no end flag leaves it open for one more message, which then sets over
            // itself.
            over = flagOf(lastPick, "end");
        } else {
            return at + "class " + std::to_string(k) + " in a conversation";
        }
    }
    return "";
}

}  // namespace acceptance
