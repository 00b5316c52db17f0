#pragma once

#include <string>

// Watches a story folder for changes to its source files with inotify, without
// blocking: poll() reads whatever the kernel has queued and returns at once, so the
// frame loop can call it every frame.
//
// The folder is watched rather than the files, so that every way an editor saves is
// seen: writing in place, writing a new file and renaming it over the old one, or
// moving the old one aside as a backup first. Only story files (*.story) and the
// picture list count; backups ("x.story~"), swap files (".x.story.swp") and other
// hidden files do not. When the folder itself goes away (deleted, renamed, replaced by
// a checkout), the watcher tries to watch it again from time to time and reports a
// change once it is back.
class StoryWatcher {
  public:
    // What one poll found.
    enum class Event {
        None,
        Changed,  // a story file was written, created, renamed or removed
        Lost,     // the folder went away; polls keep looking for it
        Back,     // the folder is there again (a change: its files may be new)
    };

    StoryWatcher() = default;
    ~StoryWatcher();
    StoryWatcher(const StoryWatcher&) = delete;
    StoryWatcher& operator=(const StoryWatcher&) = delete;

    // Starts watching directory; false with error set when it cannot be watched.
    bool open(const std::string& directory, std::string& error);

    Event poll();

    // Whether a file of this name is part of the story.
    static bool isStoryFile(const std::string& name);

  private:
    bool addWatch();

    std::string directory_;
    int fd_ = -1;
    int watch_ = -1;  // -1 while the folder is lost
    int pollsSinceLost_ = 0;
};
