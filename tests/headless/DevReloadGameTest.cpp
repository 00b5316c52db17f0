// lumora --dev end to end: the headless game plays a copy of the small story
// (books/conversations) while the test edits the copy the way an author's editor does,
// and looks at the screens the game builds afterwards.
//
// The story is compiled on a worker thread in real time while the game's frames run
// on the virtual clock, so the test advances the game in small steps and reads the log
// until the build has been taken up, for at most a minute of real time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/headless/LumoraRun.h"

namespace headless::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using ::testing::HasSubstr;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// As most editors save: the new text goes to a temporary file beside the old one, which
// then takes its place.
void saveByRename(const fs::path& file, const std::string& text) {
    const fs::path temporary = file.parent_path() / ("." + file.filename().string() + ".tmp");
    std::ofstream(temporary, std::ios::binary) << text;
    fs::rename(temporary, file);
}

// As the rest save: the file is truncated and written again.
void saveInPlace(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "the story has no \"" << from << "\"";
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

int lineOf(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.find(part) != std::string::npos) {
            return number;
        }
    }
    return 0;
}

class DevReloadGame : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("lumora-dev-game-test-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        story_ = dir_ / "story";
        fs::create_directories(story_);
        for (const auto& entry : fs::directory_iterator(LUMORA_CONVERSATIONS_SOURCES)) {
            if (entry.path().extension() == ".story") {
                fs::copy_file(entry.path(), story_ / entry.path().filename());
            }
        }
        followers_ = story_ / "01_followers.story";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Advances the game a quarter of a second at a time until a line of the dev log
    // holds `what`; returns the dev lines seen up to it.
    std::vector<json> untilLogged(LumoraSession& game, const std::string& what) {
        std::vector<json> seen;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (std::chrono::steady_clock::now() < deadline) {
            const json advanced = game("advance 0.25");
            if (!advanced.value("ok", false)) {
                ADD_FAILURE() << advanced.dump();
                return seen;
            }
            const json log = game("log");
            for (const json& line : log["lines"]) {
                if (line["tag"] != "dev") {
                    continue;
                }
                seen.push_back(line);
                if (line["message"].get<std::string>().find(what) != std::string::npos) {
                    return seen;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "no \"" << what << "\" in the log within a minute\n"
                      << game.transcript() << "standard error:\n"
                      << game.errors();
        return seen;
    }

    // The texts of follower 1's home page holding `text`, from a page built anew: the
    // game goes to my page first, so the home page's layer is made again from the book.
    static json homePageFind(LumoraSession& game, const std::string& text) {
        for (const char* command :
             {"switch-screen 13", "wait-screen 13 5", "switch-screen 8 1", "wait-screen 8 5"}) {
            const json reply = game(command);
            EXPECT_TRUE(reply.value("ok", false)) << command << ": " << reply.dump();
        }
        return game("find " + text)["matches"];
    }

    fs::path dir_, story_, followers_;
};

TEST_F(DevReloadGame, AnEditReloadsTheBookABrokenSourceKeepsTheLastGoodOneAndItsFixReloads) {
    LumoraSession game(
        dir_, {"--dev", "--story-dir", story_.string(), "--save-dir", (dir_ / "save").string()});
    ASSERT_TRUE(game.running());
    EXPECT_THAT(game.errors(), HasSubstr("story built in"));
    EXPECT_EQ(homePageFind(game, "一号のホーム").size(), 1u);

    // A changed line of text, saved by rename.
    const std::string original = readFile(followers_);
    const std::string edited =
        replaced(original, "home_profile | 一号のホーム", "home_profile | 一号の新しいホーム");
    saveByRename(followers_, edited);
    const std::vector<json> reload = untilLogged(game, "story reloaded");
    ASSERT_FALSE(reload.empty());
    EXPECT_THAT(reload.back()["message"].get<std::string>(),
                ::testing::MatchesRegex("story reloaded in [0-9]+ ms: 2 files, 7 followers, "
                                        "14 choice sets, 18 replies, 41 tmeets.*"));
    EXPECT_EQ(homePageFind(game, "一号の新しいホーム").size(), 1u);
    EXPECT_EQ(homePageFind(game, "一号のホーム").size(), 0u);

    // A syntax error, saved in place: reported with its file, line, the line itself and
    // a caret; the game goes on with the book it has.
    const std::string brokenLine = "reply got_neutral -> | 一号の答え（ふつう）";
    const std::string broken =
        replaced(edited, "reply got_neutral -> chain | 一号の答え（ふつう）", brokenLine);
    const int line = lineOf(broken, brokenLine);
    ASSERT_GT(line, 0);
    saveInPlace(followers_, broken);
    const std::vector<json> failure = untilLogged(game, "story not reloaded");
    const std::string where = followers_.string() + ":" + std::to_string(line) + ":19: error: ";
    std::string number = std::to_string(line);
    number.insert(0, 4 - number.size(), ' ');
    const std::string quoted = where + "\"->\" needs the name it leads to\n" + number + " | " +
                               brokenLine + "\n     |" + std::string(19, ' ') + "^";
    bool reported = false;
    for (const json& entry : failure) {
        reported = reported || (entry["level"] == "error" && entry["message"] == quoted);
    }
    EXPECT_TRUE(reported) << "expected\n" << quoted << "\namong\n" << json(failure).dump(1);
    EXPECT_THAT(game.errors(), HasSubstr("E/dev: " + quoted));
    EXPECT_EQ(homePageFind(game, "一号の新しいホーム").size(), 1u);
    EXPECT_TRUE(game("advance 2").value("ok", false));

    // Fixed (with one more change, to see that the fix is what the game now plays).
    saveInPlace(followers_, replaced(edited, "一号の新しいホーム", "一号の直したホーム"));
    untilLogged(game, "story reloaded");
    EXPECT_EQ(homePageFind(game, "一号の直したホーム").size(), 1u);

    // The dev book's folder goes with the game; the story is the author's and stays.
    const std::string errors = game.errors();
    const std::string marker = "the book goes to ";
    const std::size_t at = errors.find(marker);
    ASSERT_NE(at, std::string::npos) << errors;
    const fs::path book =
        errors.substr(at + marker.size(), errors.find('\n', at) - at - marker.size());
    EXPECT_TRUE(fs::exists(book)) << book;
    EXPECT_EQ(game.finish(), 0) << game.transcript();
    EXPECT_FALSE(fs::exists(book.parent_path())) << book;
    EXPECT_TRUE(fs::exists(followers_));
}

}  // namespace
}  // namespace headless::test
