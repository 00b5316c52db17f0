#pragma once

#include <string>

namespace platform {

// The installation id: 32 lowercase hexadecimal characters drawn at random once and
// kept in a file, so every run of one installation reports the same id. A missing,
// unreadable or malformed file gets a new id (logged); when the new id cannot be
// written either, it still serves this run.
class InstallationId {
  public:
    static constexpr const char* kFileName = "installation-id";

    // Reads the id from file, or makes one and writes it there (mode 0600).
    static std::string loadOrCreate(const std::string& file);
    // "$XDG_DATA_HOME/lumora/installation-id", beside the save data.
    static std::string defaultPath();
    static bool isValid(const std::string& id);
};

}  // namespace platform
