#pragma once

#include <string>

namespace engine {

// An advisory lock on the save directory, held by one copy of the game for its whole
// life so that a second copy never plays on the same save. It is an flock() on the
// directory itself: it needs no file of its own and no write access, and the kernel
// drops it when the holder ends, however it ends, so a killed game never blocks the
// next launch.
class SaveDirectoryLock {
  public:
    enum class Outcome {
        Held,     // this process holds the lock
        Taken,    // another process holds it: Lumora is running on this save
        Unknown,  // the directory cannot be opened or locked here; nothing is held
    };

    SaveDirectoryLock() = default;
    ~SaveDirectoryLock();
    SaveDirectoryLock(SaveDirectoryLock&& other) noexcept;
    SaveDirectoryLock& operator=(SaveDirectoryLock&& other) noexcept;
    SaveDirectoryLock(const SaveDirectoryLock&) = delete;
    SaveDirectoryLock& operator=(const SaveDirectoryLock&) = delete;

    // Creates the directory when missing and tries to lock it without waiting.
    // error says why when the outcome is not Held.
    static SaveDirectoryLock acquire(const std::string& directory, Outcome& outcome,
                                     std::string& error);

    bool held() const { return fd_ >= 0; }
    void release();

  private:
    explicit SaveDirectoryLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
