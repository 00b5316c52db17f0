// The marks of the shipped story's replies decide its endings the way their words do: a
// player who only ever sends the cooling reply clears every follower, and one who only
// ever sends the warming or the provoking ones (+2 and +5 both fan the fire) flames every
// follower (for follower 7, the player's own first account, a flaming is a quiet
// refusal instead of the true ending). Every run of such picks is walked, not one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "game/BookPaths.h"
#include "game/BookRules.h"
#include "tests/story/StoryTestSupport.h"

namespace {

using engine::Value;

enum class Player { Kind, Provoking };

struct Result {
    std::set<std::string> outcomes;  // "cleared", "flamed", "blocked", and faults
};

class Runs {
  public:
    Runs(const engine::ValueMap& book, int follower, Player player)
        : book_(book), f_(static_cast<std::size_t>(follower - 1)), player_(player) {}

    std::set<std::string> all() {
        const auto& opening = replies().at(0).asValueMap();
        const double gauge = book_.at("gauge").asValueVector()[f_].asDouble();
        walk(opening.at("branch_id").asInt(), static_cast<int>(gauge), "");
        return outcomes_;
    }

  private:
    const engine::ValueVector& replies() const {
        return book_.at("branch_tmeet").asValueVector()[f_].asValueVector();
    }
    const engine::ValueVector& set(int s) const {
        return book_.at("branch")
            .asValueVector()[f_]
            .asValueVector()
            .at(static_cast<std::size_t>(s))
            .asValueVector();
    }

    // The picks this player makes from a set: the kind one takes the cooling replies (an
    // ending or a neutral reply where none cools); the provoking one the warming and the
    // provoking replies (an ending where none). Neither takes a block.
    std::vector<const engine::ValueMap*> picks(int s) const {
        std::vector<const engine::ValueMap*> heat, other;
        for (const Value& v : set(s)) {
            const auto& choice = v.asValueMap();
            if (choice.count("block") != 0) {
                continue;
            }
            const bool gaugeMove = choice.count("end") == 0;
            const int flag = gaugeMove ? choice.at("fire_flag").asInt() : -1;
            const bool wanted = player_ == Player::Kind ? flag == 0 : flag == 1 || flag == 2;
            (wanted ? heat : other).push_back(&choice);
        }
        if (!heat.empty()) {
            return heat;
        }
        std::vector<const engine::ValueMap*> fallback, gentlest;
        for (const auto* choice : other) {
            if (choice->count("end") != 0) {
                fallback.push_back(choice);
            } else if (player_ == Player::Kind && choice->at("fire_flag").asInt() == 1) {
                gentlest.push_back(choice);
            }
        }
        // The mail's drafts are all cruel: there the kind player types the mildest.
        return fallback.empty() ? gentlest : fallback;
    }

    void walk(int s, int gauge, const std::string& trail) {
        if (!seen_.insert({s, gauge}).second) {
            return;
        }
        const auto choices = picks(s);
        if (choices.empty()) {
            outcomes_.insert("no pick for this player at set " + std::to_string(s) + trail);
        }
        for (const auto* choice : choices) {
            const std::string here = trail + " " + std::to_string(s);
            if (choice->count("end") != 0) {
                if (choice->at("end").asBool()) {
                    outcomes_.insert(gauge >= bookRules::kOutcomeThreshold ? "flamed" : "cleared");
                    if ((gauge >= bookRules::kOutcomeThreshold) != (player_ == Player::Provoking)) {
                        badTrail_ = here + " (gauge " + std::to_string(gauge) + ")";
                    }
                    continue;
                }
            }
            const int flag = choice->count("fire_flag") != 0 ? choice->at("fire_flag").asInt() : -1;
            const int next = replies()
                                 .at(static_cast<std::size_t>(choice->at("reply_id").asInt()))
                                 .asValueMap()
                                 .at("branch_id")
                                 .asInt();
            walk(next, bookRules::clampGauge(gauge + bookRules::gaugeDelta(flag)), here);
        }
    }

  public:
    std::string badTrail_;

  private:
    const engine::ValueMap& book_;
    std::size_t f_;
    Player player_;
    std::set<std::pair<int, int>> seen_;
    std::set<std::string> outcomes_;
};

TEST(StoryMarks, OnlyKindRepliesClearEveryFollower) {
    for (int f = 1; f <= bookRules::kFollowers; ++f) {
        Runs runs(storytest::shipped().book, f, Player::Kind);
        EXPECT_EQ(runs.all(), std::set<std::string>{"cleared"})
            << "follower " << f << ", sets" << runs.badTrail_;
    }
}

TEST(StoryMarks, OnlyWarmingAndProvokingRepliesFlameEveryFollower) {
    for (int f = 1; f <= bookRules::kFollowers; ++f) {
        Runs runs(storytest::shipped().book, f, Player::Provoking);
        EXPECT_EQ(runs.all(), std::set<std::string>{"flamed"})
            << "follower " << f << ", sets" << runs.badTrail_;
    }
}

}  // namespace
