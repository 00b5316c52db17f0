// story-length's figures on small books whose lengths can be counted by hand: routes,
// outcomes, characters, waits, forks that stay apart and sets whose pick changes posts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/story/StoryTestSupport.h"
#include "tools/book/StoryLength.h"

namespace {

// The shipped story with follower 1 replaced by `follower`.
storytest::Built withFollower1(const std::string& follower) {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(LUMORA_STORY_DIR)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".story" && name.rfind("01_", 0) != 0) {
            std::ifstream in(entry.path());
            std::stringstream content;
            content << in.rdbuf();
            text += content.str() + "\n";
        }
    }
    return storytest::build(text + follower);
}

// A fork at "start": the kind branch k1..k3 and the reckless one h1..h3 meet again at
// "bye" (or, with `merge`, the reckless one joins k2 after one set).
std::string forkBook(bool merge) {
    std::string text = R"(follower 1
name | ひなた
id | hinata
gauge 50
profile | カフェ
home_profile | カフェです
first_tmeet | ひらきました
normal_end | またね、[NAME]さん
opening -> start
| はじめまして

choices start
- cool -> to_k
  > やさしく
- hot -> to_h
  > あおる
  | あおる、送った文

reply to_k -> k1
| うん
reply to_h -> h1 special=fire count=1
| えっ
)";
    for (const char* side : {"k", "h"}) {
        const std::string effect = side[0] == 'k' ? "cool" : "hot";
        for (int i = 1; i <= 3; ++i) {
            const std::string name = std::string(side) + std::to_string(i);
            std::string next = i < 3 ? std::string(side) + std::to_string(i + 1) : "bye";
            if (merge && side[0] == 'h' && i == 1) {
                next = "k2";
            }
            text += "choices " + name + "\n- " + effect + " -> " + name + "_r\n  > " +
                    (side[0] == 'k' ? "そうだね" : "燃やそう") + "\nreply " + name + "_r -> " +
                    next + "\n| ああ\n";
        }
    }
    text += R"(
choices bye
- end special=kind_bye
  > またね
- end
  > じゃあ
- end
  > ばいばい

special fire
- | 燃えてる
special kind_bye
- | ありがとう
special welcome release
- | よろしく
)";
    return text;
}

const story::length::Follower& first(const story::length::Report& report) {
    return report.followers.at(0);
}

TEST(StoryLength, KindAndProvokingRoutesEndAsTheirMarksSay) {
    const auto built = withFollower1(forkBook(false));
    ASSERT_TRUE(built.ok) << storytest::listDiagnostics(built.diagnostics);
    story::length::Options options;
    options.charsPerMinute = 60;  // a character a second: minutes are easy to count
    const auto report = story::length::measure(built.compiled.book, options);
    const auto& f = first(report);
    ASSERT_EQ(f.routes.size(), 5u);
    const auto& kind = f.routes[0];
    const auto& provoking = f.routes[2];
    EXPECT_EQ(kind.name, "kind");
    EXPECT_EQ(kind.outcome, "cleared");
    EXPECT_EQ(kind.endGauge, 30);
    EXPECT_EQ(kind.exchanges, 5);
    EXPECT_EQ(provoking.outcome, "flamed");
    EXPECT_EQ(provoking.endGauge, 70);
    // Opening 6; set start: buttons 4 + 3, sent 4, answer 2; three sets: button 4, sent 4,
    // answer 2; bye: buttons 3 + 3 + 4, sent 3.
    EXPECT_EQ(kind.conversationChars, 6 + 7 + 4 + 2 + 3 * 10 + 10 + 3);
    // The clearing's special tmeet (5) and the normal end with [NAME] as "zoz" (9).
    EXPECT_EQ(kind.timelineChars, 5 + 9);
    // Four answers at 3 s each (the effect's 2.45 s runs inside the wait).
    EXPECT_DOUBLE_EQ(kind.waitSeconds, 12.0);
    EXPECT_DOUBLE_EQ(kind.seconds(options), 62.0 + 14.0 + 12.0);
    // The reckless way posts its special tmeet; the flaming brings the news headline and
    // the flaming scene's 9.5 s (this follower has no crowd reactions).
    const auto& news = built.compiled.book.at("news").asValueVector().at(0).asString();
    EXPECT_EQ(provoking.timelineChars, 4 + story::length::displayedChars(news));
    EXPECT_DOUBLE_EQ(provoking.waitSeconds, 12.0 + 9.5);
    // The shortest and longest ways in time bracket the routes.
    EXPECT_LE(f.routes[3].seconds(options), kind.seconds(options));
    EXPECT_GE(f.routes[4].seconds(options), provoking.seconds(options));
}

TEST(StoryLength, ForksCountOnlyWhenTheBranchesStayApartForThreeSets) {
    struct Case {
        bool merge;
        int sets, forks;
    };
    for (const Case& c : {Case{false, 8, 1}, Case{true, 8, 0}}) {
        const auto built = withFollower1(forkBook(c.merge));
        ASSERT_TRUE(built.ok) << storytest::listDiagnostics(built.diagnostics);
        const auto report = story::length::measure(built.compiled.book, {});
        const auto& f = first(report);
        SCOPED_TRACE(c.merge ? "merging after one set" : "apart for three sets");
        EXPECT_EQ(f.realForks, c.forks);
        // "start" posts on one side only; "bye" posts on its kind goodbye only.
        EXPECT_EQ(f.postDependentSets, 2);
    }
}

TEST(StoryLength, DisplayedCharactersCountPlaceholdersAsTheDefaultsAndSkipLineBreaks) {
    EXPECT_EQ(story::length::displayedChars("こんにちは、[NAME]さん\n[ID]"), 6 + 3 + 2 + 9);
    EXPECT_EQ(story::length::displayedChars(""), 0);
}

}  // namespace
