// The game end to end: the built lumora program driven by command scripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/headless/LumoraRun.h"

namespace headless::test {
namespace {

namespace fs = std::filesystem;

// 2026-06-01 21:30:00 in Japan.
constexpr const char* kJapan2130 = "1780317000";

// Follower 1 waits 250 s for an answer after the tutorial.
constexpr const char* kWaitingFollower =
    "set tutorial_end bool true\n"
    "set follower_release1 bool true\n"
    "set reply_line_index1 int 1\n"
    "set reply_line1_0 string 01/010103000011767225600\n"
    "set reply_time1 int 250\n";
// A command answers with one reply, so the five lines above take r[0] to r[4] and the test's own
// first command answers at r[5]. A line added to kWaitingFollower must be counted here too.
constexpr std::size_t kWaitingFollowerLines = 5;

// A test may call run() more than once: the runs share one save folder, so a later launch finds
// what an earlier one stored. Several tests below prepare a save in a first run and check the
// second.
class GameScript : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name keeps the tests of one process apart, and the pid keeps processes
        // running at the same time apart.
        dir = fs::temp_directory_path() /
              (std::string("lumora-script-") + info->name() + "-" + std::to_string(getpid()));
        // Clears what a failed run with the same name and pid left. The folder isn't made again
        // here: runLumora creates it, and a test that writes a file before its first run must do
        // so itself.
        fs::remove_all(dir);
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir);
    }
    LumoraRun run(const std::string& script, std::vector<std::string> args = {}) {
        // The save folder goes in front, and the test's own arguments follow it.
        args.insert(args.begin(), {"--save-dir", (dir / "save").string()});
        return runLumora(dir, args, script);
    }

    fs::path dir;
};

TEST_F(GameScript, AFirstLaunchPlaysSplashAndLoadingThenTheOpeningWithItsMusicOnce) {
    // The replies are counted from the first command: r[0], r[2] and r[4] are the screens, r[5]
    // and r[7] the two audio calls, r[8] and r[9] the two logs.
    const LumoraRun r =
        run("screen\n"
            "wait-screen 1 10\n"
            "screen\n"
            "wait-screen 2 20\n"
            "screen\n"
            "audio\n"
            "advance 2\n"
            "audio\n"
            "log\n"
            "log\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.ready["ready"], true);
    EXPECT_EQ(r[0]["screen"], 0);
    EXPECT_EQ(r[0]["previous"], 0);
    EXPECT_EQ(r[2]["screen"], 1);
    EXPECT_EQ(r[2]["previous"], 0);
    EXPECT_EQ(r[4]["screen"], 2);
    EXPECT_EQ(r[4]["previous"], 1);
    EXPECT_EQ(r[4]["class"], "OpeningScene");

    // The audio reply lists the starts since the call before it. The first holds the opening's one
    // start, and the second, 2 s later, must be empty.
    ASSERT_EQ(r[5]["music_started"].size(), 1u) << r[5];
    EXPECT_EQ(r[5]["music_started"][0]["id"], 1);
    EXPECT_EQ(r[5]["music_started"][0]["loop"], true);
    EXPECT_EQ(r[5]["music"]["playing"], true);
    EXPECT_EQ(r[5]["play_bgm_id"], 1);
    EXPECT_TRUE(r[7]["music_started"].empty()) << "the music goes on without a restart";

    bool splashEnded = false;
    for (const auto& line : r[8]["lines"])
        splashEnded = splashEnded || (line["tag"] == "splash" && line["message"] == "splashおわり");
    EXPECT_TRUE(splashEnded) << r[8];
    EXPECT_TRUE(r[9]["lines"].empty()) << "each log call returns the lines since the last";
    // The script ends without quit, so one more reply follows those of the ten commands and tells
    // that the input ran out.
    EXPECT_EQ(r.replies.back()["end_of_input"], true);
}

// Time moves in whole frames of 1/60 s, a remainder carried to the next advance, and
// Unix time keeps up with the frames exactly.
TEST_F(GameScript, TimeMovesInWholeFramesAndUnixTimeKeepsUp) {
    // 1 s is 60 frames. 0.01 s is 0.6 of a frame, so the first such step runs none and the second,
    // with 1.2 due, runs one and carries 0.2. 59 s add 3540, which makes 60 + 0 + 1 + 3540 = 3601.
    const LumoraRun r = run("advance 1\nadvance 0.01\nadvance 0.01\nadvance 59\n");
    const long long start = r.ready["time"];
    // Frames of the step, then whole seconds since the start: 61 frames are still 1 s, and 3601
    // frames are 60 s.
    const std::pair<int, long long> expected[] = {{60, 1}, {0, 1}, {1, 1}, {3540, 60}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(r[i]["frames"], expected[i].first) << i;
        EXPECT_EQ(r[i]["time"], start + expected[i].second) << i;
    }
    EXPECT_EQ(r[3]["total_frames"], 3601);
}

TEST_F(GameScript, ALaunchAfterTheOpeningWasShownGoesToTheTimeline) {
    // The first run leaves the flag in the save and quits. The second starts from that save and
    // must come to screen 6 straight from screen 1, without the opening's screen 2 between.
    EXPECT_EQ(run("set show_opening bool true\nquit\n").exitCode, 0);
    const LumoraRun r = run("wait-screen 6 20\nscreen\n");
    EXPECT_EQ(r.exitCode, 0) << r[0];
    EXPECT_EQ(r[1]["screen"], 6);
    EXPECT_EQ(r[1]["previous"], 1);
}

// Going to the background schedules the answer's notification when it falls due
// between 08:00 and 22:59 in Japan; coming back 100 s later shortens the wait by them.
TEST_F(GameScript, TheTimeAwayShortensTheWaitAndTheAnswerIsAnnouncedInTheDay) {
    struct Case {
        const char* what;
        const char* clock;
        bool announced;
    };
    // 21:30 plus 249 s is 21:34:09, inside the hours for notifications. The other clock stands at
    // 22:56, and 249 s later it is 23:00:09, just past them.
    const Case cases[] = {
        {"due at 21:34", kJapan2130, true}, {"due at 23:00", "1780322160", false},  // 22:56 + 249 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the fixture's one folder, so it is emptied to give the second a fresh
        // save as well.
        fs::remove_all(dir);
        const LumoraRun r = run(std::string(kWaitingFollower) +
                                    "background\n"
                                    "notifications\n"
                                    "foreground 100\n"
                                    "get reply_time1\n"
                                    "notifications\n",
                                {"--clock", c.clock});
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        // From here the replies are background at r[at], the scheduled notifications at + 1,
        // foreground at + 2, the wait left at + 3 and the notifications again at + 4.
        const std::size_t at = kWaitingFollowerLines;
        // Setting the save values takes no game time: the clock still shows its starting second
        // when the game goes to the background.
        EXPECT_EQ(r[at]["time"], std::stoll(c.clock));
        const auto& scheduled = r[at + 1]["notifications"];
        if (c.announced) {
            ASSERT_EQ(scheduled.size(), 1u) << r[at + 1];
            EXPECT_EQ(scheduled[0]["id"], 1);
            EXPECT_EQ(scheduled[0]["delay"], 249);
            const std::string text = scheduled[0]["text"];
            EXPECT_FALSE(text.empty());
            // A "%s" left in the text would mean that its placeholder was never filled in.
            EXPECT_EQ(text.find("%s"), std::string::npos) << text;
        } else {
            EXPECT_TRUE(scheduled.empty()) << r[at + 1];
        }
        EXPECT_EQ(r[at + 2]["time"], std::stoll(c.clock) + 100);
        // The 250 s set at the start less the 100 s away.
        EXPECT_EQ(r[at + 3]["value"], 150);
        EXPECT_TRUE(r[at + 4]["notifications"].empty()) << "coming back withdraws them";
    }
}

TEST_F(GameScript, EveryLaunchForgetsTheMusicThatWasPlaying) {
    // The id 4 is put into the save by hand, as if music had been playing at the end of the first
    // run. The next launch must read 0 before the opening starts its own music, id 1.
    EXPECT_EQ(run("set play_bgm_id int 4\nquit\n").exitCode, 0);
    const LumoraRun r = run("get play_bgm_id\nwait-screen 2 20\naudio\n");
    EXPECT_EQ(r[0]["value"], 0);
    ASSERT_EQ(r[2]["music_started"].size(), 1u) << r[2];
    EXPECT_EQ(r[2]["music_started"][0]["id"], 1);
}

TEST_F(GameScript, WithMusicOffNothingStarts) {
    EXPECT_EQ(run("set bgm_on bool false\nquit\n").exitCode, 0);
    const LumoraRun r = run("wait-screen 2 20\naudio\n");
    EXPECT_TRUE(r[1]["music_started"].empty()) << r[1];
    EXPECT_EQ(r[1]["music"]["playing"], false);
    // The id stays 0 as well, so the save doesn't name music that never started.
    EXPECT_EQ(r[1]["play_bgm_id"], 0);
}

TEST_F(GameScript, BadCommandsAnswerWithAnErrorAndTheRunGoesOnButFails) {
    // Commands with the exact error expected. The script is built in this order, so entry i
    // answers at r[i].
    const std::pair<const char*, const char*> commands[] = {
        {"fly", "unknown command: fly (help lists them)"},
        {"advance soon", "SECONDS is not a number: soon"},
        {"advance", "missing SECONDS"},
        {"advance 1 2", "unexpected argument: 2"},
        {"tap", "missing PATH"},
        {"tap nowhere", "no node \"nowhere\" in the scene"},
        {"wait-screen 15 1", "ID must be a whole number from 0 to 14: 15"},
        {"text hello", "no edit box has focus (tap one first)"},
        {"key tab", "unknown KEY tab (help lists the keys)"},
        {"key return ctrl", "the only modifier is alt: ctrl"},
        {"set reply_time1 int ten", "value for reply_time1 is not an int: ten"},
        {"get nothing_here", "unknown save key: nothing_here"},
        {"foreground 10", "the game is not in the background (background first)"},
        {"advance 1000", "the clock would leave the save store's range (1970 to 2038-01-19)"},
    };
    std::string script;
    for (const auto& [command, error] : commands)
        script += std::string(command) + "\n";
    // These two stand outside the table: the screenshot's error is matched in part, and screen is
    // a good command that shows the loop still answers.
    script += "screenshot no-such-dir/shot.png\nscreen\n";

    // The clock starts 647 s before 2147483647, the last second a signed 32-bit time can hold, so
    // "advance 1000" in the table would pass it. The commands before it fail and leave the clock
    // where it is.
    const LumoraRun r = run(script, {"--clock", "2147483000"});
    // One failed command is enough for exit code 1, even though the last command succeeds.
    EXPECT_EQ(r.exitCode, 1);
    std::size_t i = 0;
    for (const auto& [command, error] : commands) {
        EXPECT_EQ(r[i]["ok"], false) << command;
        EXPECT_EQ(r[i]["error"], error) << command;
        ++i;
    }
    // i has moved past the table: r[i] is the screenshot's reply and r[i + 1] that of screen.
    EXPECT_EQ(r[i]["ok"], false);
    EXPECT_NE(r[i]["error"].get<std::string>().find("no-such-dir does not exist"),
              std::string::npos)
        << r[i];
    EXPECT_EQ(r[i + 1]["ok"], true) << "the loop went on";
}

TEST_F(GameScript, AScreenshotIsAPngOfTheWholeWindow) {
    // The test doesn't make this folder. The name given to the command is taken relative to it,
    // and the reply gives the full path.
    const fs::path shots = dir / "shots";
    const LumoraRun r =
        run("advance 1\nscreenshot splash.png\n", {"--screenshots", shots.string()});
    ASSERT_EQ(r[1]["ok"], true) << r[1];
    EXPECT_EQ(r[1]["file"], (shots / "splash.png").string());
    std::ifstream png(shots / "splash.png", std::ios::binary);
    // A PNG opens with an 8-byte signature holding "PNG" at bytes 1 to 3. The length and type of
    // the IHDR chunk follow, then the width at byte 16 and the height at byte 20, so 24 bytes are
    // enough.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // The stream also turns false when the file has fewer than 24 bytes, so the header isn't
    // looked at half filled.
    ASSERT_TRUE(png) << "no PNG written";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 1, 3), "PNG");
    // PNG numbers are big-endian: the width bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640. The array
    // is unsigned so that bytes from 128 up don't turn negative.
    auto big = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    EXPECT_EQ(big(16), 640);
    EXPECT_EQ(big(20), 1136);
}

TEST_F(GameScript, UnusableSettingsOrScriptStopTheGameAtOnce) {
    // The settings file is written before the first run, which would otherwise be what creates the
    // folder.
    fs::create_directories(dir);
    std::ofstream(dir / "bad.conf") << "this line sets nothing\n";
    const LumoraRun badConfig = run("screen\n", {"--config", (dir / "bad.conf").string()});
    // Exit code 2 tells a start refused for its settings from a run in which a command failed,
    // which ends with 1.
    EXPECT_EQ(badConfig.exitCode, 2);
    EXPECT_NE(badConfig.errors.find("bad.conf"), std::string::npos) << badConfig.errors;
    EXPECT_TRUE(badConfig.replies.empty());

    const LumoraRun badZone = run("screen\n", {"--tz", "Nowhere/Town"});
    EXPECT_EQ(badZone.exitCode, 2);
    EXPECT_NE(badZone.errors.find("no such time zone: Nowhere/Town"), std::string::npos);
}

}  // namespace
}  // namespace headless::test
