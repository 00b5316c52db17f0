#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The user's home directory: $HOME, else the password database's entry, else ".".
std::filesystem::path homeDirectory();

// An XDG base directory: $variable when it holds an absolute path (the rules ignore a
// relative one), else the home directory joined with fallbackUnderHome
// (xdgBaseDirectory("XDG_CONFIG_HOME", ".config")). Creates nothing.
std::filesystem::path xdgBaseDirectory(const char* variable, const char* fallbackUnderHome);

// Creates directory (and missing parents); a directory created here is made private to
// the user (0700). Returns false, with error set, when it cannot be created.
bool createPrivateDirectory(const std::filesystem::path& directory, std::string& error);

}  // namespace engine
