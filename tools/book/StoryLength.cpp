/*
 * Estimates how long a compiled scenario book takes to play and how much its conversations really
 * branch. For each follower, read() flattens the book's nested values into a Conversation of sets
 * and replies linked by index, and the later steps walk that. play() follows one fixed taste from
 * the opening to an ending, while extremes() searches every choice for the quickest and slowest
 * endings; both charge time through addPick() and addEnding(), so their figures can be compared.
 * shape() counts sets and forks without regard to time. measure() adds the routes up into
 * whole-game times, which toText() and toJson() print.
 */
#include "tools/book/StoryLength.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Utf8.h"
#include "game/BookPaths.h"
#include "game/BookRules.h"

namespace story::length {

namespace {

using bookPaths::element;
using bookPaths::member;
using bookPaths::sizeOf;
using engine::Value;

// The game's own timing, from its code and layout files.
constexpr double kAnswerWait = 3.0;   // a choice with a span: the answer comes 3 s later
constexpr double kInstantWait = 1.0;  // without: on the next tick of the 1 s timer
// The effect sprite scales in (0.1 s), waits (1.5 s) and flies to the gauge (0.5 s) while
// the screen takes no touch; the bar then moves one point per 0.05 s after 0.1 s.
constexpr double kEffectFlight = 2.1;
// Together with the step below, this makes the effect's length depend on the size of the gauge
// move: 20 points take 2.1 + 0.1 + 20 * 0.05 = 3.2 s.
constexpr double kGaugeStart = 0.1;
constexpr double kGaugeStep = 0.05;

// Scenes outside the book: the characters they show and the time they take at least.
struct Scene {
    // Turned into reading time by sceneSeconds(), so a slow reader can need longer than the
    // animation runs.
    long chars;
    double seconds;
};
// FireEnding%02d.csb: the 480-frame "show" at 60 fps, then a 1.5 s fade back.
constexpr Scene kFireEnding{0, 480.0 / 60.0 + 1.5};
// EndRollScene.csb: 3110 frames at 60 fps after a 1 s fade; its credits' texts.
constexpr Scene kCredits{329, 3110.0 / 60.0 + 1.0};
// OpScene.csb: six pages, the last 18 s after the first without taps.
constexpr Scene kOpening{244, 0.5 + 10.0 + 6.1 + 1.5};
// TrueEndingScene.csb: five texts, the last after a 1.5 s wait and a 1.5 s fade.
constexpr Scene kTrueEnding{247, 1.5 + 1.5 + 1.5};

// A missing key gives null, and callers hand the result straight to element() without a test of
// their own.
const Value* root(const engine::ValueMap& book, const char* key) {
    auto it = book.find(key);
    return it == book.end() ? nullptr : &it->second;
}

// The type has to be Integer exactly. A missing value or one of another type gives the fallback,
// which for ids is -1, meaning none.
int intOr(const Value* v, int fallback) {
    return v != nullptr && v->getType() == Value::Type::Integer ? v->asInt() : fallback;
}

// A missing or non-string value becomes an empty text, which counts as no characters, so an
// incomplete record adds no reading time instead of stopping the measurement.
std::string textOf(const Value* record, const char* key) {
    const Value* v = member(record, key);
    return v != nullptr && v->getType() == Value::Type::String ? v->asString() : std::string();
}

// The longer of the animation and the reading time. The credits run 3110 / 60 + 1 = 52.8 s; at 300
// characters a minute their 329 characters need 65.8 s, so reading decides, while at 400 they need
// 49.4 s and the animation does. charsPerMinute must be above zero.
double sceneSeconds(const Scene& scene, const Options& options) {
    return std::max(scene.seconds,
                    static_cast<double>(scene.chars) * 60.0 / options.charsPerMinute);
}

// Cool, Warm and Hot come from fire_flag 0, 1 and 2 and are the kinds that play the gauge effect.
// End leads to an ending; Block stops the game without one, so the searches leave it out.
enum class Kind { Cool, Warm, Hot, Neutral, Block, End };

// One button of a set, reduced to what the walks need. The indexes are copied from the book
// unchecked, so test them with validReply() or against zero before use.
struct Choice {
    Kind kind = Kind::Neutral;
    // Stays 0 for a block and for any record with an end key, because read() sets it just in the
    // fire_flag branch.
    int delta = 0;
    int reply = -1;
    // For an ending, the group that addEnding() may post. On other choices the posts that count
    // come from the reply's own group instead.
    int special = -1, specialCount = 0;
    bool span = false;
    long chars = 0;  // sent text
};

// Its index in Conversation::sets is the number that branch_id refers to, so sets must keep the
// book's order and empty ones must not be dropped.
struct Set {
    std::vector<Choice> choices;
    // Added in full on each pick, whichever button is taken, since the player reads the
    // alternatives before choosing.
    long buttonChars = 0;  // every button offered
};

// next is the set offered after this reply. With -1 or an index out of range the conversation
// stops there without an ending.
struct Reply {
    int next = -1;
    int special = -1, specialCount = 0;
    long chars = 0;
};

// Characters of a special group's first `count` tmeets, and of the threads they open.
struct Posts {
    // Kept apart because threads are opened by choice: they are reported, but Route::seconds()
    // leaves them out of the time.
    long chars = 0, threadChars = 0;
};

// The follower number counts from 1 and the book's lists from 0, hence the follower - 1 wherever
// the book is read.
struct Conversation {
    int follower = 0;
    int startGauge = 0;
    int start = -1;
    std::vector<Set> sets;
    std::vector<Reply> replies;
    // Borrowed, not owned: the book must outlive the Conversation, as special() and addEnding()
    // still read from it.
    const engine::ValueMap* book = nullptr;

    // The group must not be negative, since it is cast to an unsigned index; callers check that
    // first. A count above the group's size is cut to the size, and a count of zero gives nothing.
    // A thread opened by two of the counted tmeets is counted twice.
    Posts special(int group, int count) const {
        Posts out;
        const std::size_t f = static_cast<std::size_t>(follower - 1);
        const Value* g =
            element(element(root(*book, "special_tmeet"), f), static_cast<std::size_t>(group));
        for (std::size_t i = 0; i < sizeOf(g) && static_cast<int>(i) < count; ++i) {
            const Value* tmeet = element(g, i);
            out.chars += displayedChars(textOf(tmeet, "tmeet"));
            const int thread = intOr(member(tmeet, "detail_id"), -1);
            if (thread >= 0) {
                const Value* t = element(element(root(*book, "detail_tmeet"), f),
                                         static_cast<std::size_t>(thread));
                for (std::size_t j = 0; j < sizeOf(t); ++j) {
                    out.threadChars += displayedChars(textOf(element(t, j), "tmeet"));
                }
            }
        }
        return out;
    }
    int groupSize(int group) const {
        return static_cast<int>(sizeOf(
            element(element(root(*book, "special_tmeet"), static_cast<std::size_t>(follower - 1)),
                    static_cast<std::size_t>(group))));
    }
};

// Copies one follower's sets and replies in book order, so that positions in the vectors are the
// ids the records use. Links are not checked here; the walks do that on each step.
Conversation read(const engine::ValueMap& book, int follower) {
    Conversation c;
    c.follower = follower;
    c.book = &book;
    const std::size_t f = static_cast<std::size_t>(follower - 1);
    c.startGauge = bookPaths::startGauge(book, follower);
    const Value* sets = element(root(book, "branch"), f);
    for (std::size_t s = 0; s < sizeOf(sets); ++s) {
        Set set;
        const Value* list = element(sets, s);
        for (std::size_t i = 0; i < sizeOf(list); ++i) {
            const Value* record = element(list, i);
            Choice choice;
            choice.reply = intOr(member(record, "reply_id"), -1);
            choice.special = intOr(member(record, "special_id"), -1);
            choice.specialCount = intOr(member(record, "special_count"), 0);
            // Presence alone decides, whatever the value: a choice with a span waits 3 s for its
            // answer, one without waits 1 s.
            choice.span = member(record, "span") != nullptr;
            choice.chars = displayedChars(textOf(record, "tmeet"));
            set.buttonChars += displayedChars(textOf(record, "choice"));
            const Value* block = member(record, "block");
            const Value* end = member(record, "end");
            // The order of these tests matters: a true block wins over an end key, and an end key
            // wins over fire_flag. A record with end set to false is therefore Neutral and moves
            // the gauge by 0, even if it also carries a fire_flag.
            if (block != nullptr && block->asBool()) {
                choice.kind = Kind::Block;
            } else if (end != nullptr) {
                choice.kind = end->asBool() ? Kind::End : Kind::Neutral;
            } else {
                const int flag = intOr(member(record, "fire_flag"), -1);
                choice.delta = bookRules::gaugeDelta(flag);
                choice.kind = flag == 0   ? Kind::Cool
                              : flag == 1 ? Kind::Warm
                              : flag == 2 ? Kind::Hot
                                          : Kind::Neutral;
            }
            set.choices.push_back(choice);
        }
        c.sets.push_back(std::move(set));
    }
    const Value* replies = element(root(book, "branch_tmeet"), f);
    for (std::size_t r = 0; r < sizeOf(replies); ++r) {
        const Value* record = element(replies, r);
        Reply reply;
        reply.next = intOr(member(record, "branch_id"), -1);
        reply.special = intOr(member(record, "special_id"), -1);
        reply.specialCount = intOr(member(record, "special_count"), 0);
        reply.chars = displayedChars(textOf(record, "tmeet"));
        c.replies.push_back(reply);
    }
    // Reply 0 is the opening message, so the set it leads to is where every walk starts. Without
    // replies start stays -1 and the walks stop at once.
    if (!c.replies.empty()) {
        c.start = c.replies[0].next;
    }
    return c;
}

// The test for a negative number has to come before the cast, which would turn -1 into a huge
// index.
bool validSet(const Conversation& c, int s) {
    return s >= 0 && static_cast<std::size_t>(s) < c.sets.size();
}
bool validReply(const Conversation& c, int r) {
    return r >= 0 && static_cast<std::size_t>(r) < c.replies.size();
}

// What one pick adds to a route: the buttons read, the sent text, the answer and its
// posts, the waits. Ending picks add the ending instead (see addEnding).
void addPick(const Conversation& c, const Set& set, const Choice& choice, Route& route) {
    // Counted before the return for endings, so the final pick is an exchange too, and its buttons
    // and sent text are read like the others.
    route.exchanges += 1;
    route.conversationChars += set.buttonChars + choice.chars;
    if (choice.kind == Kind::End) {
        return;
    }
    const double wait = choice.span ? kAnswerWait : kInstantWait;
    double effect = 0;
    if (choice.kind == Kind::Cool || choice.kind == Kind::Warm || choice.kind == Kind::Hot) {
        effect = kEffectFlight + kGaugeStart + kGaugeStep * std::abs(choice.delta);
    }
    // The answer's wait and the effect run at the same time, so the longer one counts, not the
    // sum. With a span, a move of 10 points takes 2.7 s and the 3 s wait decides; a move of 20
    // takes 3.2 s and the effect does.
    route.waitSeconds += std::max(wait, effect);
    if (validReply(c, choice.reply)) {
        const Reply& reply = c.replies[static_cast<std::size_t>(choice.reply)];
        route.conversationChars += reply.chars;
        // These posts appear on the timeline, so they go to timelineChars and not to the
        // conversation's count.
        if (reply.special >= 0) {
            const Posts posts = c.special(reply.special, reply.specialCount);
            route.timelineChars += posts.chars;
            route.threadChars += posts.threadChars;
        }
    }
}

long listChars(const Value* list) {
    long chars = 0;
    for (std::size_t i = 0; i < sizeOf(list); ++i) {
        chars += displayedChars(textOf(element(list, i), "tmeet"));
    }
    return chars;
}

// The ending an end pick brings at this gauge: the normal-end dialog and the clearing's
// posts, or the flaming scene with the crowd's pile-on and the news headline; the mail's
// clearing rolls the credits, follower 7's plays the true ending.
void addEnding(const Conversation& c, const Choice& choice, int gauge, const Options& options,
               Route& route) {
    const engine::ValueMap& book = *c.book;
    const std::size_t f = static_cast<std::size_t>(c.follower - 1);
    // An ending pick moves the gauge by nothing, so the outcome rests on the picks before it. A
    // gauge exactly at the threshold already flames.
    const bool flamed = gauge >= bookRules::kOutcomeThreshold;
    route.outcome = flamed ? "flamed" : "cleared";
    route.endGauge = gauge;
    // The ending's group is posted on one of the two outcomes, depending on the follower. If it
    // belongs to clearing, true != flamed holds when the follower is cleared; if it belongs to
    // flaming, false != flamed holds when flamed.
    if (bookRules::endGroupPostedOnClear(c.follower) != flamed && choice.special >= 0) {
        const Posts posts = c.special(choice.special, choice.specialCount);
        route.timelineChars += posts.chars;
        route.threadChars += posts.threadChars;
    }
    if (flamed) {
        route.timelineChars += listChars(element(root(book, "end_tmeet_mob"), f));
        const Value* news = element(root(book, "news"), f);
        if (news != nullptr && news->getType() == Value::Type::String) {
            route.timelineChars += displayedChars(news->asString());
        }
        route.waitSeconds += kFireEnding.seconds;
        if (c.follower == bookRules::kPastFollower) {
            // Follower 7 cannot be burnt: its flaming ends in its normal-end text.
            const Value* refusal = element(root(book, "normal_end"), f);
            if (refusal != nullptr && refusal->getType() == Value::Type::String) {
                route.timelineChars += displayedChars(refusal->asString());
            }
        }
        // Returns before the normal-end text and the closing scenes below, which belong to a
        // cleared ending.
        return;
    }
    const Value* normalEnd = element(root(book, "normal_end"), f);
    if (normalEnd != nullptr && normalEnd->getType() == Value::Type::String) {
        route.timelineChars += displayedChars(normalEnd->asString());
    }
    if (c.follower == bookRules::kMailFollower) {
        route.waitSeconds += sceneSeconds(kCredits, options);
    } else if (c.follower == bookRules::kPastFollower) {
        route.waitSeconds += sceneSeconds(kTrueEnding, options);
    }
}

// The reply a kind of player picks from a set: the first choice of the first effect in
// its order of preference; blocks never. When a set offers only endings, the kind
// player takes the first and the provoking one the last.
const Choice* pick(const Set& set, const std::vector<Kind>& order, bool lastEnding) {
    // Kinds are the outer loop, so preference beats position: from Hot, Neutral, Warm the warm
    // order takes Warm although it stands last. The result points into the set, and is null when
    // the set holds no kind from the order, such as one with nothing but blocks.
    for (Kind kind : order) {
        const Choice* found = nullptr;
        for (const Choice& choice : set.choices) {
            if (choice.kind == kind) {
                found = &choice;
                if (!(kind == Kind::End && lastEnding)) {
                    break;
                }
            }
        }
        if (found != nullptr) {
            return found;
        }
    }
    return nullptr;
}

// Walks one route from the opening message. The outcome stays "stuck" unless a pick replaces it,
// so a broken link, a set with nothing to pick or an endless loop all show up under that name.
Route play(const Conversation& c, const std::string& name, const std::vector<Kind>& order,
           bool lastEnding, const Options& options) {
    Route route;
    route.name = name;
    route.outcome = "stuck";
    if (!c.replies.empty()) {
        route.conversationChars += c.replies[0].chars;
    }
    int s = c.start;
    int gauge = c.startGauge;
    // pick() looks at the set and not at the gauge, so coming back to a set means going round for
    // good. The guard allows one pick more than there are sets, enough for any route without a
    // repeat, and then gives up.
    for (std::size_t guard = 0; validSet(c, s) && guard <= c.sets.size(); ++guard) {
        const Set& set = c.sets[static_cast<std::size_t>(s)];
        const Choice* choice = pick(set, order, lastEnding);
        if (choice == nullptr) {
            break;
        }
        addPick(c, set, *choice, route);
        if (choice->kind == Kind::End) {
            addEnding(c, *choice, gauge, options, route);
            return route;
        }
        // Clamped after each pick, as the order of moves matters at the limits: points lost beyond
        // an end of the scale are not carried over to the next pick.
        gauge = bookRules::clampGauge(gauge + choice->delta);
        if (choice->kind == Kind::Block) {
            route.outcome = "blocked";
            return route;
        }
        s = validReply(c, choice->reply) ? c.replies[static_cast<std::size_t>(choice->reply)].next
                                         : -1;
    }
    route.endGauge = gauge;
    return route;
}

// The shortest and the longest way to an ending in time, over every (set, gauge) state.
void extremes(const Conversation& c, const Options& options, Route& shortest, Route& longest) {
    // Named before any return, so that a follower without a reachable ending still gets its two
    // rows in the report.
    shortest.name = "shortest";
    longest.name = "longest";
    if (!validSet(c, c.start)) {
        return;
    }
    struct Best {
        // done marks a finished state. A state can be done and still not reachable, when no way
        // from it comes to an ending.
        bool done = false, reachable = false;
        Route min, max;
    };
    // One state for each gauge value from 0 to kGaugeMax inclusive. The gauge is part of the state
    // because it decides the ending, and with it the time still to come.
    const int states = bookRules::kGaugeMax + 1;
    // Sized once and never grown, so the references solve() returns stay valid while deeper calls
    // fill other entries.
    std::vector<Best> memo(c.sets.size() * static_cast<std::size_t>(states));
    std::vector<bool> active(memo.size(), false);
    std::function<const Best&(int, int)> solve = [&](int s, int gauge) -> const Best& {
        // Each set owns a run of `states` entries. With a maximum of 100, set 2 at gauge 30 is
        // entry 2 * 101 + 30 = 232. A gauge outside the range would land in another set's run.
        const std::size_t key = static_cast<std::size_t>(s) * static_cast<std::size_t>(states) +
                                static_cast<std::size_t>(gauge);
        Best& best = memo[key];
        if (best.done || active[key]) {
            return best;  // a loop is the lint's to report; it adds nothing here
        }
        active[key] = true;
        const Set& set = c.sets[static_cast<std::size_t>(s)];
        Best result;
        // The first route found fills both ends; after that the comparisons are strict, so among
        // routes of equal time the earlier choice in the book is kept.
        auto consider = [&](const Route& r) {
            if (!result.reachable || r.seconds(options) < result.min.seconds(options)) {
                result.min = r;
            }
            if (!result.reachable || r.seconds(options) > result.max.seconds(options)) {
                result.max = r;
            }
            result.reachable = true;
        };
        for (const Choice& choice : set.choices) {
            if (choice.kind == Kind::Block) {
                continue;
            }
            Route here;
            addPick(c, set, choice, here);
            if (choice.kind == Kind::End) {
                addEnding(c, choice, gauge, options, here);
                consider(here);
                continue;
            }
            const int next = validReply(c, choice.reply)
                                 ? c.replies[static_cast<std::size_t>(choice.reply)].next
                                 : -1;
            // A choice that leads nowhere has no ending to time, so it is passed over instead of
            // counting as a very short route.
            if (!validSet(c, next)) {
                continue;
            }
            const Best& rest = solve(next, bookRules::clampGauge(gauge + choice.delta));
            if (!rest.reachable) {
                continue;
            }
            // Times simply add up, so the quickest route through this choice ends in the quickest
            // tail, and the slowest in the slowest. Trying both tails is enough to find both
            // extremes.
            for (const Route* tail : {&rest.min, &rest.max}) {
                // The counts are summed, while the outcome and the final gauge are the tail's,
                // since they are settled at the end of the route.
                Route r = here;
                r.exchanges += tail->exchanges;
                r.conversationChars += tail->conversationChars;
                r.timelineChars += tail->timelineChars;
                r.threadChars += tail->threadChars;
                r.waitSeconds += tail->waitSeconds;
                r.outcome = tail->outcome;
                r.endGauge = tail->endGauge;
                consider(r);
            }
        }
        result.done = true;
        active[key] = false;
        memo[key] = result;
        return memo[key];
    };
    const Best& whole = solve(c.start, c.startGauge);
    if (!whole.reachable) {
        return;
    }
    // The opening message is read once, before the first set. It is added here and not in solve(),
    // where a state may be reached from the middle of a conversation.
    const long opening = c.replies.empty() ? 0 : c.replies[0].chars;
    shortest = whole.min;
    longest = whole.max;
    // The routes copied from the memo carry no name, so the assignments above have wiped the ones
    // set at the start.
    shortest.name = "shortest";
    longest.name = "longest";
    shortest.conversationChars += opening;
    longest.conversationChars += opening;
}

// Sets reachable from `from` with their distance in sets (from itself: 0).
std::map<int, int> distances(const Conversation& c, int from) {
    // Goes outwards one step at a time, so the first distance a set gets is its shortest. `from`
    // must be a valid set, as it is used as an index without a check.
    std::map<int, int> out;
    std::vector<int> frontier{from};
    out[from] = 0;
    while (!frontier.empty()) {
        std::vector<int> next;
        for (int s : frontier) {
            for (const Choice& choice : c.sets[static_cast<std::size_t>(s)].choices) {
                if (choice.kind == Kind::Block || choice.kind == Kind::End ||
                    !validReply(c, choice.reply)) {
                    continue;
                }
                const int n = c.replies[static_cast<std::size_t>(choice.reply)].next;
                // emplace() refuses a set that is already known. That keeps the shorter distance
                // and also ends the search when sets lead back to each other.
                if (validSet(c, n) && out.emplace(n, out[s] + 1).second) {
                    next.push_back(n);
                }
            }
        }
        frontier = std::move(next);
    }
    return out;
}

// The fewest sets a way from `from` offers before the conversation ends (itself
// included).
int shortestToEnd(const Conversation& c, int from, std::map<int, int>& memo) {
    // The memo is shared by all calls for one conversation, and must not be reused for another,
    // whose sets have the same numbers.
    if (auto it = memo.find(from); it != memo.end()) {
        return it->second;
    }
    // Half the maximum, so that adding 1 on the way back up cannot overflow. A set with no way to
    // an end keeps this value and loses every comparison with one that has.
    memo[from] = std::numeric_limits<int>::max() / 2;  // a loop: the lint reports it
    int best = std::numeric_limits<int>::max() / 2;
    for (const Choice& choice : c.sets[static_cast<std::size_t>(from)].choices) {
        if (choice.kind == Kind::Block) {
            continue;
        }
        if (choice.kind == Kind::End) {
            best = std::min(best, 1);
            continue;
        }
        const int n = validReply(c, choice.reply)
                          ? c.replies[static_cast<std::size_t>(choice.reply)].next
                          : -1;
        if (validSet(c, n)) {
            best = std::min(best, 1 + shortestToEnd(c, n, memo));
        }
    }
    memo[from] = best;
    return best;
}

// How many sets two branches starting at a and b keep apart: the sets each passes on its
// own before the first set both reach, the shorter of the two.
int apart(const Conversation& c, int a, int b, std::map<int, int>& toEnd) {
    const auto da = distances(c, a);
    const auto db = distances(c, b);
    int best = std::numeric_limits<int>::max();
    // Looks at each set both sides can reach and keeps the smallest of the shorter distances. If a
    // goes through two more sets to m and b goes straight there, the distances are 3 and 1 and the
    // result is 1. If a leads to b itself, the result is 0.
    for (const auto& [s, d] : da) {
        if (auto it = db.find(s); it != db.end()) {
            best = std::min(best, std::min(d, it->second));
        }
    }
    if (best == std::numeric_limits<int>::max()) {
        // Branches that never meet stay apart until the conversation ends, so the shorter
        // remaining way counts.
        best = std::min(shortestToEnd(c, a, toEnd), shortestToEnd(c, b, toEnd));
    }
    return best;
}

// Counts over the sets reachable from the start, so sets that no choice leads to do not appear in
// the figures.
void shape(const Conversation& c, Follower& out) {
    if (!validSet(c, c.start)) {
        return;
    }
    const auto reached = distances(c, c.start);
    out.sets = static_cast<int>(reached.size());
    std::map<int, int> toEnd;
    for (const auto& [s, distance] : reached) {
        (void)distance;
        const Set& set = c.sets[static_cast<std::size_t>(s)];
        std::set<int> nexts;
        // Pairs of group and count: the same group posted to a different length is a different
        // result. The count is made 0 where there is no group, so that two choices without posts
        // compare equal whatever their records say.
        std::set<std::pair<int, int>> posts;
        for (const Choice& choice : set.choices) {
            if (choice.kind == Kind::Block) {
                continue;  // the block's answer ends the game; its posts are not a path
            }
            if (choice.kind == Kind::End) {
                posts.emplace(choice.special, choice.special >= 0 ? choice.specialCount : 0);
                continue;
            }
            if (!validReply(c, choice.reply)) {
                continue;
            }
            const Reply& reply = c.replies[static_cast<std::size_t>(choice.reply)];
            posts.emplace(reply.special, reply.special >= 0 ? reply.specialCount : 0);
            if (validSet(c, reply.next)) {
                nexts.insert(reply.next);
            }
        }
        // One entry means that each counted choice brings the same posts, or none.
        if (posts.size() > 1) {
            out.postDependentSets += 1;
        }
        bool fork = false;
        for (auto i = nexts.begin(); i != nexts.end() && !fork; ++i) {
            for (auto j = std::next(i); j != nexts.end() && !fork; ++j) {
                // A real fork needs two branches that stay apart for three sets or more. The loops
                // stop at the first such pair, so a set counts once however many branches it has.
                fork = apart(c, *i, *j, toEnd) >= 3;
            }
        }
        out.realForks += fork ? 1 : 0;
    }
}

// The three orders hold every kind but Block, so pick() never takes a block. End stands before the
// kinds a player likes least: a kind player ends the conversation rather than pick a warm reply, a
// provoking one rather than pick a cool one.
const std::vector<Kind> kKind{Kind::Cool, Kind::Neutral, Kind::End, Kind::Warm, Kind::Hot};
const std::vector<Kind> kWarm{Kind::Warm, Kind::Neutral, Kind::End, Kind::Cool, Kind::Hot};
const std::vector<Kind> kProvoking{Kind::Hot, Kind::Warm, Kind::Neutral, Kind::End, Kind::Cool};

// The time a follower takes before the conversation: the first tmeet and the release
// posts (the last special group) on the timeline.
double releaseSeconds(const Conversation& c, const Options& options) {
    const std::size_t f = static_cast<std::size_t>(c.follower - 1);
    long chars = displayedChars(textOf(element(root(*c.book, "first_tmeet"), f), "tmeet"));
    const Value* groups = element(root(*c.book, "special_tmeet"), f);
    // Follower 7 has no release group counted here. The size is tested first because the last
    // index is the size minus one.
    if (c.follower != bookRules::kPastFollower && sizeOf(groups) > 0) {
        const int last = static_cast<int>(sizeOf(groups)) - 1;
        chars += c.special(last, c.groupSize(last)).chars;
    }
    return static_cast<double>(chars) * 60.0 / options.charsPerMinute;
}

std::string fixed(double value, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    return buffer;
}

}  // namespace

// Gives seconds: 900 characters at 300 a minute take 180 s, and waits of 40 s make it 220 s.
// threadChars is left out on purpose, as a player need not open the threads.
double Route::seconds(const Options& options) const {
    return static_cast<double>(conversationChars + timelineChars) * 60.0 / options.charsPerMinute +
           waitSeconds;
}

// Counts what is shown on screen, not bytes: a placeholder counts as the name put in its place,
// and line breaks count nothing. "[NAME], hi" gives 3 + 4 = 7.
long displayedChars(const std::string& text) {
    long count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text.compare(pos, 6, "[NAME]") == 0) {
            count += 3;  // zoz
            pos += 6;
            continue;
        }
        if (text.compare(pos, 4, "[ID]") == 0) {
            count += 9;  // homu_homu
            pos += 4;
            continue;
        }
        const std::size_t n = engine::utf8::charLength(static_cast<unsigned char>(text[pos]));
        if (text[pos] != '\n' && text[pos] != '\r') {
            count += 1;
        }
        pos += n;
    }
    return count;
}

// Measures each follower on its own, then adds the routes up into three games. The sums are kept
// in seconds until the end.
Report measure(const engine::ValueMap& book, const Options& options) {
    Report report;
    report.options = options;
    double first = sceneSeconds(kOpening, options);
    double kind = sceneSeconds(kOpening, options);
    double retries = 0;  // the provoking routes of 1-5 played again after clearing them
    double last = 0;     // the mail and follower 7, kind, with their release posts
    bool reached = true;
    for (int f = 1; f <= bookRules::kFollowers; ++f) {
        const Conversation c = read(book, f);
        Follower out;
        out.follower = f;
        shape(c, out);
        // The order of these calls is relied on below, where the kind route is taken as index 0
        // and the provoking one as index 2.
        out.routes.push_back(play(c, "kind", kKind, false, options));
        out.routes.push_back(play(c, "warm", kWarm, false, options));
        out.routes.push_back(play(c, "provoking", kProvoking, true, options));
        Route shortest, longest;
        extremes(c, options, shortest, longest);
        out.routes.push_back(shortest);
        out.routes.push_back(longest);
        const double release = releaseSeconds(c, options);
        // References into the vector, so they are taken after the last push_back, which could move
        // the routes, and used before `out` is moved into the report.
        const Route& kindRoute = out.routes[0];
        const Route& provoking = out.routes[2];
        if (f <= 5) {
            first += release + provoking.seconds(options);
            kind += release + kindRoute.seconds(options);
            // Without the release posts, which are already counted once in the kind game; a retry
            // repeats the conversation alone.
            retries += provoking.seconds(options);
            reached = reached && provoking.outcome == "flamed";
        } else {
            first += release + kindRoute.seconds(options);
            last += release + kindRoute.seconds(options);
            // One follower with the wrong outcome is enough to make this false for good. The
            // minutes are still added up, and toText() marks them as not reached.
            reached = reached && kindRoute.outcome == "cleared";
        }
        report.followers.push_back(std::move(out));
    }
    report.firstTrueEndingMinutes = first / 60.0;
    report.firstTrueEndingReached = reached;
    report.kindGameMinutes = kind / 60.0;
    // The kind game covers followers 1 to 5 and the opening, so the retries and the later
    // followers are added without counting anything twice.
    report.kindFirstTrueEndingMinutes = (kind + retries + last) / 60.0;
    return report;
}

// One row for each route. A follower's own figures stand in its first row, and blanks of the same
// widths keep the columns in line below it.
std::string toText(const Report& report) {
    const Options& o = report.options;
    std::string out = "reading speed " + fixed(o.charsPerMinute, 0) + " characters a minute\n\n";
    out +=
        "follower  sets  forks  post-sets  route      outcome  gauge  exch  chars  timeline  "
        "threads  waits s  minutes\n";
    for (const Follower& f : report.followers) {
        bool firstRow = true;
        for (const Route& r : f.routes) {
            char line[256];
            if (firstRow) {
                std::snprintf(line, sizeof line, "%8d  %4d  %5d  %9d  ", f.follower, f.sets,
                              f.realForks, f.postDependentSets);
            } else {
                std::snprintf(line, sizeof line, "%8s  %4s  %5s  %9s  ", "", "", "", "");
            }
            out += line;
            std::snprintf(line, sizeof line, "%-9s  %-7s  %5d  %4d  %5ld  %8ld  %7ld  %7s  %7s\n",
                          r.name.c_str(), r.outcome.c_str(), r.endGauge, r.exchanges,
                          r.conversationChars, r.timelineChars, r.threadChars,
                          fixed(r.waitSeconds, 0).c_str(), fixed(r.minutes(o), 1).c_str());
            out += line;
            firstRow = false;
        }
    }
    out +=
        "\nfirst way to the true ending (1-5 provoking, 6-7 kind, with the opening, credits "
        "and true ending): " +
        fixed(report.firstTrueEndingMinutes, 1) + " minutes" +
        (report.firstTrueEndingReached
             ? ""
             : " (NOT reached: a provoking route does not flame or a kind one does not clear)") +
        "\n";
    out +=
        "a kind player's game (1-5 kind, then the timeline): " + fixed(report.kindGameMinutes, 1) +
        " minutes\n";
    out +=
        "a kind player's way to the true ending (1-5 cleared, then each retried until it "
        "flames, 6-7 kind): " +
        fixed(report.kindFirstTrueEndingMinutes, 1) + " minutes\n";
    return out;
}

// Gives the same figures as toText() for other programs to read, with times rounded to one
// decimal: 12.34 becomes 123 / 10 = 12.3.
std::string toJson(const Report& report) {
    const Options& o = report.options;
    nlohmann::json root;
    root["chars_per_minute"] = o.charsPerMinute;
    nlohmann::json followers = nlohmann::json::array();
    for (const Follower& f : report.followers) {
        nlohmann::json item;
        item["follower"] = f.follower;
        item["choice_sets"] = f.sets;
        item["real_forks"] = f.realForks;
        item["post_dependent_sets"] = f.postDependentSets;
        nlohmann::json routes = nlohmann::json::object();
        for (const Route& r : f.routes) {
            // The route's name is the key, so two routes of one follower with the same name would
            // leave just the later one.
            routes[r.name] = {{"outcome", r.outcome},
                              {"end_gauge", r.endGauge},
                              {"exchanges", r.exchanges},
                              {"conversation_chars", r.conversationChars},
                              {"timeline_chars", r.timelineChars},
                              {"thread_chars", r.threadChars},
                              {"wait_seconds", std::round(r.waitSeconds * 10) / 10},
                              {"minutes", std::round(r.minutes(o) * 10) / 10}};
        }
        item["routes"] = routes;
        followers.push_back(item);
    }
    root["followers"] = followers;
    root["first_true_ending_minutes"] = std::round(report.firstTrueEndingMinutes * 10) / 10;
    root["first_true_ending_reached"] = report.firstTrueEndingReached;
    root["kind_game_minutes"] = std::round(report.kindGameMinutes * 10) / 10;
    root["kind_first_true_ending_minutes"] =
        std::round(report.kindFirstTrueEndingMinutes * 10) / 10;
    return root.dump(2) + "\n";
}

}  // namespace story::length
