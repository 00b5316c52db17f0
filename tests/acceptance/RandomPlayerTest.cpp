// Seeded random games on the shipped book, each step checked against the rules'
// invariants (tests/acceptance/Invariants.h). Game n of a run plays seed
// LUMORA_RANDOM_SEED + n from start state (seed mod 6) of startStates(); the environment
// sets the size of the run:
//
//   LUMORA_RANDOM_GAMES  games (default 24; 8 in an AddressSanitizer build, which runs
//                        several times slower, and 6 in a ThreadSanitizer build, which
//                        looks for races rather than rules and runs some ten times
//                        slower)
//   LUMORA_RANDOM_STEPS  steps per game (default 150)
//   LUMORA_RANDOM_SEED   seed of the first game (default 1)
//   LUMORA_RANDOM_TRACE  1: every step on standard output as it is played
//
// A failure names its seed and the command that plays that game alone again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "tests/acceptance/RandomPlayer.h"
#include "tests/acceptance/StoryPlayer.h"

namespace acceptance {
namespace {

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return end != nullptr && *end == '\0' ? value : fallback;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr std::uint64_t kDefaultGames = 8;
#elif defined(__SANITIZE_THREAD__)
constexpr std::uint64_t kDefaultGames = 6;  // one from each start state
#else
constexpr std::uint64_t kDefaultGames = 24;
#endif

// More faults than this end the run; the first ones say enough.
constexpr int kMostFailures = 3;

const std::vector<StartState>* states() {
    try {
        return &startStates();
    } catch (const PlayError& e) {
        ADD_FAILURE() << "the start states could not be played: " << e.what();
        return nullptr;
    }
}

TEST(RandomPlayer, SeededGamesKeepTheRulesInvariants) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<StartState>* starts = states();
    ASSERT_NE(starts, nullptr);
    const std::chrono::duration<double> prepared = std::chrono::steady_clock::now() - started;

    const std::uint64_t games = fromEnvironment("LUMORA_RANDOM_GAMES", kDefaultGames);
    RandomGameSettings settings;
    settings.steps = static_cast<int>(fromEnvironment("LUMORA_RANDOM_STEPS", 150));
    const std::uint64_t first = fromEnvironment("LUMORA_RANDOM_SEED", 1);
    settings.trace = fromEnvironment("LUMORA_RANDOM_TRACE", 0) != 0;
    RandomStats stats;
    int failures = 0;
    for (std::uint64_t n = 0; n < games && failures < kMostFailures; ++n) {
        settings.seed = first + n;
        const StartState& start = (*starts)[settings.seed % starts->size()];
        const RandomGameResult result = playRandomGame(settings, start, stats);
        if (!result.failure.empty()) {
            ++failures;
            ADD_FAILURE() << result.failure;
        }
    }
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - started;
    std::cout << "random player: " << stats.summary() << "\nstart states " << prepared.count()
              << " s, all " << real.count() << " s real\n";
    RecordProperty("games", static_cast<int>(stats.games));
    RecordProperty("steps", static_cast<int>(stats.steps));
    RecordProperty("checks", static_cast<int>(stats.checks));
}

// What a replay relies on: a seed plays the same game again in the same process, after
// other games have run.
TEST(RandomPlayer, ASeedPlaysTheSameGameAgain) {
    const std::vector<StartState>* starts = states();
    ASSERT_NE(starts, nullptr);
    RandomGameSettings settings;
    settings.steps = 60;
    RandomStats stats;
    for (std::uint64_t seed : {4u}) {
        settings.seed = seed;
        const StartState& start = (*starts)[seed % starts->size()];
        const RandomGameResult once = playRandomGame(settings, start, stats);
        settings.seed = seed + 1;
        playRandomGame(settings, (*starts)[(seed + 1) % starts->size()], stats);
        settings.seed = seed;
        const RandomGameResult again = playRandomGame(settings, start, stats);
        EXPECT_EQ(once.failure, again.failure);
        EXPECT_EQ(once.digest, again.digest) << "seed " << seed;
    }
}

}  // namespace
}  // namespace acceptance
