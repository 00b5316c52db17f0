#pragma once

#include <string>

// What the program does when the game's own files let it down: the launch check finds
// one missing or broken (game/DataCheck.h), or one fails in play (game/DataFault.h).
// Either way the game stops with a message that names the file: on stderr, and in a
// window also in a message box.

// Exit code of a run stopped by a file that failed in play.
constexpr int kDataFaultExitCode = 3;

// Says message, naming the file at fault, on stderr and in a window in a message box.
void tellUnusableData(bool windowed, const std::string& message);
// Only the message box of tellUnusableData, for a fault already said on stderr.
void showUnusableData(const std::string& message);

// Installs the in-play handler: the fault is said as above; in a window the loop is
// then asked to end (through the background sequence, as a quit), headless the command
// loop ends the run (app/headless/Commands.h).
void installDataFaultHandler(bool windowed);
