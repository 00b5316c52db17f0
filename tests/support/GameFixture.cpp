/*
 * Builds a fresh game environment around each test and afterwards restores or clears the
 * process-wide pieces it replaced. SetUp swaps in a captured log, a virtual clock, silent audio, a
 * recording host and an emptied store, and saves the settings that TearDown puts back. In between,
 * a test moves time with advance(), which steps the clock and the director together, and sends
 * taps through the touch dispatcher. Results are read from the log lines and the recorded audio
 * calls, and the take methods empty what they return.
 */
#include "tests/support/GameFixture.h"

#include <unistd.h>

#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/NullRenderer.h"
#include "game/GameManager.h"
#include "platform/Adfurikun.h"
#include "platform/Pravon.h"
#include "tools/book/BookWriter.h"

namespace lumora::test {

using namespace engine;

namespace {

// The process-wide store lives in one temporary directory per test program.
KeyValueStore& testStore() {
    // The static initializer sets the path once, ahead of the getInstance() below. The process id
    // in the directory name keeps test programs running side by side from sharing a store.
    static const bool pathSet = [] {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("lumora-fixture-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        KeyValueStore::setDefaultPath((dir / KeyValueStore::kFileName).string());
        return true;
    }();
    (void)pathSet;
    return KeyValueStore::getInstance();
}

void emptyStore(KeyValueStore& store) {
    for (const std::string& key : store.allKeys()) {
        store.deleteValueForKey(key);
    }
    store.flush();
}

}  // namespace

void GameFixture::SetUp() {
    lines_.clear();
    setLogSink([this](LogLevel level, const std::string& tag, const std::string& message) {
        // The level is used as an index, so the letters must stay in the order of the LogLevel
        // values. errors() relies on the letter and space at the start of the line.
        static const char kLetters[] = {'D', 'I', 'W', 'E'};
        lines_.push_back(std::string(1, kLetters[static_cast<int>(level)]) + " " + tag + ": " +
                         message);
    });
    clock = std::make_shared<VirtualClock>();
    Clock::install(clock);
    auto silent = std::make_unique<SilentAudioEngine>();
    // Taken before the move, which leaves silent null; takeSounds() reads the calls through this
    // pointer while the engine owns the object.
    audio = silent.get();
    AudioEngine::install(std::move(silent));

    director = Director::getInstance();
    Adfurikun::ADFMovieReward::reset();
    Pravon::clearStoredConfiguration();
    director->reset();
    director->setDesignResolution({640, 1136});
    // One renderer for the whole program: a new one would make every texture (and so
    // every atlas) load again.
    static NullRenderer renderer(Size(640, 1136));
    director->useRenderer(&renderer);
    director->startAnimation();
    director->resume();
    LayoutLoader::clearCache();
    FileUtils& files = FileUtils::getInstance();
    // Root and paths must be saved before the next two calls replace them, since TearDown restores
    // exactly these values.
    savedRoot_ = files.getResourceRoot();
    savedPaths_ = files.getSearchPaths();
    files.setResourceRoot(LUMORA_BINARY_DIR);
    files.setSearchPaths({"", "res"});

    auto recording = std::make_unique<platform::RecordingHost>();
    host = recording.get();
    savedHost_ = platform::Host::install(std::move(recording));
    savedConfig_ = platform::Config::get();

    store = &testStore();
    emptyStore(*store);
    *GameManager::getInstance() = GameManager();
}

void GameFixture::TearDown() {
    Adfurikun::ADFMovieReward::reset();
    Pravon::clearStoredConfiguration();
    director->reset();
    LayoutLoader::clearCache();
    emptyStore(*store);
    FileUtils& files = FileUtils::getInstance();
    files.setResourceRoot(savedRoot_);
    if (!bookDir_.empty()) {
        std::filesystem::remove_all(bookDir_);
        bookDir_.clear();
    }
    files.setSearchPaths(savedPaths_);
    AudioEngine::install(nullptr);
    Clock::install(nullptr);
    platform::Config::set(savedConfig_);
    // The replaced host comes back as the result and is dropped here, so the raw pointer is
    // cleared next.
    platform::Host::install(std::move(savedHost_));
    host = nullptr;
    // The sink captures this, so it must be removed before the fixture is destroyed. Doing it last
    // keeps lines logged during teardown from going elsewhere.
    setLogSink({});
}

void GameFixture::useBook(const ValueMap& book) {
    // Only the first call in a test names the folder and puts it at the front of the search paths.
    // Later calls overwrite the same settings.plist, and TearDown removes the folder and restores
    // the paths.
    if (bookDir_.empty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        bookDir_ = (std::filesystem::temp_directory_path() /
                    ("lumora-book-" + std::to_string(::getpid()) + "-" + info->name()))
                       .string();
        FileUtils& files = FileUtils::getInstance();
        std::vector<std::string> paths = files.getSearchPaths();
        paths.insert(paths.begin(), bookDir_);
        files.setSearchPaths(paths);
    }
    std::string error;
    ASSERT_TRUE(story::writeBook(book, bookDir_ + "/settings.plist", error)) << error;
}

void GameFixture::advance(double seconds) {
    const double step = 1.0 / 60.0;
    // Summed sixtieths drift slightly, and the small margin stops a sum just under the target from
    // adding a frame. So advance(0.5) runs 30 frames, advance(0.01) still runs one, and zero runs
    // none.
    for (double done = 0; done + 1e-9 < seconds; done += step) {
        // The clock moves first, so the frame that follows already sees its new time.
        clock->advance(step);
        director->mainLoop(static_cast<float>(step));
    }
}

void GameFixture::tap(const Node* node) {
    // A null node fails the test but returns only from tap(); the calling test goes on.
    ASSERT_NE(node, nullptr);
    const Size size = node->getContentSize();
    tapAt(node->convertToWorldSpace({size.width / 2, size.height / 2}));
}

// Both events use finger 0 with no frame between them, so no virtual time passes while the finger
// is down.
void GameFixture::tapAt(Vec2 world) {
    director->getTouchDispatcher().touchBegan(0, world);
    director->getTouchDispatcher().touchEnded(0, world);
}

GameFixture::Played GameFixture::takeSounds() {
    // The table maps ids to file names, while audio calls carry paths, so it is inverted once and
    // kept. If two ids resolve to the same path, the one visited last wins.
    if (soundByPath_.empty()) {
        ValueMap table;
        std::string error;
        EXPECT_TRUE(FileUtils::getInstance().readValueMap("sounds.plist", table, error)) << error;
        for (const auto& [id, file] : table) {
            soundByPath_[FileUtils::getInstance().fullPathForFilename(file.asString())] =
                std::stoi(id);
        }
    }
    Played out;
    for (const AudioCall& call : audio->calls()) {
        const auto known = soundByPath_.find(call.path);
        // A path outside the table is reported as -1 rather than dropped, so an unexpected sound
        // still shows up in a comparison.
        const int id = known == soundByPath_.end() ? -1 : known->second;
        if (call.kind == AudioCall::Kind::PlayEffect) {
            out.effects.push_back(id);
        } else if (call.kind == AudioCall::Kind::PlayMusic) {
            out.music.push_back(id);
        }
    }
    // Clears calls of the other kinds too, not just the effects and music returned.
    audio->clearCalls();
    return out;
}

std::vector<std::string> GameFixture::errors() {
    std::vector<std::string> out;
    // takeLog() empties the whole log, so the debug and info lines filtered out here are gone as
    // well.
    for (const std::string& line : takeLog()) {
        if (line.rfind("E ", 0) == 0 || line.rfind("W ", 0) == 0) {
            out.push_back(line);
        }
    }
    return out;
}

std::vector<std::string> GameFixture::takeLog() {
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
}

// Leaves the log untouched, so ask before takeLog() or errors() empties it.
bool GameFixture::logged(const std::string& text) const {
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace lumora::test
