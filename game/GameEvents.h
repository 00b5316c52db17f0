#pragma once

#include <functional>
#include <string>

// What the game announces once a change is stored, over the engine's notification
// centre: a follower's answer, a post on the timeline, a follower's release. The screens
// that show such a change observe it and refresh themselves, so the code that makes the
// change need not know which screen is up. Observers are keyed by owner;
// engine::NotificationCenter::removeAllObservers(owner) removes them (a screen layer does
// so when it goes).
namespace gameEvents {

inline constexpr const char* kAnswer = "follower_answer";
inline constexpr const char* kPost = "timeline_post";
inline constexpr const char* kRelease = "follower_release";

// A follower's answer, stored as its reply line.
struct Answer {
    int follower = 0;
    std::string line;            // the packed record of the answer
    int replyId = -1;            // branch_tmeet[follower - 1][replyId]
    bool blocks = false;         // the answered choice blocked the player: game over follows
    bool offersChoices = false;  // the answer leads to its next choice set
};

// An automatic post added to the timeline.
struct Post {
    int charaId = 0;
    bool byFollower = false;  // a follower's own tmeet (not a mob's or a promotion)
};

// A follower released: it joins the conversations.
struct Release {
    int follower = 0;
};

void announce(const Answer& answer);
void announce(const Post& post);
void announce(const Release& release);

void onAnswer(const void* owner, std::function<void(const Answer&)> handler);
void onPost(const void* owner, std::function<void(const Post&)> handler);
void onRelease(const void* owner, std::function<void(const Release&)> handler);

}  // namespace gameEvents
