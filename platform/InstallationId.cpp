/*
 * Keeps one random identifier per installation in a small text file. Loading returns the stored id
 * if its first line passes the validity check; otherwise a new id is drawn, written out and
 * returned. The write goes through a temporary file and a rename, and its failure only costs
 * persistence, since the caller still gets the id.
 */
#include "platform/InstallationId.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace platform {
namespace {

constexpr const char* kTag = "Host";
constexpr std::size_t kLength = 32;

std::string randomId() {
    std::random_device device;
    std::string id;
    // Each draw adds exactly eight digits, so four draws reach 32; without the zero padding a draw
    // of 0x2a would add only "2a" and the total could overshoot kLength.
    while (id.size() < kLength) {
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(device()));
        id += part;
    }
    return id;
}

// Writes id to a temporary file beside file, then renames it over file, so a crash
// never leaves half an id behind.
bool writeId(const std::string& file, const std::string& id, std::string& error) {
    const std::string temporary = file + ".new";
    // O_TRUNC empties a temporary file left by an interrupted run.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = temporary + ": " + std::strerror(errno);
        return false;
    }
    const std::string line = id + "\n";
    const ssize_t written = ::write(fd, line.data(), line.size());
    // A short write sets no errno, so it is reported as EIO.
    int problem = written == static_cast<ssize_t>(line.size()) ? 0 : (written < 0 ? errno : EIO);
    // An earlier write error takes precedence over one from close.
    if (::close(fd) != 0 && problem == 0) {
        problem = errno;
    }
    if (problem != 0) {
        error = temporary + ": " + std::strerror(problem);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = file + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool InstallationId::isValid(const std::string& id) {
    return id.size() == kLength && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string InstallationId::defaultPath() {
    // The save store's standard place, whose directory it creates.
    return (std::filesystem::path(engine::KeyValueStore::standardPath()).parent_path() / kFileName)
        .string();
}

std::string InstallationId::loadOrCreate(const std::string& file) {
    // With the error code overload a failed lookup reads as "no file" instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file);
        std::string id;
        // getline drops the newline writeId appended, which would otherwise make 33 characters and
        // fail the check.
        if (in && std::getline(in, id) && isValid(id)) {
            return id;
        }
        engine::logWarning(kTag,
                           "installation id file %s is unreadable or malformed; making a new id",
                           file.c_str());
    }
    std::string id = randomId();
    std::string error;
    if (!writeId(file, id, error)) {
        engine::logWarning(kTag, "installation id cannot be kept (%s); it lasts for this run",
                           error.c_str());
    }
    return id;
}

}  // namespace platform
