// The game's start-up check: a book that fails to load, or names a missing element,
// stops the game with a message naming the file and the book path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/FileUtils.h"
#include "game/BookLint.h"
#include "tests/story/StoryTestSupport.h"
#include "tools/book/BookWriter.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty resource folder of its own. A test writes its book to bookFile(), and
// loadChecked then finds it through the FileUtils singleton redirected here.
class StoryGameCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name in the folder keeps tests that run at the same time in separate
        // processes apart.
        root_ = fs::temp_directory_path() /
                ("lumora-bookcheck-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run left behind; UnreadableBookNamesTheFile needs the book to
        // be absent at first.
        fs::remove_all(root_);
        fs::create_directories(root_ / "res");
        auto& files = engine::FileUtils::getInstance();
        // Saved before anything is changed, because the singleton outlives the test and TearDown
        // has to put the old values back.
        savedRoot_ = files.getResourceRoot();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(root_.string());
        files.setSearchPaths({""});
        files.addSearchPath("res");
    }
    void TearDown() override {
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        fs::remove_all(root_);
    }
    std::string bookFile() const { return (root_ / "res" / "settings.plist").string(); }

    fs::path root_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(StoryGameCheckTest, MissingElementNamesFileAndPath) {
    engine::ValueMap book = storytest::shipped().book;
    storytest::at(book, "branch[2][5][1].reply_id") = engine::Value(999);
    std::string error;
    // Asserted, since without a written file loadChecked would fail for another reason and the
    // null check below would prove nothing.
    ASSERT_TRUE(story::writeBook(book, bookFile(), error)) << error;
    std::string message;
    EXPECT_EQ(bookLint::loadChecked(message), nullptr);
    EXPECT_NE(message.find(bookFile() + ": branch[2][5][1].reply_id: reply 999 does not exist"),
              std::string::npos)
        << message;
}

TEST_F(StoryGameCheckTest, AValueOfTheWrongTypeNamesFileAndPath) {
    engine::ValueMap book = storytest::shipped().book;
    storytest::at(book, "branch[0][3][1].tmeet") = engine::Value(7);
    storytest::at(book, "news[2]") = engine::Value(true);
    std::string error;
    ASSERT_TRUE(story::writeBook(book, bookFile(), error)) << error;
    std::string message;
    EXPECT_EQ(bookLint::loadChecked(message), nullptr);
    // The whole message is compared: with two faults in the book, the first is spelled out and the
    // other only counted.
    EXPECT_EQ(
        message,
        bookFile() + ": branch[0][3][1].tmeet is not a string (found an integer) (and 1 more)");
}

// The start-up check skips the story and layout rules: a too-long button or a book no
// player can flame still starts.
TEST_F(StoryGameCheckTest, DesignAndLayoutRulesDoNotStopTheGame) {
    engine::ValueMap book = storytest::shipped().book;
    storytest::at(book, "branch[0][0][0].choice") = engine::Value(std::string(300, 'x'));
    storytest::at(book, "tmeet_ad[0].url") = engine::Value("https://shop.example.co.jp/");
    std::string error;
    ASSERT_TRUE(story::writeBook(book, bookFile(), error)) << error;
    std::string message;
    // The message is printed on failure, as it tells which rule wrongly stopped the load.
    EXPECT_NE(bookLint::loadChecked(message), nullptr) << message;
}

TEST_F(StoryGameCheckTest, UnreadableBookNamesTheFile) {
    std::string message;
    EXPECT_EQ(bookLint::loadChecked(message), nullptr);
    EXPECT_NE(message.find("settings.plist"), std::string::npos) << message;

    // The stream is a temporary, closed at the end of this statement, so the cut-off text is on
    // disk before the next load. The first load above covered a file that does not exist.
    std::ofstream(bookFile()) << "<plist><dict><key>name</key>";
    EXPECT_EQ(bookLint::loadChecked(message), nullptr);
    EXPECT_NE(message.find("settings.plist"), std::string::npos) << message;
}

}  // namespace
