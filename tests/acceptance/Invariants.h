#pragma once

// What must hold after every step of a game, whatever the player did: the save store
// keeps its lists whole and every record names something the book holds, the outcome
// flags agree with each other, the gauges stay in range, the screen on show is a known
// one and was built, and the game logged no error.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Director;
class KeyValueStore;
}  // namespace engine

namespace acceptance {

class StoryBook;

class Invariants {
  public:
    explicit Invariants(const StoryBook& book) : book_(book) {}

    // The faults of the save store now; each single test counts as one check.
    std::vector<std::string> checkSave(const engine::KeyValueStore& store);
    // The faults of the screen on show: the current screen id is a known one and, unless
    // a transition runs or the game is in the background, the running scene holds that
    // screen's layer.
    std::vector<std::string> checkScreen(engine::Director& director, bool inBackground);

    // The faults of the answers' timing: a follower who waits for an answer (the
    // player's reply is the last line) gets it within a few seconds of the game running,
    // whatever screen is on show. frames counts the frames run so far; frameSeconds is
    // the length of one.
    std::vector<std::string> checkAnswers(const engine::KeyValueStore& store, std::uint64_t frames,
                                          double frameSeconds);

    std::uint64_t checks() const { return checks_; }

  private:
    // Counts one check; adds message to faults when ok is false.
    void expect(bool ok, std::vector<std::string>& faults, const std::string& message);

    const StoryBook& book_;
    std::uint64_t checks_ = 0;
    // Per follower: the reply line count while waiting, and the frame the wait began.
    struct Wait {
        int lines = -1;
        std::uint64_t since = 0;
    };
    Wait waits_[8];
};

}  // namespace acceptance
