/*
 * Works out the user's directories from the environment, with the home directory as the base when
 * a variable gives no usable path, and creates private directories on demand.
 */
#include "engine/base/XdgDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

std::filesystem::path homeDirectory() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home && *home) {
        return home;
    }
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // A user without an entry yields 0 with found left null, so both are tested. pw_dir points
    // into buffer, and the returned path copies it.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir) {
        return found->pw_dir;
    }
    return ".";
}

std::filesystem::path xdgBaseDirectory(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/') {
        return value;
    }
    return homeDirectory() / fallbackUnderHome;
}

bool createPrivateDirectory(const std::filesystem::path& directory, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // False without an error means the directory already existed, and its permissions are then
    // left alone.
    if (fs::create_directories(directory, ec)) {
        fs::permissions(directory, fs::perms::owner_all, ec);
    }
    if (ec) {
        error = directory.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace engine
