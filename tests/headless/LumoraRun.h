#pragma once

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

}  // namespace headless::test
