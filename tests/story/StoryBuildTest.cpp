// The story build that lumora --dev runs: which problems keep the game from playing a
// book and which only story-compile refuses, and how each quotes its source line.
#include "tools/book/StoryBuild.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Kind = story::Problem::Kind;

class StoryBuild : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumora-story-build-test-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::copy(LUMORA_STORY_DIR, dir_);
        file_ = dir_ / "01_hinata.story";
        std::ifstream in(file_);
        for (std::string line; std::getline(in, line);) {
            lines_.push_back(line);
        }
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The number (from 1) of the first line whose text after its indentation starts
    // with prefix.
    int find(const std::string& prefix) const {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::size_t start = lines_[i].find_first_not_of(' ');
            if (start != std::string::npos && lines_[i].compare(start, prefix.size(), prefix) == 0)
                return static_cast<int>(i + 1);
        }
        ADD_FAILURE() << "no line starts with " << prefix;
        return 0;
    }

    void save() const {
        std::ofstream out(file_);
        for (const std::string& line : lines_) {
            out << line << "\n";
        }
    }

    story::Build build() const {
        return story::buildStory(dir_.string(), (dir_ / "pictures.txt").string());
    }

    fs::path dir_, file_;
    std::vector<std::string> lines_;
};

TEST_F(StoryBuild, WhatOnlyTheBuildRefusesLeavesTheBookPlayableWhatTheGameCannotReadDoesNot) {
    const story::Build shipped = build();
    ASSERT_TRUE(shipped.usable);
    EXPECT_EQ(shipped.count(Kind::Error) + shipped.count(Kind::Refused), 0u);
    EXPECT_EQ(shipped.figures.followers, 7);

    // A choice button too wide for its box: story-compile refuses it, the game plays it.
    const int button = find("> ");
    std::string& buttonLine = lines_[static_cast<std::size_t>(button - 1)];
    for (int i = 0; i < 30; ++i) {
        buttonLine += "あ";
    }
    save();
    const story::Build wide = build();
    EXPECT_TRUE(wide.usable);
    EXPECT_FALSE(wide.xml.empty());
    ASSERT_EQ(wide.count(Kind::Refused), 1u);
    EXPECT_EQ(wide.count(Kind::Error), 0u);
    const story::Problem& refused =
        *std::find_if(wide.problems.begin(), wide.problems.end(),
                      [](const story::Problem& p) { return p.kind == Kind::Refused; });
    EXPECT_EQ(refused.where.file, file_.string());
    EXPECT_EQ(refused.where.line, button);
    EXPECT_NE(refused.text.find("the choice button holds"), std::string::npos) << refused.text;
    EXPECT_NE(refused.text.find("story-compile refuses this"), std::string::npos);
    EXPECT_NE(refused.text.find(" | " + buttonLine + "\n"), std::string::npos) << refused.text;

    // A choice that leads to a reply nobody wrote: the book cannot be made.
    const int choice = find("- cool -> ");
    std::string& choiceLine = lines_[static_cast<std::size_t>(choice - 1)];
    choiceLine = choiceLine.substr(0, choiceLine.find("-> ") + 3) + "nobody_wrote_this";
    save();
    const story::Build broken = build();
    EXPECT_FALSE(broken.usable);
    EXPECT_TRUE(broken.xml.empty());
    ASSERT_EQ(broken.count(Kind::Error), 1u);
    const story::Problem& error =
        *std::find_if(broken.problems.begin(), broken.problems.end(),
                      [](const story::Problem& p) { return p.kind == Kind::Error; });
    EXPECT_EQ(error.where.line, choice);
    EXPECT_EQ(error.text.rfind(file_.string() + ":" + std::to_string(choice) + ":", 0), 0u)
        << error.text;
    EXPECT_NE(error.text.find("nobody_wrote_this"), std::string::npos);
    EXPECT_NE(error.text.find(" | " + choiceLine + "\n"), std::string::npos) << error.text;
}

TEST(StoryBuildQuote, TheCaretLinesUpUnderWideCharactersAndTabs) {
    // '>' and the space take a cell each, the four kana two each, the tab stays a tab.
    EXPECT_EQ(story::quoteLine("> かわいい\tx", 7, 8),
              "   7 | > かわいい\tx\n     | " + std::string(10, ' ') + "\t^");
    EXPECT_EQ(story::quoteLine("follower 1", 12345, 1), "12345 | follower 1\n      | ^");
    EXPECT_EQ(story::quoteLine("# no column", 3, 0), "   3 | # no column");
}

}  // namespace
