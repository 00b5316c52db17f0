// The game's own files missing at a start or going missing in play: the built lumora
// program on a copy of res/ from which the test takes a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/headless/DirectoryTest.h"
#include "tests/headless/LumoraRun.h"
#include "tests/support/LinkedRes.h"

namespace headless::test {
namespace {

namespace fs = std::filesystem;

class DataFaultGame : public DirectoryTest {
  protected:
    void SetUp() override {
        DirectoryTest::SetUp();
        lumora::test::linkResources(LUMORA_BUILT_RES, dir / "game" / "res");
    }
    std::vector<std::string> args() const {
        return {"--save-dir", (dir / "save").string(), "--data-dir", (dir / "game").string()};
    }
    // Where the file the game names lies in the copy: its names start at res/ or, for
    // the pictures and sounds that res/ holds, inside it.
    fs::path place(const std::string& file) const {
        return dir / "game" / (file.rfind("res/", 0) == 0 ? file : "res/" + file);
    }
    void take(const std::string& file) { fs::remove(place(file)); }
};

TEST_F(DataFaultGame, AFirstStartWithoutALayoutStopsBeforeAnyScreenNamingIt) {
    take("res/OpScene.csb");
    const LumoraRun r = runLumora(dir, args(), "wait-screen 2 20\nscreen\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.ready.is_null()) << "no screen was shown: " << r.ready;
    EXPECT_NE(r.errors.find("lumora: a file of the game cannot be used: res/OpScene.csb: layout "
                            "file not found"),
              std::string::npos)
        << r.errors;
}

// A file taken while the game runs: the command that meets it gets its reply, the next
// line names the file, and the run ends through the quit sequence with exit code 3.
TEST_F(DataFaultGame, AFileTakenInPlayStopsTheGameNamingIt) {
    struct Case {
        const char* name;
        std::vector<std::string> before;  // commands before the file is taken
        const char* file;                 // as the game names it
        std::string command;              // the command that meets the missing file
    };
    const Case cases[] = {
        // The splash and the loading screen lead to the opening, whose layout is gone.
        {"screen", {}, "res/OpScene.csb", "advance 10"},
        {"bar", {}, "res/Header.csb", "switch-screen 13"},
        {"dialog", {"switch-screen 13", "wait-screen 13 5"}, "res/DialogHelp.csb", "tap btnHowTo"},
        // A tap's sound is looked up in the sound table, read anew each time.
        {"sounds", {"switch-screen 13", "wait-screen 13 5"}, "sounds.plist", "tap btnHowTo"},
        // The timeline's first post shows a picture of the book's
        // (its list fills the cells on the screen's first frame).
        {"picture", {"switch-screen 6"}, "jpg/cafe_counter.jpg", "advance 0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path save = dir / c.name;
        std::vector<std::string> a = args();
        a[1] = save.string();
        LumoraSession game(dir, a);
        ASSERT_TRUE(game.running());
        for (const std::string& command : c.before)
            ASSERT_EQ(game(command)["ok"], true) << command << "\n" << game.transcript();
        take(c.file);

        // The command's own reply, then the line of the fault.
        const nlohmann::json met = game(c.command);
        EXPECT_FALSE(met.contains("data_fault")) << met;
        const nlohmann::json fault = game.next();
        EXPECT_EQ(fault["ok"], false) << game.transcript();
        EXPECT_EQ(fault["data_fault"], c.file) << game.transcript();
        EXPECT_NE(fault.value("error", "").find(c.file), std::string::npos) << fault;
        EXPECT_EQ(game.finish(), 3) << game.transcript() << game.errors();
        EXPECT_NE(game.errors().find("lumora: a file of the game cannot be used: " +
                                     fault.value("error", "?")),
                  std::string::npos)
            << game.errors();
        fs::create_symlink(LUMORA_BUILT_RES / fs::relative(place(c.file), dir / "game" / "res"),
                           place(c.file));

        // The quit sequence ran on the way out: it stores when the game went away.
        const LumoraRun after = runLumora(dir, a, "get background_time\n");
        EXPECT_EQ(after.exitCode, 0) << after.errors;
        EXPECT_GT(after[0].value("value", 0), 0) << after[0];
    }
}

}  // namespace
}  // namespace headless::test
