// Every choice sequence of every follower's conversation, played the way the game plays
// it: each one must end in an ending or a block, send a reply from the release chain's
// set first, and keep the timeline's tmeet groups supplied at every progress count.
//
// Sequences that reach the same choice set with the same gauge, count and chain state
// continue identically, so the walk remembers those states: it checks every sequence
// while visiting each state once. It reads the book directly and is independent of the
// lint's own walker, whose figures it cross-checks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "game/BookPaths.h"
#include "game/BookRules.h"
#include "tests/story/StoryTestSupport.h"

namespace {

using engine::Value;
using engine::ValueMap;

// The reply count is part of the memo key, so a conversation that loops never meets its own
// earlier entry. This limit is what stops the recursion: the choice that would bring the count to
// 65 fails the test instead of being followed.
constexpr int kMaxReplies = 64;  // a sequence longer than this is taken for a loop

// What can still happen from one state onwards, over all the choices left. The lengths count
// choices still to be made, not those already behind, so a stored result fits every trail that
// reaches the state.
struct Outcome {
    std::uint64_t sequences = 0;
    int longest = 0;
    // Starts at the largest int so that the first finished choice replaces it in the std::min of
    // play().
    int shortest = std::numeric_limits<int>::max();
    // Each flag means that at least one sequence does this, not that all do.
    bool cleared = false, flamed = false, blocked = false, drafts = false;
};

// Walks one follower's conversation depth first. playAll() sets up the opening state and play()
// calls itself for each choice, adding up the outcomes on the way back and reporting broken
// sequences as test failures as it meets them.
class Player {
  public:
    Player(const ValueMap& book, int follower) : book_(book), f_(follower) {}

    // Reply 0 is the opening message: it is there before the player has chosen anything, and its
    // branch_id names the first choice set. The count therefore starts at 0.
    Outcome playAll() {
        const auto& opening = replies().at(0).asValueMap();
        const double gauge =
            book_.at("gauge").asValueVector()[static_cast<std::size_t>(f_ - 1)].asDouble();
        // A negative chain set means that this follower releases nobody. The chain then counts as
        // passed from the start, so the check on early stops can't fail.
        return play(opening.at("branch_id").asInt(), static_cast<int>(gauge), 0,
                    bookRules::chainSet(f_) < 0, "");
    }

  private:
    const engine::ValueVector& replies() const {
        return book_.at("branch_tmeet")
            .asValueVector()[static_cast<std::size_t>(f_ - 1)]
            .asValueVector();
    }
    // Choice set s of this follower. Follower ids start at 1 and the book's lists at 0, hence the
    // f_ - 1 here and in the other lookups.
    const engine::ValueVector& set(int s) const {
        return book_.at("branch")
            .asValueVector()[static_cast<std::size_t>(f_ - 1)]
            .asValueVector()
            .at(static_cast<std::size_t>(s))
            .asValueVector();
    }

    // The timeline draws an ordinary tmeet at every progress count the player reaches.
    void expectGroup(int count, const std::string& trail) {
        const int g = bookRules::tmeetGroup(f_, count);
        if (g == bookRules::kNoGroup) {
            return;
        }
        const auto& groups =
            book_.at("tmeet").asValueVector()[static_cast<std::size_t>(f_ - 1)].asValueVector();
        // The size is tested first, so a group past the end of the table is reported like an empty
        // one instead of being indexed.
        if (static_cast<std::size_t>(g) >= groups.size() ||
            groups[static_cast<std::size_t>(g)].asValueVector().empty()) {
            ADD_FAILURE() << "follower " << f_ << ": no tmeets in group " << g << " after " << count
                          << " replies:" << trail;
        }
    }

    // Returns the summary for choice set s, reached with this gauge after count replies. The trail
    // lists the steps so far as set:choice, such as " 0:1 2:0", and is used in failure messages
    // only.
    Outcome play(int s, int gauge, int count, bool passedChain, const std::string& trail) {
        // Everything that shapes the rest of the conversation has to be in this key. The trail is
        // left out because it changes no result, so a fault behind a shared state is reported
        // once, with the first trail that got there.
        const auto key = std::make_tuple(s, gauge, count, passedChain);
        if (auto it = memo_.find(key); it != memo_.end()) {
            return it->second;
        }
        expectGroup(count, trail);
        // The current set counts too, so a choice that stops inside the release set itself is
        // accepted. The value is handed on to the sets that follow.
        const bool chainHere = passedChain || s == bookRules::chainSet(f_);
        Outcome out;
        out.drafts = f_ == bookRules::kMailFollower && s == bookRules::kMailDraftSet;
        const auto& choices = set(s);
        for (std::size_t c = 0; c < choices.size(); ++c) {
            const auto& choice = choices[c].asValueMap();
            const std::string step = trail + " " + std::to_string(s) + ":" + std::to_string(c);
            // The count once this choice has been made; the next set is entered with it.
            const int next = count + 1;
            Outcome rest;
            const bool blocks = choice.count("block") != 0 && choice.at("block").asBool();
            const bool ends = choice.count("end") != 0 && choice.at("end").asBool();
            // Either flag stops the conversation here, and no reply is looked up. A choice with
            // both set counts as a block, since cleared and flamed are left false for it.
            if (blocks || ends) {
                if (!chainHere) {
                    ADD_FAILURE() << "follower " << f_ << " stops before its release set:" << step;
                }
                // No further play() call follows a stop, so the group for the final count has to
                // be checked here.
                expectGroup(next, step);
                rest.sequences = 1;
                // Nothing is left after this choice; the + 1 further down counts the choice
                // itself. A set holding only an ending thus gets a longest and shortest of 1.
                rest.longest = rest.shortest = 0;
                rest.blocked = blocks;
                // The gauge is taken as it was on entering the set, because a stopping choice does
                // not move it. A gauge equal to the threshold already flames.
                rest.cleared = ends && !blocks && gauge < bookRules::kOutcomeThreshold;
                rest.flamed = ends && !blocks && gauge >= bookRules::kOutcomeThreshold;
            } else {
                int moved = gauge;
                // The mere presence of "end" makes a choice neutral, even when its value is false.
                // Such a choice leaves the gauge alone, and its fire_flag is not read.
                if (choice.count("end") == 0) {
                    const int flag = choice.at("fire_flag").asInt();
                    // Flag 0 cools by 5, 1 warms by 2, 2 heats by 5, and another number changes
                    // nothing.
                    moved += flag == 0 ? -5 : (flag == 1 ? 2 : (flag == 2 ? 5 : 0));
                    // Clamped after every step, not just at the end, because the order matters:
                    // from 98, hot then cool gives 100 and then 95, while an unclamped sum would
                    // give 98.
                    moved = std::max(0, std::min(100, moved));
                }
                const auto& answer =
                    replies()
                        .at(static_cast<std::size_t>(choice.at("reply_id").asInt()))
                        .asValueMap();
                // A reply without branch_id opens no further set, so the player would be stuck
                // after a choice that was not an ending. The walk reports it and goes on with the
                // next choice, leaving this one out of the figures.
                if (answer.count("branch_id") == 0) {
                    ADD_FAILURE() << "follower " << f_ << ": dead end after" << step;
                    continue;
                }
                if (next > kMaxReplies) {
                    ADD_FAILURE() << "follower " << f_ << ": no end in sight after" << step;
                    continue;
                }
                rest = play(answer.at("branch_id").asInt(), moved, next, chainHere, step);
            }
            // A remembered state adds its full number each time it is reached: two choices leading
            // to a state with 3 sequences add 6, although the state is walked once.
            out.sequences += rest.sequences;
            out.longest = std::max(out.longest, rest.longest + 1);
            out.shortest = std::min(out.shortest, rest.shortest + 1);
            out.cleared = out.cleared || rest.cleared;
            out.flamed = out.flamed || rest.flamed;
            out.blocked = out.blocked || rest.blocked;
            out.drafts = out.drafts || rest.drafts;
        }
        // Stored only when all choices have been added up, so a lookup can't return a
        // half-finished summary.
        memo_[key] = out;
        return out;
    }

    // Only a reference, so the book has to outlive the player.
    const ValueMap& book_;
    int f_;
    // The key holds no follower id, which is why each follower needs a Player of its own.
    std::map<std::tuple<int, int, int, bool>, Outcome> memo_;
};

class StoryConversationPathsTest : public ::testing::TestWithParam<int> {};

TEST_P(StoryConversationPathsTest, EverySequenceEndsWithinTheGroupTable) {
    const int f = GetParam();
    const ValueMap& book = storytest::shipped().book;
    const Outcome all = Player(book, f).playAll();

    EXPECT_TRUE(all.cleared) << "no sequence clears follower " << f;
    EXPECT_TRUE(all.flamed) << "no sequence flames follower " << f;
    // The mail is held to other demands than the rest: it must reach its drafts, while a block is
    // not required of it.
    if (f == bookRules::kMailFollower) {
        EXPECT_TRUE(all.drafts) << "the mail never offers its drafts";
    } else {
        EXPECT_TRUE(all.blocked) << "no sequence gets the player blocked by follower " << f;
    }
    EXPECT_GE(all.longest, bookRules::minimumLongestPath(f));

    // The second walker has to arrive at the same figures. An incomplete walk ends the test first,
    // as its numbers would not be comparable.
    const bookPaths::Walk walk = bookPaths::walk(book, f);
    ASSERT_TRUE(walk.complete);
    EXPECT_EQ(walk.longest, all.longest);
    EXPECT_EQ(walk.shortest, all.shortest);
    EXPECT_EQ(walk.sequences, all.sequences);
    EXPECT_EQ(walk.canClear, all.cleared);
    EXPECT_EQ(walk.canFlame, all.flamed);
    EXPECT_EQ(walk.canBlock, all.blocked);
}

// Range leaves out its upper bound, so this runs followers 1 to 7.
INSTANTIATE_TEST_SUITE_P(Followers, StoryConversationPathsTest, ::testing::Range(1, 8),
                         [](const auto& p) { return "Follower" + std::to_string(p.param); });

// ---- the walker on small conversations: one choice per set, then an ending -----------

// A one-follower book whose conversation offers the given choices one after the other,
// then an ending. A choice is "cool", "warm", "hot", "neutral" or a fire_flag number.
ValueMap linearBook(double gauge, const std::vector<std::string>& choices) {
    engine::ValueVector sets, replies;
    engine::ValueMap opening{{"tmeet", Value("やあ")}, {"branch_id", Value(0)}};
    replies.emplace_back(opening);
    // Choice i sits alone in set i and gets reply i + 1, which opens set i + 1. Two choices thus
    // give sets 0 and 1, the ending in set 2, and replies 0 to 2 with the opening as reply 0.
    for (std::size_t i = 0; i < choices.size(); ++i) {
        engine::ValueMap c{{"choice", Value("c")},
                           {"tmeet", Value("c")},
                           {"reply_id", Value(static_cast<int>(i + 1))}};
        const std::string& kind = choices[i];
        // A neutral choice is marked by an "end" that is false, and it carries no fire_flag.
        if (kind == "neutral") {
            c["end"] = Value(false);
        } else {
            c["fire_flag"] = Value(kind == "cool"   ? 0
                                   : kind == "warm" ? 1
                                   : kind == "hot"  ? 2
                                                    : std::stoi(kind));
        }
        sets.emplace_back(engine::ValueVector{Value(c)});
        replies.emplace_back(
            engine::ValueMap{{"tmeet", Value("r")}, {"branch_id", Value(static_cast<int>(i + 1))}});
    }
    sets.emplace_back(engine::ValueVector{Value(engine::ValueMap{{"choice", Value("end")},
                                                                 {"tmeet", Value("end")},
                                                                 {"reply_id", Value(0)},
                                                                 {"end", Value(true)}})});
    return ValueMap{{"gauge", Value(engine::ValueVector{Value(gauge)})},
                    {"branch", Value(engine::ValueVector{Value(sets)})},
                    {"branch_tmeet", Value(engine::ValueVector{Value(replies)})}};
}

struct GaugeCase {
    const char* name;
    double start;
    std::vector<std::string> choices;
    int endGauge;
    bool flamed;
};

// Test names and failure messages show the case by its name.
void PrintTo(const GaugeCase& c, std::ostream* os) {
    *os << c.name;
}

// The expected gauge can be followed by hand: 62 with hot, cool, cool goes 67, 62, 57. The last
// three starts have no int value, so the walker must deal with them before converting; -1e35
// becomes 0 and one warm choice makes it 2.
const GaugeCase kGaugeCases[] = {
    {"FiftyEightWarmedReachesTheThreshold", 58, {"warm"}, 60, true},
    {"FiftyNineEndsCleared", 59, {}, 59, false},
    {"ClampsAtOneHundred", 98, {"hot", "hot"}, 100, true},
    {"ClampsAtZero", 3, {"cool"}, 0, false},
    {"NeutralLeavesTheGauge", 59, {"neutral", "neutral"}, 59, false},
    {"UnknownFireFlagLeavesTheGauge", 59, {"7"}, 59, false},
    {"CoolsBackBelowTheThreshold", 62, {"hot", "cool", "cool"}, 57, false},
    {"HugeStartClampsAtOneHundred", 1e35, {}, 100, true},
    {"HugeNegativeStartClampsAtZero", -1e35, {"warm"}, 2, false},
    {"NotANumberStartsAtZero", std::nan(""), {"hot"}, 5, false},
};

class StoryGaugeWalkTest : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(StoryGaugeWalkTest, EndingDecidedByTheClampedGauge) {
    const auto& p = GetParam();
    const bookPaths::Walk w = bookPaths::walk(linearBook(p.start, p.choices), 1);
    ASSERT_TRUE(w.complete);
    // There is only one way through a linear book, so the lowest and the highest gauge at the end
    // must be the same number.
    EXPECT_EQ(w.lowestEndGauge, p.endGauge);
    EXPECT_EQ(w.highestEndGauge, p.endGauge);
    EXPECT_EQ(w.canFlame, p.flamed);
    EXPECT_EQ(w.canClear, !p.flamed);
    // The ending is a choice of its own, hence the + 1.
    EXPECT_EQ(w.longest, static_cast<int>(p.choices.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(Table, StoryGaugeWalkTest, ::testing::ValuesIn(kGaugeCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(StoryConversationWalk, LoopsAndDeadEndsAreFaults) {
    ValueMap loop = linearBook(30, {"cool", "cool"});
    // Reply 2 answers the only choice of set 1. Sending it to set 0 closes a loop, and the fault
    // is expected at the choice that closes it, branch[0][1][0].
    storytest::at(loop, "branch_tmeet[0][2].branch_id") = Value(0);  // back to the start
    bookPaths::Walk w = bookPaths::walk(loop, 1);
    EXPECT_FALSE(w.complete);
    ASSERT_EQ(w.faults.size(), 1u);
    EXPECT_EQ(w.faults[0].path, "branch[0][1][0]");

    ValueMap dead = linearBook(30, {"cool", "cool"});
    // Reply 1 no longer leads anywhere. Here the fault is expected at the reply, not at the choice
    // that gets it.
    storytest::erase(dead, "branch_tmeet[0][1].branch_id");
    w = bookPaths::walk(dead, 1);
    EXPECT_FALSE(w.complete);
    ASSERT_EQ(w.faults.size(), 1u);
    EXPECT_EQ(w.faults[0].path, "branch_tmeet[0][1]");
}

TEST(StoryConversationWalk, ReleaseSetMustLieOnEveryWay) {
    // Set 1 offers a way around set 2.
    ValueMap book = linearBook(30, {"cool", "cool", "cool"});
    auto& second = storytest::at(book, "branch[0][1]").asValueVector();
    // Reply 3 opens set 3, the ending, so this choice jumps over set 2.
    second.push_back(Value(engine::ValueMap{{"choice", Value("skip")},
                                            {"tmeet", Value("skip")},
                                            {"reply_id", Value(3)},
                                            {"fire_flag", Value(0)}}));
    // A second, equal way around: the escape described below must use the first of the two, choice
    // 1.
    second.push_back(second.back());
    std::vector<bookPaths::Step> escape;
    EXPECT_FALSE(bookPaths::onEveryPath(book, 1, 2, &escape));
    EXPECT_EQ(bookPaths::describe(escape), "set 0 choice 0 -> set 1 choice 1 -> set 3 choice 0");
    // Set 1 is entered from the single choice of set 0, so nothing gets past it.
    EXPECT_TRUE(bookPaths::onEveryPath(book, 1, 1));
}

// The group table at the counts the game's rules single out.
TEST(StoryTmeetGroupTable, EdgesOfTheTable) {
    struct Case {
        int follower, count, group;
    };
    // Neighbouring counts pin down where a group changes: follower 1 is still in group 0 after 5
    // replies and in group 1 after 6.
    const Case cases[] = {{1, 5, 0},   {1, 6, 1},  {1, 11, -99}, {1, 13, 2},   {1, 18, -99},
                          {2, 10, 0},  {2, 19, 1}, {2, 20, -99}, {3, 15, -99}, {3, 17, 2},
                          {4, 6, -99}, {4, 7, 1},  {4, 18, 2},   {5, 13, -99}, {5, 15, 2},
                          {6, 0, -99}, {7, 8, 1},  {7, 9, -99}};
    for (const Case& c : cases) {
        EXPECT_EQ(bookRules::tmeetGroup(c.follower, c.count), c.group)
            << "follower " << c.follower << ", " << c.count << " replies";
    }
}

}  // namespace
