/*
 * Checks how the settings book is found, parsed, shared and reported on when it is broken. The
 * fixture gives each test a temporary directory of its own as the resource root, with res as a
 * search path; writeBook puts a plist there and the test reads it back through scenarioBook.
 * FileUtils is one instance for the whole process, so its root and search paths are saved before a
 * test and restored after it.
 */
#include "game/ScenarioBook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace {

class ScenarioBookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The directory carries the running test's name, so two tests of this fixture never read
        // each other's book.
        root_ = fs::temp_directory_path() /
                (std::string("lumora-book-") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown leaves its directory behind, and its old book would be
        // found by the test that expects none.
        fs::remove_all(root_);
        fs::create_directories(root_ / "res");
        auto& files = engine::FileUtils::getInstance();
        savedRoot_ = files.getResourceRoot();
        savedPaths_ = files.getSearchPaths();
        files.setResourceRoot(root_.string());
        files.setSearchPaths({""});
        files.addSearchPath("res");  // as the launch does
    }
    void TearDown() override {
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(savedRoot_);
        files.setSearchPaths(savedPaths_);
        fs::remove_all(root_);
    }
    void writeBook(const std::string& content) {
        // The temporary stream is flushed and closed at the end of this statement, so the caller
        // can load the book straight away.
        std::ofstream(root_ / "res" / "settings.plist") << content;
    }

    fs::path root_;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace

TEST_F(ScenarioBookTest, LoadsTheBookFromTheResourcePath) {
    writeBook(R"(<plist version="1.0"><dict>
        <key>gauge</key><array><real>10</real><real>20</real></array>
        <key>notice</key><string>%sさんから返信が届きました</string>
        </dict></plist>)");
    engine::ValueMap book = scenarioBook::getSettings();
    ASSERT_EQ(book.count("gauge"), 1u);
    EXPECT_FLOAT_EQ(book.at("gauge").asValueVector()[1].asFloat(), 20.0f);
    EXPECT_EQ(book.at("notice").asString(), "%sさんから返信が届きました");
}

TEST_F(ScenarioBookTest, MissingOrMalformedBookIsReportedWithItsName) {
    engine::ValueMap book;
    std::string error;
    // No book has been written yet. The message can name just the file here, while the malformed
    // case below also names the folder it was found in.
    EXPECT_FALSE(scenarioBook::load(book, error));
    EXPECT_NE(error.find("settings.plist: file not found"), std::string::npos) << error;

    // The array is never closed before the dict ends, so the tags do not nest.
    writeBook("<plist><dict><key>name</key><array><string>x</string></dict></plist>");
    EXPECT_FALSE(scenarioBook::load(book, error));
    EXPECT_NE(error.find("res/settings.plist: malformed"), std::string::npos) << error;
    // getSettings has no error argument; a book that cannot be parsed comes back as an empty map.
    EXPECT_TRUE(scenarioBook::getSettings().empty());
}

// Every layer shares one set of records per version of the file: read again when the
// file changes (the author's hot reload), and a value that does not fit is told once.
TEST_F(ScenarioBookTest, TheRecordsAreReadOncePerVersionOfTheFile) {
    writeBook(R"(<plist version="1.0"><dict>
        <key>news</key><array><string>first</string></array>
        </dict></plist>)");
    const auto first = scenarioBook::model();
    ASSERT_EQ(first->news, std::vector<std::string>{"first"});
    EXPECT_EQ(scenarioBook::model(), first) << "the same file: the same records";

    std::vector<std::string> errors;
    engine::setLogSink([&](engine::LogLevel level, const std::string&, const std::string& text) {
        if (level == engine::LogLevel::Error) {
            errors.push_back(text);
        }
    });
    // The new text differs in length as well as in content, and its integer among the strings
    // provokes exactly one error.
    writeBook(R"(<plist version="1.0"><dict>
        <key>news</key><array><string>second, longer</string><integer>2</integer></array>
        </dict></plist>)");
    const auto second = scenarioBook::model();
    // Asked again while the sink still listens: a second reading of the same file would add a
    // second error to the list.
    const auto again = scenarioBook::model();
    // The sink holds a reference to the local errors vector, so it has to be removed before the
    // test returns.
    engine::setLogSink({});
    EXPECT_NE(second, first);
    EXPECT_EQ(again, second);
    // The unfit value keeps its place as an empty string, so the entries after it would not change
    // their index.
    EXPECT_EQ(second->news, (std::vector<std::string>{"second, longer", ""}));
    EXPECT_EQ(first->news, std::vector<std::string>{"first"}) << "a layer's records stay";
    EXPECT_EQ(errors, std::vector<std::string>{
                          "settings.plist: news[1] is not a string (found an integer)"});
}
