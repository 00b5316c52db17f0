#pragma once

// The game run headless inside the test program: the same session, screens and
// commands as lumora --headless, without a process and a pipe between the player and
// the game, so that many short games fit in a test's time. One game at a time.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/StoreTypes.h"

namespace engine {
class Director;
class KeyValueStore;
}  // namespace engine

namespace headless {
class Session;
}

namespace acceptance {

// The whole save store, key by key.
using Save = std::vector<std::pair<std::string, engine::StoreValue>>;

class InProcessGame {
  public:
    // The default start of the virtual clock, as lumora --headless has it.
    static constexpr std::int64_t kStartClock = 1780282800;

    // Sets the process up as the program's main does, once: the game's files from the
    // build tree, the save store in a temporary folder, the screens registered.
    static void prepareProcess();
    // The process's save store.
    static engine::KeyValueStore& store();
    // What the save store holds now.
    static Save snapshot();

    // Launches a game on save (nothing: a first start), as the program launches it:
    // GameManager as at process start, the game's random source seeded with seed, the
    // virtual clock at clock.
    InProcessGame(const Save& save, std::uint64_t seed, std::int64_t clock = kStartClock);
    // Ends the game's scenes and restores the process's defaults.
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    bool launched() const { return launched_; }
    // Runs one command of the headless protocol and returns its reply.
    nlohmann::json operator()(const std::string& command);
    headless::Session& session() { return *session_; }
    engine::Director& director();

  private:
    std::unique_ptr<headless::Session> session_;
    bool launched_ = false;
};

}  // namespace acceptance
