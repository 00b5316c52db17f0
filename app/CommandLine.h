#pragma once

#include <string>
#include <vector>

// Options of the lumora program.
struct CommandLine {
    bool headless = false;
    bool help = false;
    std::string saveDir;  // directory of the save store; "" for the default location
    std::string dataDir;  // resource root holding res/; "" for the default
    std::string error;    // set when the arguments could not be understood

    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
};
