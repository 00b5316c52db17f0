#pragma once

#include <functional>
#include <optional>
#include <string>

// A file of the game's own (a layout, a picture of a screen) that fails while the game
// runs: the launch check (game/DataCheck.h) found it sound, so it was removed or broken
// since. The game cannot go on without it, so the program stops with a message naming
// the file instead of showing an empty or half-built screen.
//
// game/ cannot reach the program's window or exit code; the program installs the
// handler that tells the player and ends the run. Without one (the tests that build
// screens on their own), a fault is only logged and the game goes on as it can.
namespace dataFault {

struct Fault {
    std::string file;    // as the game names it: "res/DialogHelp.csb"
    std::string reason;  // what is wrong, naming the file
};

using Handler = std::function<void(const Fault&)>;

// Installs handler (an empty one removes it). While one is installed, every layout file
// the loader cannot use is a fault too.
void setHandler(Handler handler);

// Reports a fault. The first one of a run goes to the handler; later ones, which mostly
// follow from the first, are left to the log line of the place that found them.
void report(const std::string& file, const std::string& reason);

// The first fault reported since the handler was installed, if any.
std::optional<Fault> first();

}  // namespace dataFault
