#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"

// How long the story takes to play: per follower and per route, the exchanges, the
// characters the player is shown and the minutes they take at a reading speed plus the
// game's own waits and animations. A route is a way of playing a conversation (always
// the kindest reply, always the provoking one ...); the shape figures say how much a
// replay can differ (forks whose branches stay apart, sets whose pick changes the
// timeline).
namespace story::length {

struct Options {
    double charsPerMinute = 500;  // silent reading of plain Japanese by adults
};

// One way through a conversation, from the opening message to an ending or a block.
struct Route {
    std::string name;     // kind, warm, provoking, shortest, longest
    std::string outcome;  // cleared, flamed, blocked, stuck (a book fault)
    int exchanges = 0;    // replies the player sent, the ending pick included
    int endGauge = 0;
    long conversationChars = 0;  // messages, every button offered, the sent texts
    long timelineChars = 0;      // special tmeets the route posts, the ending's posts and texts
    long threadChars = 0;        // the threads under those posts (read when opened)
    double waitSeconds = 0;      // answers' waits, the effect flight and the gauge, scenes
    double seconds(const Options& options) const;
    double minutes(const Options& options) const { return seconds(options) / 60.0; }
};

struct Follower {
    int follower = 0;
    int sets = 0;               // choice sets the conversation can offer
    int realForks = 0;          // sets whose branches stay apart for at least three sets
    int postDependentSets = 0;  // sets where the pick changes what the timeline posts
    std::vector<Route> routes;  // kind, warm, provoking, then shortest and longest in time
};

struct Report {
    Options options;
    std::vector<Follower> followers;
    // Whole-game figures: followers 1-5 flamed on their provoking routes, the mail and
    // follower 7 cleared on their kind ones, with the opening, credits and true ending;
    // and the kind player's game, followers 1-5 cleared.
    double firstTrueEndingMinutes = 0;
    bool firstTrueEndingReached = false;  // the provoking routes flame 1-5, the kind ones clear 6-7
    double kindGameMinutes = 0;
    // A player who clears 1-5 first, then retries each of them until it flames, then
    // clears the mail and follower 7: the kind game plus the provoking routes, 6 and 7.
    double kindFirstTrueEndingMinutes = 0;
};

Report measure(const engine::ValueMap& book, const Options& options);

// Characters the player is shown for a text: [NAME] and [ID] count as the defaults,
// line breaks do not count.
long displayedChars(const std::string& text);

std::string toText(const Report& report);
std::string toJson(const Report& report);

}  // namespace story::length
