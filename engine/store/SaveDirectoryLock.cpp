/*
 * Takes and drops the flock() that guards a save directory. acquire() makes and opens the
 * directory, then tries the lock without waiting; the object it returns owns the descriptor, and a
 * negative fd_ means nothing is held. Moving hands the descriptor over, so one object at a time is
 * due to close it.
 */
#include "engine/store/SaveDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

SaveDirectoryLock::~SaveDirectoryLock() {
    release();
}

SaveDirectoryLock::SaveDirectoryLock(SaveDirectoryLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

SaveDirectoryLock& SaveDirectoryLock::operator=(SaveDirectoryLock&& other) noexcept {
    if (this != &other) {
        // Without this, overwriting fd_ would leak the old descriptor and keep its directory
        // locked.
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void SaveDirectoryLock::release() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the only descriptor drops the lock
        // Makes a repeated call do nothing, such as the destructor after an explicit release().
        fd_ = -1;
    }
}

SaveDirectoryLock SaveDirectoryLock::acquire(const std::string& directory, Outcome& outcome,
                                             std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);  // a failure shows in the open
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold
    // the lock after this process ends.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        outcome = Outcome::Unknown;
        error = formatString("the save directory %s cannot be opened: %s", directory.c_str(),
                             std::strerror(errno));
        return {};
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // Saved first because close() may change errno.
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            outcome = Outcome::Taken;
            error = formatString("another copy of Lumora is running with the save in %s",
                                 directory.c_str());
        } else {
            outcome = Outcome::Unknown;
            error = formatString("the save directory %s cannot be locked: %s", directory.c_str(),
                                 std::strerror(cause));
        }
        return {};
    }
    outcome = Outcome::Held;
    error.clear();
    return SaveDirectoryLock(fd);
}

}  // namespace engine
