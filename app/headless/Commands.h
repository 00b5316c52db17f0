#pragma once

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <span>
#include <string_view>

namespace headless {

class Args;
class Session;

// One command of the headless protocol (docs/headless.md lists them all).
struct Command {
    const char* name;
    const char* usage;  // the arguments, as the help shows them
    nlohmann::ordered_json (*run)(Session& session, Args& args);
};

// Every command, in the order the help lists them.
std::span<const Command> commands();

// Runs one command line and returns its reply: {"ok":true,...}, or {"ok":false,
// "error":...} for an unknown command, a bad argument or a command that failed. A
// reply with "quit" ends the run.
nlohmann::ordered_json runCommand(Session& session, std::string_view line);

// Reads commands one per line (blank lines and lines starting with '#' skipped) until
// quit or the end of input, which quits the same way, and writes one JSON reply per
// line. Returns the exit code: 0 when every command succeeded, 1 otherwise. A file of
// the game that fails while a command runs (game/DataFault.h) ends the run after that
// command's reply, with dataFaultReply() and the quit sequence: kDataFaultExitCode.
int runCommands(std::istream& in, std::ostream& out, Session& session);

// {"ok":false,"error":REASON,"data_fault":FILE} for the first fault of the run.
nlohmann::ordered_json dataFaultReply();

// Writes one reply line (invalid UTF-8 replaced, so the line is always valid JSON).
void writeReply(std::ostream& out, const nlohmann::ordered_json& reply);

}  // namespace headless
