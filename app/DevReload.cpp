/*
 * Rebuilds the scenario book while the game runs. startDevReload settles the story folder, and
 * start() opens the watcher, prepares the book folder and makes the first build on the calling
 * thread. After that update(), called once a frame, turns watcher events into a pending change,
 * hands the compile to a worker once the sources are quiet, and passes the result to takeUp(),
 * which writes the book and purges the file cache. The worker runs only the static run(), so the
 * members stay with the thread that calls update().
 */
#include "app/DevReload.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "game/ScenarioBook.h"
#include "tools/book/BookWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTag = "dev";

// A fresh folder of the process's own under the temporary directory.
bool makeTemporaryFolder(std::string& path, std::string& error) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        base = "/tmp";
    }
    // mkdtemp replaces the six X characters in place, so it needs a writable string; path receives
    // the name only once the folder exists.
    std::string pattern = (base / "lumora-dev-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a folder for the dev book under " + base.string();
        return false;
    }
    path = pattern;
    return true;
}

// Rounds to the nearest whole number: 0.0426 seconds gives 43.
int milliseconds(double seconds) {
    return static_cast<int>(std::lround(seconds * 1000));
}

// ", 2 problems story-compile refuses, 1 warning (above)", or "".
std::string problemSummary(const story::Build& build) {
    const std::size_t refused = build.count(story::Problem::Kind::Refused);
    const std::size_t warnings = build.count(story::Problem::Kind::Warning);
    if (refused == 0 && warnings == 0) {
        return "";
    }
    std::string out;
    if (refused > 0) {
        out += engine::formatString("; %zu problem%s story-compile refuses", refused,
                                    refused == 1 ? "" : "s");
    }
    if (warnings > 0) {
        // The separator depends on what came before: warnings alone open with ";", but after a
        // count of refused problems they follow a ",".
        out += engine::formatString("%s %zu warning%s", refused > 0 ? "," : ";", warnings,
                                    warnings == 1 ? "" : "s");
    }
    return out + " (above)";
}

// Only errors are logged as errors. Problems that story-compile would refuse appear as warnings,
// because they do not by themselves keep a book from being played here.
void logProblems(const story::Build& build) {
    for (const story::Problem& problem : build.problems) {
        if (problem.kind == story::Problem::Kind::Error) {
            engine::logError(kTag, "%s", problem.text.c_str());
        } else {
            engine::logWarning(kTag, "%s", problem.text.c_str());
        }
    }
}

}  // namespace

DevReload::DevReload(const Settings& settings) : settings_(settings) {}

std::unique_ptr<DevReload> DevReload::start(const Settings& settings, std::string& error) {
    std::unique_ptr<DevReload> dev(new DevReload(settings));
    // The watch is opened before the first build reads the sources, so that an edit made during
    // that build is not missed.
    if (!dev->watcher_.open(settings.storyDir, error)) {
        return nullptr;
    }
    // A reference into the object's own settings: a temporary folder's name is stored there, where
    // the destructor looks for it.
    std::string& bookDir = dev->settings_.bookDir;
    if (bookDir.empty()) {
        if (!makeTemporaryFolder(bookDir, error)) {
            return nullptr;
        }
        // Marks the folder for removal at the end. A folder named by the caller is created if
        // needed but never deleted.
        dev->madeBookDir_ = true;
    } else {
        std::error_code ec;
        fs::create_directories(bookDir, ec);
        if (ec) {
            error = bookDir + ": cannot make the folder for the dev book: " + ec.message();
            return nullptr;
        }
    }
    dev->bookFile_ = (fs::path(bookDir) / scenarioBook::kFileName).string();
    engine::FileUtils::getInstance().addSearchPath(bookDir, true);
    engine::logInfo(kTag, "watching %s; the book goes to %s", settings.storyDir.c_str(),
                    dev->bookFile_.c_str());
    // Runs on this thread, so the book is in place, if the story builds, before start() returns.
    dev->takeUp(run(settings.storyDir, settings.pictures), true);
    return dev;
}

// The order matters. The frame callback holds this object's address and must go first; then a
// running build is waited for and its result dropped. The search path is removed before the folder
// it names.
DevReload::~DevReload() {
    if (scheduler_ != nullptr) {
        scheduler_->unscheduleUpdate(this);
    }
    if (building_.valid()) {
        building_.wait();
    }
    auto& files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files.getSearchPaths();
    paths.erase(std::remove(paths.begin(), paths.end(), settings_.bookDir), paths.end());
    files.setSearchPaths(std::move(paths));
    if (madeBookDir_) {
        std::error_code ec;
        fs::remove_all(settings_.bookDir, ec);
    }
}

// The object's address is the key under which the destructor cancels the callback. The scheduler
// is kept as a plain pointer and must therefore still exist at that time.
void DevReload::attach(engine::Scheduler& scheduler) {
    scheduler_ = &scheduler;
    scheduler.scheduleUpdate([this](float dt) { update(dt); }, this, 0);
}

// Static and given everything as arguments, so it can run on the worker without sharing members
// with update(). An exception becomes an ordinary problem in the outcome, which takeUp() logs like
// any other.
DevReload::Outcome DevReload::run(const std::string& storyDir, const std::string& pictures) {
    const auto begin = std::chrono::steady_clock::now();
    Outcome outcome;
    try {
        outcome.build = story::buildStory(storyDir, pictures);
    } catch (const std::exception& e) {
        // Whatever the sources hold, the game goes on with the book it has.
        outcome.build = {};
        outcome.build.problems.push_back(
            {story::Problem::Kind::Error,
             {storyDir, 0, 0},
             storyDir + ": error: the story could not be compiled: " + e.what()});
    }
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return outcome;
}

// Reads the watcher first, then collects a finished build, then starts the next one. A change seen
// in this frame can thus still outdate a build that finishes in the same frame.
void DevReload::update(double dt) {
    switch (watcher_.poll()) {
        case StoryWatcher::Event::Changed:
            changed_ = true;
            // Each change restarts the wait. With the default 0.2 seconds and frames of 0.016,
            // twelve quiet frames add up to 0.192 and the thirteenth, at 0.208, lets the build
            // start.
            quiet_ = 0;
            break;
        case StoryWatcher::Event::Lost:
            // Losing the folder does not itself request a build; its return does, since the files
            // may differ by then.
            engine::logWarning(kTag, "%s is gone; the game keeps its book until it is back",
                               settings_.storyDir.c_str());
            break;
        case StoryWatcher::Event::Back:
            engine::logInfo(kTag, "%s is back", settings_.storyDir.c_str());
            changed_ = true;
            quiet_ = 0;
            break;
        case StoryWatcher::Event::None:
            quiet_ += dt;
            break;
    }
    // A zero wait only asks whether the worker is done, so the frame is not held up.
    if (building_.valid() &&
        building_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        // get() leaves the future invalid, which frees the slot: a pending change can launch its
        // build further down in this same call.
        const Outcome outcome = building_.get();
        // A change that came while it ran makes it out of date: the next build follows.
        if (!changed_) {
            takeUp(outcome, false);
        }
    }
    // Only one build runs at a time; a change that arrives meanwhile stays pending until the
    // running one has been collected.
    if (changed_ && !building_.valid() && quiet_ >= settings_.quietSeconds) {
        launch();
    }
}

void DevReload::launch() {
    // Cleared before the build starts, so that a change arriving during it sets the flag again and
    // marks the result as out of date.
    changed_ = false;
    try {
        // The async policy is needed: a deferred task would never report ready to the zero wait in
        // update(). The two strings are copied for the worker.
        building_ =
            std::async(std::launch::async, &DevReload::run, settings_.storyDir, settings_.pictures);
    } catch (const std::system_error&) {
        // No thread to be had: build here, a frame late rather than never.
        takeUp(run(settings_.storyDir, settings_.pictures), false);
    }
}

void DevReload::takeUp(const Outcome& outcome, bool first) {
    const story::Build& build = outcome.build;
    logProblems(build);
    if (!build.usable) {
        ++buildsRefused_;
        const std::size_t errors = build.count(story::Problem::Kind::Error);
        if (first) {
            engine::logError(kTag,
                             "the story does not build (%zu error%s): the game plays the book it "
                             "finds without --dev until the source is fixed",
                             errors, errors == 1 ? "" : "s");
        } else {
            engine::logError(kTag,
                             "story not reloaded (%zu error%s): the game keeps the last good "
                             "book; saving the fixed source reloads it",
                             errors, errors == 1 ? "" : "s");
        }
        return;
    }
    const auto begin = std::chrono::steady_clock::now();
    std::string error;
    // A book that compiles but cannot be written also counts as refused, and the cache is then
    // left alone.
    if (!story::writeXml(build.xml, bookFile_, error)) {
        ++buildsRefused_;
        engine::logError(kTag, "story not reloaded: %s", error.c_str());
        return;
    }
    // The book's full path may already be remembered as res/settings.plist (before the
    // first good build); the next screen must find the new one.
    engine::FileUtils::getInstance().purgeCachedEntries();
    ++booksWritten_;
    // Adds the compile time to the time for writing and purging; the frames a finished build spent
    // waiting to be collected are not included.
    const double seconds =
        outcome.seconds +
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const story::BuildFigures& f = build.figures;
    engine::logInfo(kTag,
                    "story %s in %d ms: %d files, %d followers, %d choice sets, %d replies, "
                    "%d tmeets%s",
                    first ? "built" : "reloaded", milliseconds(seconds), f.files, f.followers,
                    f.sets, f.replies, f.tmeets, problemSummary(build).c_str());
}

std::unique_ptr<DevReload> startDevReload(const CommandLine& options, std::string& error) {
    DevReload::Settings settings;
    settings.storyDir = options.storyDir.empty() ? LUMORA_SOURCE_STORY_DIR : options.storyDir;
    std::error_code ec;
    // Made absolute so that the folder stays the same one if the working directory changes later.
    const fs::path dir = fs::absolute(settings.storyDir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        error = "--dev: no story folder at " + settings.storyDir +
                (options.storyDir.empty() ? " (the source tree the game was built from); name "
                                            "one with --story-dir DIR"
                                          : "");
        return nullptr;
    }
    // "/x/a/../story/" is first reduced to "/x/story/"; the trailing slash leaves an empty file
    // name, so the parent step gives "/x/story".
    fs::path folder = dir.lexically_normal();
    if (!folder.has_filename()) {
        folder = folder.parent_path();  // "story/" names the same folder as "story"
    }
    settings.storyDir = folder.string();
    settings.pictures = (folder / "pictures.txt").string();
    std::unique_ptr<DevReload> dev = DevReload::start(settings, error);
    // Attached only on success; otherwise the null pointer is returned with the error that start()
    // set.
    if (dev) {
        dev->attach(engine::Director::getInstance()->getScheduler());
    }
    return dev;
}
