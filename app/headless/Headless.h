#pragma once

struct CommandLine;

// Runs the game headless as the options say (docs/headless.md): launches it on the
// virtual clock, writes the ready line, then answers the commands of the script or of
// standard input. Returns the process's exit code.
int runHeadless(const CommandLine& options);
