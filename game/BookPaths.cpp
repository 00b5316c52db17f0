/*
 * Reduces a follower's records to a small graph, in which choices lead to replies and replies lead
 * to choice sets, and answers questions about the ways through it. The walk runs three passes in a
 * fixed order: a depth-first search for reach, dead ends and loops, then path lengths and counts,
 * then a search over pairs of choice set and gauge for the possible outcomes. The last two index
 * without checks and rely on there being no loop, so they run only when the first found nothing
 * unresolved and no fault. The test whether a set can be avoided searches the same graph but makes
 * its own checks, so it needs no walk beforehand. The overloads that take a property list convert
 * it to records and forward.
 */
#include "game/BookPaths.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <set>

#include "game/BookLoader.h"
#include "game/BookRules.h"

namespace bookPaths {

namespace {

struct Choice {
    // Gauge and Neutral go on to the set their reply offers, Neutral with delta left at 0. Block
    // and End finish a path. Stuck finishes nothing: it is a fault to the walk and no way out for
    // onEveryPath.
    enum class Kind { Gauge, Neutral, Block, End, Stuck } kind = Kind::Gauge;
    int delta = 0;
    int reply = -1;
    // Read only for End choices, where the final gauge decides whether it is posted; for the
    // others the walk posts the special of the reply instead.
    int special = -1;
};

struct Reply {
    int next = -1;  // choice set offered after it; -1: none
    int special = -1;
};

// Positions in sets and replies are the book's own indexes, so fault paths can be built from them
// directly. Reply 0 is the opening message.
struct Graph {
    int follower = 0;
    int startGauge = 0;
    std::vector<std::vector<Choice>> sets;
    std::vector<Reply> replies;
};

}  // namespace

int startGauge(const book::Book& book, int follower) {
    const book::Follower* f = book.follower(follower);
    if (f == nullptr || !f->gauge) {
        return 0;
    }
    // Clamped while still a double: the book may hold any number (the checks report it),
    // and converting one out of int's range is undefined. Not a number reads as 0.
    const double start = std::floor(*f->gauge);
    // The test against the minimum comes first and is written with > so that NaN fails it and
    // takes the last arm; asking "below the minimum?" instead would let NaN through to the cast.
    // 37.8 gives 37, 250 gives 100 and -3 gives 0.
    return start > bookRules::kGaugeMin
               ? (start < bookRules::kGaugeMax ? static_cast<int>(start) : bookRules::kGaugeMax)
               : bookRules::kGaugeMin;
}

// Converts the whole property list for this one number; to ask about several followers, call
// records() once and use the other overload.
int startGauge(const engine::ValueMap& book, int follower) {
    return startGauge(records(book), follower);
}

namespace {

// Copies references as they stand, without range checks, so users of the graph must test them. An
// unknown follower gives a graph with no replies, which both walk and onEveryPath take as nothing
// to walk.
Graph build(const book::Book& book, int follower) {
    Graph g;
    g.follower = follower;
    g.startGauge = startGauge(book, follower);
    const book::Follower* f = book.follower(follower);
    if (f == nullptr) {
        return g;
    }
    for (const book::ChoiceSet& set : f->choiceSets) {
        std::vector<Choice> choices;
        for (const book::Choice& record : set) {
            Choice choice;
            choice.reply = record.replyId;
            choice.special = record.special ? record.special->group : -1;
            // Presence is tested before value, and block wins over end when a record has both. A
            // block that is present but false becomes Stuck, while an end that is present but
            // false is merely Neutral; neither reads fire_flag.
            if (record.block) {
                choice.kind = *record.block ? Choice::Kind::Block : Choice::Kind::Stuck;
            } else if (record.end) {
                choice.kind = *record.end ? Choice::Kind::End : Choice::Kind::Neutral;
            } else {
                // A missing fire_flag becomes -1, which gaugeDelta maps to no change, just like an
                // unknown flag.
                choice.delta = bookRules::gaugeDelta(record.fireFlag.value_or(-1));
            }
            choices.push_back(choice);
        }
        g.sets.push_back(std::move(choices));
    }
    for (const book::Answer& answer : f->answers) {
        Reply reply;
        // -1 means that no set is offered, which is a dead end; an index past the last set is a
        // different case, an unresolved reference.
        reply.next = answer.nextSet.value_or(-1);
        reply.special = answer.special ? answer.special->group : -1;
        g.replies.push_back(reply);
    }
    return g;
}

// Followers count from 1 but the book's arrays from 0: follower 3, set 4 gives "branch[2][4]".
std::string setPath(int follower, int set) {
    return "branch[" + std::to_string(follower - 1) + "][" + std::to_string(set) + "]";
}

std::string replyPath(int follower, int reply) {
    return "branch_tmeet[" + std::to_string(follower - 1) + "][" + std::to_string(reply) + "]";
}

// The -1 that stands for none is invalid too, so optional references can be passed in directly.
bool validIndex(int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// Compares with max - b because a + b could already have wrapped: with b = 3, any a above max - 3
// gives max.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    return a > max - b ? max : a + b;
}

bool terminal(const Choice& c) {
    return c.kind == Choice::Kind::Block || c.kind == Choice::Kind::End;
}

}  // namespace

// A null v passes through, so lookups can be chained, as in member(element(v, 0), "gauge"), with a
// single null test at the end.
const engine::Value* element(const engine::Value* v, std::size_t i) {
    if (v == nullptr || v->getType() != engine::Value::Type::Vector) {
        return nullptr;
    }
    const auto& vector = v->asValueVector();
    return i < vector.size() ? &vector[i] : nullptr;
}

const engine::Value* member(const engine::Value* v, const char* key) {
    if (v == nullptr || v->getType() != engine::Value::Type::Map) {
        return nullptr;
    }
    const auto& map = v->asValueMap();
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

std::size_t sizeOf(const engine::Value* v) {
    return v != nullptr && v->getType() == engine::Value::Type::Vector ? v->asValueVector().size()
                                                                       : 0;
}

book::Book records(const engine::ValueMap& book) {
    book::Book out;
    book::load(book, out);  // a value that does not fit reads as absent; the lint says so
    return out;
}

Walk walk(const engine::ValueMap& book, int follower) {
    return walk(records(book), follower);
}

// Results are filled in stages, and an early return leaves the later ones at their defaults. Sizes
// come first, then reach, canBlock and faults, and only after a clean first pass the lengths,
// outcomes and complete. Check complete before trusting a length, canClear or canFlame.
Walk walk(const book::Book& book, int follower) {
    Walk w;
    w.follower = follower;
    const Graph g = build(book, follower);
    w.sets = static_cast<int>(g.sets.size());
    w.replies = static_cast<int>(g.replies.size());
    for (const auto& set : g.sets) {
        w.choices += static_cast<int>(set.size());
    }
    w.setReached.assign(g.sets.size(), false);
    w.replyReached.assign(g.replies.size(), false);
    const book::Follower* f = book.follower(follower);
    w.specialPosted.assign(f != nullptr ? f->specialGroups.size() : 0, false);
    if (g.replies.empty()) {
        return w;  // no opening message: a schema error
    }
    w.replyReached[0] = true;
    const int start = g.replies[0].next;
    if (start < 0) {
        w.faults.push_back(
            {replyPath(follower, 0) + ".branch_id", "the opening message offers no choice set"});
        return w;
    }
    if (!validIndex(start, g.sets.size())) {
        return w;
    }

    // Ignores -1 and groups the follower does not have, so callers need not check.
    auto post = [&](int special) {
        if (validIndex(special, w.specialPosted.size())) {
            w.specialPosted[static_cast<std::size_t>(special)] = true;
        }
    };

    // Structure: reach, dead ends and loops, on the graph of choice sets.
    bool resolved = true;
    // 0 is not visited, 1 is on the path being followed, 2 is finished. Meeting a 1 is a loop:
    // with 0 -> 1 -> 0, set 1 finds set 0 still at 1. Meeting a 2 is only two branches joining,
    // which is allowed.
    std::vector<int> colour(g.sets.size(), 0);
    // Several choices may share one answer; it is reported once, naming the first choice found to
    // lead to it.
    std::set<int> reportedDeadEnds;
    std::function<void(int)> visit = [&](int s) {
        colour[static_cast<std::size_t>(s)] = 1;
        w.setReached[static_cast<std::size_t>(s)] = true;
        const auto& choices = g.sets[static_cast<std::size_t>(s)];
        for (std::size_t ci = 0; ci < choices.size(); ++ci) {
            const Choice& c = choices[ci];
            const std::string here = setPath(follower, s) + "[" + std::to_string(ci) + "]";
            if (c.kind == Choice::Kind::End) {
                continue;  // the conversation ends at once; its answer is never delivered
            }
            if (c.kind == Choice::Kind::Stuck) {
                w.faults.push_back({here + ".block",
                                    "block is false: the answer arrives but no choice set "
                                    "follows, and the conversation stops without an ending"});
                continue;
            }
            if (!validIndex(c.reply, g.replies.size())) {
                resolved = false;
                continue;
            }
            // Marked before the block test because the answer to a blocking choice counts as
            // delivered, and its special group as posted.
            w.replyReached[static_cast<std::size_t>(c.reply)] = true;
            post(g.replies[static_cast<std::size_t>(c.reply)].special);
            if (c.kind == Choice::Kind::Block) {
                w.canBlock = true;
                continue;
            }
            const int next = g.replies[static_cast<std::size_t>(c.reply)].next;
            if (next < 0) {
                if (reportedDeadEnds.insert(c.reply).second) {
                    w.faults.push_back({replyPath(follower, c.reply),
                                        "dead end: this answer (to " + here +
                                            ") offers no choice set, and that choice is "
                                            "neither an ending nor a block"});
                }
                continue;
            }
            if (!validIndex(next, g.sets.size())) {
                resolved = false;
                continue;
            }
            if (colour[static_cast<std::size_t>(next)] == 1) {
                w.faults.push_back({here, "leads back to choice set " + std::to_string(next) +
                                              ": the conversation can go round forever"});
            } else if (colour[static_cast<std::size_t>(next)] == 0) {
                visit(next);
            }
        }
        colour[static_cast<std::size_t>(s)] = 2;
    };
    visit(start);
    // Past this point each choice in a reached set is terminal or has a valid reply and next set,
    // and no path returns to itself. Without that, measure could recurse forever and both passes
    // could index out of range.
    if (!resolved || !w.faults.empty()) {
        return w;
    }

    // Lengths and the number of sequences: the graph has no loop, so per-set values.
    constexpr int kNever = std::numeric_limits<int>::max();
    // Counts picks from this set onward, its own included. A longest of -1 marks a set not
    // measured yet.
    struct Span {
        int longest = -1, shortest = 0, shortestEnding = kNever;
        std::uint64_t sequences = 0;
    };
    // Sized once and not grown afterwards, so the references measure returns stay valid while
    // deeper calls fill other entries.
    std::vector<Span> memo(g.sets.size());
    // Each set is measured once, however many paths share it. For example, a set with one ending
    // choice and one choice leading to a set with longest 4, shortest 2 and 6 sequences gets
    // longest 5, shortest 1 and 7 sequences.
    std::function<const Span&(int)> measure = [&](int s) -> const Span& {
        Span& m = memo[static_cast<std::size_t>(s)];
        if (m.longest >= 0) {
            return m;
        }
        Span result;
        result.longest = 0;
        result.shortest = kNever;
        for (const Choice& c : g.sets[static_cast<std::size_t>(s)]) {
            if (terminal(c)) {
                result.longest = std::max(result.longest, 1);
                result.shortest = std::min(result.shortest, 1);
                if (c.kind == Choice::Kind::End) {
                    result.shortestEnding = 1;
                }
                result.sequences = saturatingAdd(result.sequences, 1);
                continue;
            }
            const Span& rest = measure(g.replies[static_cast<std::size_t>(c.reply)].next);
            result.longest = std::max(result.longest, rest.longest + 1);
            result.shortest = std::min(result.shortest, rest.shortest + 1);
            // Adding 1 to kNever would overflow, so a branch that can only end in blocks is left
            // out.
            if (rest.shortestEnding != kNever) {
                result.shortestEnding = std::min(result.shortestEnding, rest.shortestEnding + 1);
            }
            result.sequences = saturatingAdd(result.sequences, rest.sequences);
        }
        // The caller adds 1 to shortest, so kNever must not leave here in it.
        if (result.shortest == kNever) {
            result.shortest = 0;  // an empty set: a schema error
        }
        memo[static_cast<std::size_t>(s)] = result;
        return memo[static_cast<std::size_t>(s)];
    };
    const Span& whole = measure(start);
    w.longest = whole.longest;
    w.shortest = whole.shortest;
    w.shortestEnding = whole.shortestEnding == kNever ? 0 : whole.shortestEnding;
    w.sequences = whole.sequences;

    // Outcomes: every (choice set, gauge) state the player can bring about.
    const int states = bookRules::kGaugeMax - bookRules::kGaugeMin + 1;
    // One flag for each set and gauge pair, which bounds the search by sets times 101 rather than
    // by the number of sequences. Set 2 at gauge 40 has key 2 * 101 + 40 = 242.
    std::vector<bool> seen(g.sets.size() * static_cast<std::size_t>(states), false);
    std::deque<std::pair<int, int>> queue;
    auto enqueue = [&](int s, int gauge) {
        const std::size_t key = static_cast<std::size_t>(s) * static_cast<std::size_t>(states) +
                                static_cast<std::size_t>(gauge - bookRules::kGaugeMin);
        if (!seen[key]) {
            seen[key] = true;
            queue.emplace_back(s, gauge);
        }
    };
    enqueue(start, g.startGauge);
    while (!queue.empty()) {
        const auto [s, gauge] = queue.front();
        queue.pop_front();
        for (const Choice& c : g.sets[static_cast<std::size_t>(s)]) {
            if (c.kind == Choice::Kind::Block) {
                continue;
            }
            // The gauge is the one held on arriving at this set; an ending choice does not move
            // it.
            if (c.kind == Choice::Kind::End) {
                const bool flamed = gauge >= bookRules::kOutcomeThreshold;
                (flamed ? w.canFlame : w.canClear) = true;
                // -1 means no ending yet and would win any minimum, so the first gauge is taken as
                // it is. The maximum needs no such test.
                w.lowestEndGauge = w.lowestEndGauge < 0 ? gauge : std::min(w.lowestEndGauge, gauge);
                w.highestEndGauge = std::max(w.highestEndGauge, gauge);
                // True when the outcome is the one that posts: for followers 1 to 6 the left side
                // is true, so flamed must be false; for follower 7 it is the reverse.
                if (bookRules::endGroupPostedOnClear(follower) != flamed) {
                    post(c.special);
                }
                continue;
            }
            const int next = g.replies[static_cast<std::size_t>(c.reply)].next;
            // Clamping at each step matters: from 98, +5 then -5 gives 100 and then 95, not 98. It
            // also keeps the gauge within the range the key is built for.
            enqueue(next, bookRules::clampGauge(gauge + c.delta));
        }
    }
    w.complete = true;
    return w;
}

bool onEveryPath(const engine::ValueMap& book, int follower, int set, std::vector<Step>* escape) {
    return onEveryPath(records(book), follower, set, escape);
}

// Looks for a counterexample, a way to an ending or a block that does not enter set. The answer is
// therefore also true when no ending or block can be reached at all.
bool onEveryPath(const book::Book& book, int follower, int set, std::vector<Step>* escape) {
    const Graph g = build(book, follower);
    if (g.replies.empty() || !validIndex(g.replies[0].next, g.sets.size())) {
        return true;  // nothing to walk; reported elsewhere
    }
    const int start = g.replies[0].next;
    if (start == set) {
        return true;
    }
    // A set already tried needs no second try, whichever path arrives at it; this also stops the
    // search on loops, which are not ruled out here.
    std::vector<bool> visited(g.sets.size(), false);
    std::vector<Step> trail;
    std::function<bool(int)> search = [&](int s) -> bool {
        visited[static_cast<std::size_t>(s)] = true;
        const auto& choices = g.sets[static_cast<std::size_t>(s)];
        for (std::size_t ci = 0; ci < choices.size(); ++ci) {
            const Choice& c = choices[ci];
            // The step is pushed before it is tried and popped if it fails, so on success the
            // trail holds the whole way, the final pick included: set 0 choice 1, then set 4
            // choice 0.
            trail.push_back({s, static_cast<int>(ci)});
            if (terminal(c)) {
                return true;
            }
            if (c.kind != Choice::Kind::Stuck && validIndex(c.reply, g.replies.size())) {
                const int next = g.replies[static_cast<std::size_t>(c.reply)].next;
                if (validIndex(next, g.sets.size()) && next != set &&
                    !visited[static_cast<std::size_t>(next)] && search(next)) {
                    return true;
                }
            }
            trail.pop_back();
        }
        return false;
    };
    if (search(start)) {
        // The caller's escape is written only when a way round exists; otherwise it keeps its old
        // contents.
        if (escape != nullptr) {
            *escape = trail;
        }
        return false;
    }
    return true;
}

std::string describe(const std::vector<Step>& steps) {
    std::string out;
    for (const Step& step : steps) {
        if (!out.empty()) {
            out += " -> ";
        }
        out += "set " + std::to_string(step.set) + " choice " + std::to_string(step.choice);
    }
    return out;
}

}  // namespace bookPaths
