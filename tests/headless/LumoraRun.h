#pragma once

#include <sys/types.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace headless::test {

// One run of the built lumora program with a command script.
struct LumoraRun {
    int exitCode = -1;
    nlohmann::json ready;                 // the first line
    std::vector<nlohmann::json> replies;  // one per command, then the quit at end of input
    std::string errors;                   // standard error

    // The reply to command number i (from 0).
    const nlohmann::json& operator[](std::size_t i) const;
};

// Runs lumora with args and the script (one command per line) in dir, which holds the
// script, the output and the settings and data homes the run sees, so that nothing of
// the user's is read. Every line of standard output must be JSON.
LumoraRun runLumora(const std::filesystem::path& dir, const std::vector<std::string>& args,
                    const std::string& script);

// An interactive run of the built lumora program: each command is written to its
// standard input and its reply read before the next one goes, so that a player can
// decide from what the game shows. The run sees the same environment as runLumora's.
class LumoraSession {
  public:
    // Starts lumora --headless with args (a --save-dir among them) in dir and reads the
    // ready line.
    LumoraSession(const std::filesystem::path& dir, const std::vector<std::string>& args);
    // Ends the run as finish() does.
    ~LumoraSession();
    LumoraSession(const LumoraSession&) = delete;
    LumoraSession& operator=(const LumoraSession&) = delete;

    const nlohmann::json& ready() const { return ready_; }
    // The reply to command; once the program has gone (or never started),
    // {"ok":false,"error":"lumora is not running ..."}.
    nlohmann::json operator()(const std::string& command);
    // The next line the program writes without being asked (one that follows a reply),
    // as operator() returns it.
    nlohmann::json next();
    bool running() const { return out_ != nullptr; }
    // Closes the program's input (it quits as at the end of a script), reads what is
    // left and waits for it; returns its exit code (128 + the signal when one ended it).
    int finish();
    // Standard error so far.
    std::string errors() const;
    // The newest commands and replies, one per line, for failure messages.
    std::string transcript() const;
    std::size_t commandCount() const { return commands_; }

  private:
    std::string readLine();
    nlohmann::json readReply();
    // Keeps the exchange for transcript(); a missing reply becomes the "not running" one.
    nlohmann::json record(const std::string& asked, nlohmann::json reply);

    std::filesystem::path errFile_;
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    int exitCode_ = -1;
    nlohmann::json ready_;
    std::deque<std::string> recent_;
    std::size_t commands_ = 0;
};

}  // namespace headless::test
