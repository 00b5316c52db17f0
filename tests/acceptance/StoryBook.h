#pragma once

// The shipped scenario book as the players of the acceptance tests see it: the ways
// through a conversation to a chosen outcome, the texts they look for on screen, and
// whether a stored record names something the book holds.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "game/BookPaths.h"

namespace acceptance {

enum class Goal { Clear, Flame, Block };

const char* goalName(Goal goal);

// A way from a follower's opening message to an outcome: the picks in order (the
// choice is the button, btnChoice0<choice>), the gauge when the last pick is made,
// and, for an ending choice, the special group it posts.
struct Plan {
    int follower = 0;
    Goal goal = Goal::Clear;
    std::vector<bookPaths::Step> picks;
    int endGauge = 0;
    int endGroup = -1;  // special_id of the ending choice; -1: none
    int endCount = 0;   // its special_count
};

class StoryBook {
  public:
    // The book the build compiled into res/settings.plist; a failed read is fatal to the
    // program (every player needs it).
    static const StoryBook& shipped();

    explicit StoryBook(engine::ValueMap book);

    const engine::ValueMap& map() const { return book_; }
    const engine::Value* at(const char* list) const;

    // The shortest way to goal (the first in choice order among equals) that sends a
    // reply from the follower's release-chain set, when it has one; nullopt when the
    // conversation has no such way.
    std::optional<Plan> plan(int follower, Goal goal) const;

    // The special group the answer to pick posts (special_id and special_count of the
    // follower's message that answers it); group -1 when it posts none.
    struct Posts {
        int group = -1;
        int count = 0;
    };
    Posts answerPosts(int follower, bookPaths::Step pick) const;
    // The text on the button of choice `choice` of set `set`.
    std::string choiceText(int follower, bookPaths::Step pick) const;

    int startGauge(int follower) const;
    // The mob reactions a flaming posts (end_tmeet_mob of the follower).
    int endMobCount(int follower) const;
    // The first line of the follower's first tmeet, to find it on the timeline.
    std::string firstTmeetLine(int follower) const;
    // The first lines of the special posts that open a page of their own (those with a
    // detail_id), in the book's order.
    std::vector<std::string> detailPostLines() const;

    // "" when record, read from the timeline, names a post of the book: its chara,
    // class, branch and index lead to an entry of the list its class names. Otherwise
    // what is wrong.
    std::string checkTimelineEntry(const std::string& record) const;
    // The same for follower's reply line: the follower's message (class 2, branch 0) or
    // a choice of the player (class 3).
    std::string checkReplyLine(int follower, const std::string& record) const;
    // "" when the follower's reply lines read as a conversation of the book: every reply
    // of the player is a choice of the set offered after the message before it, and
    // every message after a reply is that choice's answer. The opening message may
    // stand more than once at the start (each opening during the tutorial writes it).
    std::string checkConversation(int follower, const std::vector<std::string>& lines) const;

  private:
    engine::ValueMap book_;
};

}  // namespace acceptance
