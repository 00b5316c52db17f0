// The pieces of lumora --dev below the game: the story folder's watcher against the ways
// editors save, and the reload's quiet period and worker thread, driven frame by frame
// as the game's loop drives them (run again under ThreadSanitizer).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/DevReload.h"
#include "app/StoryWatcher.h"
#include "engine/base/FileUtils.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DevReloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("lumora-dev-test-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(dir_);
        story_ = dir_ / "story";
        fs::create_directories(story_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The watcher's answers over a few polls, the first that is not None (or None).
    static StoryWatcher::Event next(StoryWatcher& watcher, int polls = 40) {
        for (int i = 0; i < polls; ++i) {
            const StoryWatcher::Event event = watcher.poll();
            if (event != StoryWatcher::Event::None) {
                return event;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return StoryWatcher::Event::None;
    }

    fs::path dir_, story_;
};

using Event = StoryWatcher::Event;

TEST_F(DevReloadTest, TheWatcherSeesEveryWayAnEditorSavesAndNothingElse) {
    const fs::path file = story_ / "01_one.story";
    write(file, "# one\n");
    StoryWatcher watcher;
    std::string error;
    ASSERT_TRUE(watcher.open(story_.string(), error)) << error;
    EXPECT_EQ(next(watcher), Event::None);

    write(file, "# written in place\n");
    EXPECT_EQ(next(watcher), Event::Changed) << "in place";
    EXPECT_EQ(watcher.poll(), Event::None) << "one poll takes every queued event";

    // A temporary file of its own renamed over the old one.
    write(story_ / ".01_one.story.swp", "# new\n");
    EXPECT_EQ(next(watcher), Event::None) << "the editor's hidden temporary file";
    fs::rename(story_ / ".01_one.story.swp", file);
    EXPECT_EQ(next(watcher), Event::Changed) << "renamed over";

    // The old file moved aside as a backup, a new one written under its name.
    fs::rename(file, story_ / "01_one.story~");
    EXPECT_EQ(next(watcher), Event::Changed) << "moved aside";
    write(file, "# after the backup\n");
    EXPECT_EQ(next(watcher), Event::Changed) << "written anew";
    write(story_ / "01_one.story~", "# backup\n");
    write(story_ / "4913", "");
    write(story_ / "notes.txt", "");
    EXPECT_EQ(next(watcher), Event::None) << "backups and other files";

    write(story_ / "pictures.txt", "a.jpg\n");
    EXPECT_EQ(next(watcher), Event::Changed) << "the picture list";
    write(story_ / "02_two.story", "# two\n");
    EXPECT_EQ(next(watcher), Event::Changed) << "a new file";
    fs::remove(story_ / "02_two.story");
    EXPECT_EQ(next(watcher), Event::Changed) << "a removed file";

    // The folder replaced as a checkout may replace it: lost, then found again.
    const std::string saved = readFile(file);
    fs::rename(story_, dir_ / "old");
    EXPECT_EQ(next(watcher), Event::Lost);
    write(dir_ / "old" / "01_one.story", "# in the folder moved away\n");
    fs::create_directories(story_);
    write(file, saved);
    EXPECT_EQ(next(watcher, 200), Event::Back);
    write(file, "# again\n");
    EXPECT_EQ(next(watcher), Event::Changed) << "watched under its name again";
}

TEST_F(DevReloadTest, QuickSavesMakeOneBuildAndABuildOvertakenByASaveIsDropped) {
    for (const auto& entry : fs::directory_iterator(LUMORA_CONVERSATIONS_SOURCES)) {
        fs::copy_file(entry.path(), story_ / entry.path().filename());
    }
    const fs::path source = story_ / "01_followers.story";
    const std::string original = readFile(source);
    const std::string from = "home_profile | 一号のホーム";
    ASSERT_NE(original.find(from), std::string::npos);
    auto withProfile = [&](const std::string& profile) {
        std::string text = original;
        text.replace(text.find(from), from.size(), "home_profile | " + profile);
        return text;
    };

    DevReload::Settings settings;
    settings.storyDir = story_.string();
    settings.bookDir = (dir_ / "book").string();
    std::string error;
    std::unique_ptr<DevReload> dev = DevReload::start(settings, error);
    ASSERT_TRUE(dev) << error;
    EXPECT_EQ(engine::FileUtils::getInstance().getSearchPaths().front(), settings.bookDir);
    ASSERT_EQ(dev->booksWritten(), 1);
    EXPECT_NE(readFile(dev->bookFile()).find("一号のホーム"), std::string::npos);

    // Saves closer together than the quiet period: one build, of the last.
    for (const char* profile : {"一号その1", "一号その2", "一号その3"}) {
        write(source, withProfile(profile));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        dev->update(0.05);
    }
    // The quiet period passes and the build starts on the worker; a save comes before
    // its result is taken up, which makes it out of date.
    dev->update(0.3);
    ASSERT_TRUE(dev->busy());
    write(source, withProfile("一号その4"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        dev->update(0.05);
    } while (dev->busy() && std::chrono::steady_clock::now() < deadline);
    EXPECT_FALSE(dev->busy());
    EXPECT_EQ(dev->booksWritten(), 2) << "the first build and the last only";
    EXPECT_EQ(dev->buildsRefused(), 0);
    EXPECT_NE(readFile(dev->bookFile()).find("一号その4"), std::string::npos);

    dev.reset();
    const auto& paths = engine::FileUtils::getInstance().getSearchPaths();
    EXPECT_EQ(std::find(paths.begin(), paths.end(), settings.bookDir), paths.end());
}

}  // namespace
