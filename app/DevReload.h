#pragma once

#include <future>
#include <memory>
#include <string>

#include "app/StoryWatcher.h"
#include "tools/book/StoryBuild.h"

struct CommandLine;

namespace engine {
class Scheduler;
}

// The author's hot reload (lumora --dev): the game plays the book compiled from the
// story source, and compiles it again whenever a source file is saved.
//
// The book is written to a folder of its own that goes first on the file utility's
// search paths, as --book's folder does, so every screen built after a reload reads
// the new book; the built res/settings.plist is never touched. That file belongs to the
// build: its date tells the build whether it is up to date, and a reload may accept a
// book that story-compile refuses (see tools/book/StoryBuild.h), which must not end up
// in a build tree or an installed game.
//
// Each frame, update() reads the watcher without blocking. A change starts a quiet
// period (200 ms by default, restarted by every further change, so an editor's several
// writes make one build); then the build runs on a worker thread, because compiling and
// checking the shipped story takes a frame or two here and more in debug and sanitizer
// builds. The finished build is taken up on the main thread, in the frame loop: a
// usable book is written and the file cache purged; otherwise every error is logged with
// its file, line and the line itself, and the game keeps the last good book. A build
// overtaken by a newer change is dropped, and the newer one follows.
class DevReload {
  public:
    struct Settings {
        std::string storyDir;
        std::string pictures;  // the picture list; "" when there is none to check against
        // Where the book is written; "" makes a private temporary folder, removed again
        // at the end.
        std::string bookDir;
        double quietSeconds = 0.2;
    };

    // Makes the book folder, puts it first on the search paths, builds the story once
    // (here, before the game reads its book) and starts watching. A story that does not
    // build is reported and leaves the game on the book it would read otherwise. Null,
    // with error set, when the story folder cannot be watched or the book folder made.
    static std::unique_ptr<DevReload> start(const Settings& settings, std::string& error);

    ~DevReload();
    DevReload(const DevReload&) = delete;
    DevReload& operator=(const DevReload&) = delete;

    // Calls update() on every frame of scheduler until this object goes away.
    void attach(engine::Scheduler& scheduler);

    // One frame of dt seconds: reads the watcher, starts a build once the sources have
    // been quiet long enough, takes up a finished one.
    void update(double dt);

    const std::string& bookFile() const { return bookFile_; }
    int booksWritten() const { return booksWritten_; }  // the first build's included
    int buildsRefused() const { return buildsRefused_; }
    // Whether a change waits for its quiet period or a build is running.
    bool busy() const { return changed_ || building_.valid(); }

  private:
    struct Outcome {
        story::Build build;
        double seconds = 0;  // how long the build took on the worker
    };

    explicit DevReload(const Settings& settings);
    static Outcome run(const std::string& storyDir, const std::string& pictures);
    void launch();
    void takeUp(const Outcome& outcome, bool first);

    Settings settings_;
    std::string bookFile_;
    bool madeBookDir_ = false;
    StoryWatcher watcher_;
    engine::Scheduler* scheduler_ = nullptr;

    bool changed_ = false;  // a change has come since the last build started
    double quiet_ = 0;      // seconds since the last change
    std::future<Outcome> building_;
    int booksWritten_ = 0;
    int buildsRefused_ = 0;
};

// The game's hot reload as the command line asks for it: the story folder of --story-dir,
// or else that of the source tree this program was built from, with its picture list;
// started and attached to the director's frame loop. Null, with error set, when there is
// no such folder or it cannot be watched.
std::unique_ptr<DevReload> startDevReload(const CommandLine& options, std::string& error);
