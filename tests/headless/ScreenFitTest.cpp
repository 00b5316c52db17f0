// Every screen follows the window's shape at once: after a resize the header meets the
// window's top, the footer its bottom, and the list fills what lies between.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/headless/DirectoryTest.h"
#include "tests/headless/LumoraRun.h"

namespace headless::test {
namespace {

namespace fs = std::filesystem;

constexpr double kHeaderHeight = 116;
constexpr double kFooterHeight = 75;

class ScreenFit : public DirectoryTest {
  protected:
    // The top edge of the node at path, in design points.
    static double top(const nlohmann::json& reply) {
        return reply["tree"]["y"].get<double>() + reply["tree"]["height"].get<double>();
    }
};

TEST_F(ScreenFit, EveryListScreenFollowsATallerAndAShorterWindowAtOnce) {
    LumoraSession game(dir, {"--save-dir", (dir / "save").string()});
    ASSERT_TRUE(game.running()) << game.errors();
    for (const char* setup :
         {"set tutorial_end bool true", "set follower_release1 bool true",
          "set reply_line_index1 int 1", "set reply_line1_0 string 01/010103000011767225600"})
        ASSERT_EQ(game(setup)["ok"], true) << setup;

    struct Case {
        const char* name;
        int screen;
        bool header;  // the home page has none: its list runs to the top
    };
    const Case cases[] = {{"timeline", 6, true},  {"conversation", 7, true}, {"home", 8, false},
                          {"talk list", 9, true}, {"news", 10, true},        {"my page", 13, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(game("window 640 1136")["ok"], true);
        ASSERT_EQ(game("switch-screen " + std::to_string(c.screen) + " 1")["ok"], true);
        ASSERT_EQ(game("wait-screen " + std::to_string(c.screen) + " 5")["ok"], true)
            << game.transcript();
        game("advance 0.5");
        for (int height : {1400, 900, 1136}) {
            SCOPED_TRACE(height);
            const nlohmann::json resized = game("window 640 " + std::to_string(height));
            ASSERT_EQ(resized["design_height"], height) << resized;
            // No frame runs in between: the layout follows the resize itself.
            const nlohmann::json layer = game("tree");
            ASSERT_EQ(layer["ok"], true) << layer;
            EXPECT_EQ(top(layer), height);
            if (c.header) {
                const nlohmann::json header = game("tree #2001");
                ASSERT_EQ(header["ok"], true) << header;
                EXPECT_EQ(top(header), height);
            }
            const nlohmann::json footer = game("tree #2002");
            if (footer["ok"] == true) {
                EXPECT_EQ(footer["tree"]["y"], 0) << footer;
            }
            const nlohmann::json list = game("tree #2000");
            if (list["ok"] == true && c.screen != 7) {
                EXPECT_EQ(top(list), height - (c.header ? kHeaderHeight : 0)) << list["tree"]["y"];
            }
            if (list["ok"] == true && c.screen == 6) {
                EXPECT_EQ(list["tree"]["y"], kFooterHeight);
            }
        }
    }
    // Screens without a footer or a list answer those trees with an error: no exit code.
    game.finish();
}

TEST_F(ScreenFit, ADialogAndTheScreenshotFollowTheWindow) {
    LumoraSession game(
        dir, {"--save-dir", (dir / "save").string(), "--screenshots", (dir / "shots").string()});
    ASSERT_TRUE(game.running()) << game.errors();
    fs::create_directories(dir / "shots");
    ASSERT_EQ(game("set tutorial_end bool true")["ok"], true);
    ASSERT_EQ(game("switch-screen 13")["ok"], true);
    ASSERT_EQ(game("wait-screen 13 5")["ok"], true) << game.transcript();
    game("advance 0.5");
    // The help dialog of my page, opened in the design window, then the window grows.
    ASSERT_EQ(game("tap btnHowTo")["ok"], true) << game.transcript();
    game("advance 0.5");
    const nlohmann::json panel = game("tree DialogHelp/bg/spriteDialog");
    ASSERT_EQ(panel["ok"], true) << game.transcript();
    ASSERT_EQ(game("window 640 1400")["ok"], true);
    const nlohmann::json moved = game("tree DialogHelp/bg/spriteDialog");
    ASSERT_EQ(moved["ok"], true) << moved;
    EXPECT_EQ(top(moved) - top(panel), 1400 - 1136) << "the dialog keeps its place below the top";
    const nlohmann::json shot = game("screenshot tall.png");
    ASSERT_EQ(shot["ok"], true) << shot;
    EXPECT_EQ(game("window 100 1136")["ok"], false) << "narrower than the real window can be";
    EXPECT_EQ(game.finish(), 1) << "the refused size counts as a failed command";
    // A PNG's size is in its header: width and height at bytes 16..23, big-endian.
    std::FILE* png = std::fopen((dir / "shots" / "tall.png").c_str(), "rb");
    ASSERT_NE(png, nullptr);
    unsigned char header[24] = {};
    ASSERT_EQ(std::fread(header, 1, sizeof header, png), sizeof header);
    std::fclose(png);
    const auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 640);
    EXPECT_EQ(be32(20), 1400);
}

}  // namespace
}  // namespace headless::test

namespace headless::test {
namespace {

TEST(StatusBar, TheClockShowsTheLocalTimeAndMovesOn) {
    const fs::path dir = fs::temp_directory_path() / ("lumora-clock-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Case {
        const char* zone;
        const char* shown;
        const char* aMinuteLater;
    } const cases[] = {{"Asia/Tokyo", "21:30", "21:31"}, {"UTC", "12:30", "12:31"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // 2026-06-01 12:30:00 UTC.
        const LumoraRun r = runLumora(
            dir, {"--save-dir", (dir / c.zone).string(), "--clock", "1780317000", "--tz", c.zone},
            "set tutorial_end bool true\nswitch-screen 6\n"
            "wait-screen 6 5\ntree Header/spriteStatus/labelClock\n"
            "advance 60\ntree Header/spriteStatus/labelClock\n");
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_EQ(r[3]["tree"]["text"], c.shown) << r[3];
        EXPECT_EQ(r[5]["tree"]["text"], c.aMinuteLater) << r[5];
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace headless::test
