#pragma once

// A seeded random player: short games on the shipped book, each step something the
// screen on show offers (a tap on a widget a finger would reach, a tap anywhere, the
// wheel or a swipe over the list, text for a focused edit box, a footer tab), time
// passing, or a trip to the background. After every step the rules' invariants are
// checked. The same seed and start give the same game, step for step.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/acceptance/InProcessGame.h"

namespace acceptance {

// A save a game starts from, and its name for messages.
struct StartState {
    std::string name;
    Save save;
};

// Saves along the story's main way (playMainStory), played in this process: a first
// start, then one at each milestone of the way, each as the store holds it once the
// game has quit. Built once per process; throws PlayError when the story cannot be
// played.
const std::vector<StartState>& startStates();

struct RandomStats {
    std::uint64_t games = 0, steps = 0, checks = 0;
    std::uint64_t taps = 0, refusedTaps = 0, footerTaps = 0, tapsAnywhere = 0, wheels = 0,
                  swipes = 0, texts = 0, waits = 0, backgrounds = 0;
    double simulatedSeconds = 0;
    std::map<int, std::uint64_t> stepsByScreen;  // screen id on show after the step

    std::string summary() const;
};

struct RandomGameSettings {
    std::uint64_t seed = 1;
    int steps = 150;
    bool trace = false;  // every step on standard output as it is played
};

struct RandomGameResult {
    // "" or the first fault, naming the seed, the start, the step and the steps before
    // it, with the command that replays the game.
    std::string failure;
    // A digest of everything the game did and saw (each step and its reply), to show
    // that a seed plays the same game again.
    std::uint64_t digest = 0;
};

// Plays one game from start.
RandomGameResult playRandomGame(const RandomGameSettings& settings, const StartState& start,
                                RandomStats& stats);

}  // namespace acceptance
