// The timeline keeps the reader's place when posts arrive, and a finger on a post keeps
// that post under it until it lifts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/headless/DirectoryTest.h"
#include "tests/headless/LumoraRun.h"

namespace headless::test {
namespace {

namespace fs = std::filesystem;

// Follower 1's first post, which opens the conversation when tapped.
constexpr const char* kFirstPost = "06/0101070000011780282828";

class TimelinePlace : public DirectoryTest {
  protected:
    // The rows of the timeline list: bottom y and the first text of each.
    struct Row {
        double y;
        std::string name;
    };
    static std::vector<Row> rows(const nlohmann::json& tree) {
        std::vector<Row> out;
        for (const auto& row : tree["tree"]["children"][0]["children"]) {
            std::string text;
            std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
                if (text.empty() && n.contains("text"))
                    text = n["text"].get<std::string>();
                for (const auto& c : n.value("children", nlohmann::json::array()))
                    walk(c);
            };
            walk(row);
            out.push_back({row["y"].get<double>(), text});
        }
        return out;
    }
};

TEST_F(TimelinePlace, PostsArrivingKeepAScrolledReaderInPlaceAndShowAtTheTop) {
    LumoraSession game(dir, {"--save-dir", (dir / "save").string()});
    for (const char* line :
         {"set tutorial_end bool true", "set follower_release1 bool true", "switch-screen 6",
          "wait-screen 6 5", "advance 900", "switch-screen 9", "wait-screen 9 5", "switch-screen 6",
          "wait-screen 6 5", "advance 0.5"})
        ASSERT_EQ(game(line)["ok"], true) << line << "\n" << game.transcript();

    // At the top, what arrives shows at the top.
    const nlohmann::json topBefore = game("tree #2000");
    game("advance 120");
    const nlohmann::json topAfter = game("tree #2000");
    EXPECT_EQ(topAfter["tree"]["scrolled_percent"], 0);
    ASSERT_GT(rows(topAfter).size(), rows(topBefore).size()) << "posts arrived";

    // Scrolled down, the row the reader looks at stays where it was.
    ASSERT_EQ(game("wheel 320 600 -8")["ok"], true);
    game("advance 0.5");
    const nlohmann::json scrolled = game("tree #2000");
    ASSERT_GT(scrolled["tree"]["scrolled_percent"].get<double>(), 0);
    game("advance 120");
    const nlohmann::json later = game("tree #2000");
    ASSERT_GT(rows(later).size(), rows(scrolled).size()) << "more posts arrived";
    const double viewTop =
        scrolled["tree"]["y"].get<double>() + scrolled["tree"]["height"].get<double>();
    // The first row reaching into the view, then and now.
    auto firstShown = [&](const std::vector<Row>& list, const nlohmann::json& tree) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& node = tree["tree"]["children"][0]["children"][i];
            if (list[i].y < viewTop && list[i].y + node["height"].get<double>() > viewTop - 1)
                return list[i];
        }
        return Row{-1, ""};
    };
    const Row seen = firstShown(rows(scrolled), scrolled);
    const Row now = firstShown(rows(later), later);
    EXPECT_EQ(now.y, seen.y);
    EXPECT_EQ(now.name, seen.name);
    EXPECT_NE(later["tree"]["scrolled_percent"], scrolled["tree"]["scrolled_percent"])
        << "the content above grew; the reader did not move with it";
}

TEST_F(TimelinePlace, AFingerHeldOnAPostWhilePostsArriveOpensThatPost) {
    LumoraSession game(dir, {"--save-dir", (dir / "save").string()});
    for (const std::string& line :
         {std::string("set tutorial_end bool true"), std::string("set follower_release1 bool true"),
          std::string("set time_line0 string ") + kFirstPost,
          std::string("set time_line_index int 1"), std::string("switch-screen 6"),
          std::string("wait-screen 6 5"), std::string("advance 0.5")})
        ASSERT_EQ(game(line)["ok"], true) << line << "\n" << game.transcript();
    // Held for 45 s: the post timer adds posts above it meanwhile.
    const nlohmann::json held = game("drag 400 1000 400 1000 45");
    ASSERT_EQ(held["handler"], "highlight") << held;
    EXPECT_GT(game("get time_line_index")["value"].get<int>(), 1) << "posts arrived meanwhile";
    ASSERT_EQ(game("wait-screen 7 3")["ok"], true) << game.transcript();
    EXPECT_EQ(game("screen")["follower"], 1);
}

}  // namespace
}  // namespace headless::test
