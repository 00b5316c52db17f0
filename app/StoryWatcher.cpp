#include "app/StoryWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// What is asked of the folder: every way a file in it can get new content or go.
constexpr std::uint32_t kMask = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

// While the folder is lost, it is looked for again once in this many polls (a quarter
// of a second in frames), not on every frame.
constexpr int kPollsBetweenRetries = 15;

bool endsWith(const std::string& s, const char* tail) {
    const std::size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

StoryWatcher::~StoryWatcher() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool StoryWatcher::isStoryFile(const std::string& name) {
    if (name.empty() || name.front() == '.') {
        return false;  // hidden: swap files, lock files, an editor's temporary copy
    }
    return endsWith(name, ".story") || name == "pictures.txt";
}

bool StoryWatcher::open(const std::string& directory, std::string& error) {
    directory_ = directory;
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) {
        error = std::string("cannot watch files: ") + std::strerror(errno);
        return false;
    }
    if (!addWatch()) {
        error = directory + ": cannot watch this folder: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool StoryWatcher::addWatch() {
    watch_ = inotify_add_watch(fd_, directory_.c_str(), kMask | IN_ONLYDIR);
    return watch_ >= 0;
}

StoryWatcher::Event StoryWatcher::poll() {
    if (fd_ < 0) {
        return Event::None;
    }
    bool changed = false;
    bool lost = false;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0) {
            break;  // EAGAIN: nothing more queued
        }
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            // NOLINTNEXTLINE(bugprone-branch-clone): two reasons for one outcome
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true;  // events were dropped: one of them may have been ours
            } else if (event->wd != watch_) {
                continue;  // left over from a watch that was removed
            } else if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                lost = true;
            } else if (event->len > 0 && isStoryFile(event->name)) {
                changed = true;
            }
        }
    }
    if (lost && watch_ >= 0) {
        // A folder moved away keeps its watch under the new name: drop it and look for
        // the folder by its path again.
        inotify_rm_watch(fd_, watch_);
        watch_ = -1;
        pollsSinceLost_ = 0;
        return Event::Lost;
    }
    if (watch_ < 0) {
        if (++pollsSinceLost_ >= kPollsBetweenRetries) {
            pollsSinceLost_ = 0;
            if (addWatch()) {
                return Event::Back;
            }
        }
        return Event::None;
    }
    return changed ? Event::Changed : Event::None;
}
