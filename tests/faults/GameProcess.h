#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace faults {

using nlohmann::json;
using Deadline = std::chrono::steady_clock::time_point;

// The built lumora --headless as a live process: commands go to its standard input as
// the test writes them, replies are read as they come, and the test may kill it at any
// moment. A reply (one JSON line per command, in order) means its command has run to
// the end, flushes included.
class GameProcess {
  public:
    struct Options {
        std::filesystem::path dir;  // settings and data homes, standard error
        std::vector<std::string> args;
        std::vector<std::string> env;  // extra NAME=VALUE entries
    };

    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // Starts the program; false with error when it cannot be started.
    bool start(const Options& options, std::string& error);
    bool running() const { return pid_ > 0; }

    // Queues command for the game; returns the number of its reply (from 0).
    std::size_t send(const std::string& command);
    // Moves input and output until `replies` replies have arrived, the game ended or
    // the deadline passed; true when they have arrived.
    bool pumpUntil(std::size_t replies, Deadline deadline);
    // Waits at most seconds for the ready line; true when it came.
    bool waitReady(double seconds);
    // Sends command and waits for its reply; a reply with ok false when none came.
    json call(const std::string& command, double seconds = 30);

    // SIGKILL, then reads what the game had written before it died, and reaps it.
    void kill();
    // Sends quit and waits for the end; returns the exit status (-1: not a normal end).
    int quit(double seconds = 30);

    const json& ready() const { return ready_; }
    const std::vector<json>& replies() const { return replies_; }
    std::size_t sent() const { return sent_; }
    // Standard error so far.
    std::string errors() const;
    // What the game's threads are doing now, from /proc (for a game that stopped
    // answering), with gdb's backtraces when LUMORA_FAULTS_GDB is set.
    std::string describe() const;

  private:
    void readAvailable();
    void writePending();
    void closePipes();
    void reap();

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool outClosed_ = false;
    std::string input_;
    std::string partial_;
    bool haveReady_ = false;
    json ready_;
    std::vector<json> replies_;
    std::size_t sent_ = 0;
    std::filesystem::path errFile_;
};

// Sends command and fails the running test, naming the command and the reply, unless
// the reply is ok; returns the reply.
json mustCall(GameProcess& game, const std::string& command);
// Taps the close button of each dialog on show, five at most; how many it closed.
int closeDialogs(GameProcess& game);
// Switches straight to follower's conversation and closes the dialogs it opens with.
void enterConversation(GameProcess& game, int follower);

// A fresh directory under the system's temporary one, named after the running test.
std::filesystem::path testDirectory();

// Every file in dir whose name contains part.
std::vector<std::filesystem::path> filesContaining(const std::filesystem::path& dir,
                                                   const std::string& part);

}  // namespace faults
