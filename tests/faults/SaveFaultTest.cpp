// Saves that lie or cannot be read, met by the built game at launch. Every case starts
// from a player's real progress (a conversation under way, posts on the timeline),
// damages the save or its surroundings between two runs, and ends the same way: the
// game plays on (a minute on the timeline, a tap on a post), and the progress is either
// intact or kept aside byte for byte, never written over.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "tests/faults/GameProcess.h"
#include "tests/faults/SaveModel.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kStart = 1780282800;  // the headless clock's default start
constexpr int kTenDays = 10 * 24 * 3600;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SaveFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testDirectory();
        engine::setLogLevel(engine::LogLevel::Warning);
    }
    void TearDown() override {
        engine::setLogLevel(engine::LogLevel::Debug);
        game_.kill();
        other_.kill();
        if (!HasFailure())
            fs::remove_all(root_);
    }

    void begin(const std::string& name) {
        game_.kill();
        dir_ = root_ / (std::to_string(++cases_) + "-" + name);
        fs::create_directories(dir_);
    }
    fs::path saveDir() const { return dir_ / "save"; }
    fs::path savePath() const { return saveDir() / "save.db"; }

    void launch(GameProcess& game, std::int64_t clock = kStart) {
        GameProcess::Options options;
        options.dir = dir_;
        options.args = {"--save-dir", saveDir().string(),   "--book", LUMORA_CONVERSATIONS_BOOK,
                        "--clock",    std::to_string(clock)};
        std::string error;
        ASSERT_TRUE(game.start(options, error)) << error;
        ASSERT_TRUE(game.waitReady(30)) << game.errors();
        ASSERT_EQ(game.ready().value("ok", false), true) << game.ready();
    }

    json must(const std::string& command) { return mustCall(game_, command); }

    int closeDialogs() { return faults::closeDialogs(game_); }

    // A first start that goes straight to follower 1's conversation.
    void launchIntoConversation() {
        launch(game_);
        must("wait-screen 0 5");
        faults::enterConversation(game_, 1);
    }

    // A run that leaves real progress: two exchanges with follower 1, the timeline a
    // minute on, and a reply of the player's still waiting for its answer.
    void makeProgress() {
        launchIntoConversation();
        for (const char* choice : {"F1 cool", "F1 quick"}) {
            must("tap btnOpen");
            must("advance 0.5");
            must(std::string("tap-text ") + choice);
            must("advance 3.5");
        }
        must("advance 61");
        closeDialogs();
        must("tap btnOpen");
        must("advance 0.5");
        must("tap Reply/spriteChoice/spriteBg/btnChoice00");
        must("advance 0.5");
        must("set show_opening bool true");
        ASSERT_NE(game_.quit(), -1);
        progress_ = SaveFile(saveDir(), dir_ / "inspect-before")
                        .values({"time_line_index", "reply_line_index1", "reply_time1",
                                 "tutorial_end", "time_line0", "reply_line1_0"});
        ASSERT_GT(progress_.at("time_line_index").get<int>(), 1);
        ASSERT_GT(progress_.at("reply_time1").get<int>(), 0) << "a reply waits for its answer";
    }

    // Edits the save between runs with the game's own store.
    void edit(const std::function<void(engine::KeyValueStore&)>& change) {
        engine::KeyValueStore store(savePath().string());
        ASSERT_TRUE(store.openReport().available) << store.openReport().error;
        change(store);
        ASSERT_TRUE(store.checkpoint());
    }

    // The game plays on: a minute on the timeline and a tap on a post.
    void playsOn() {
        must("switch-screen 6");
        must("advance 0.5");
        closeDialogs();
        must("advance 60");
        closeDialogs();
        const json tapped = game_.call("tap #2000/highlight[0]");
        EXPECT_EQ(tapped.value("ok", false), true) << tapped.dump().substr(0, 300);
        EXPECT_TRUE(tapped.value("handler", json()).is_string()) << "a post took the tap";
        must("advance 1");
        must("screen");
    }

    int notices(const std::string& text) {
        return static_cast<int>(game_.call("find " + text).value("matches", json::array()).size());
    }

    fs::path root_;
    fs::path dir_;
    int cases_ = 0;
    GameProcess game_;
    GameProcess other_;
    Values progress_;
};

void removeSave(const fs::path& file) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(file.string() + suffix);
}

// Damaged content is moved aside byte for byte, a fresh game starts and the player
// is told where the copy is.
TEST_F(SaveFaultTest, ADamagedSaveIsKeptAsideByteForByteAndThePlayerIsTold) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& file);
    };
    const Case cases[] = {
        {"garbage",
         [](const fs::path& file) {
             removeSave(file);
             std::ofstream(file, std::ios::binary) << std::string(3000, 'z');
         }},
        {"the right names with other declared types",
         [](const fs::path& file) {
             removeSave(file);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(db,
                                    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type "
                                    "INTEGER NOT NULL, value TEXT) WITHOUT ROWID;"
                                    "INSERT INTO kv VALUES ('time_line_index', 1, 123);"
                                    "INSERT INTO kv VALUES ('tutorial_end', 0, 1);",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin("damaged");
        makeProgress();
        c.damage(savePath());
        const std::string damaged = readBytes(savePath());
        ASSERT_FALSE(damaged.empty());

        launch(game_);
        must("wait-screen 2 10");  // a fresh game: the opening
        must("advance 1");
        EXPECT_EQ(notices("セーブデータが壊れていたため"), 1);
        const std::vector<fs::path> kept = filesContaining(saveDir(), ".corrupt-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(notices(kept.front().filename().string()), 1) << "it says where";
        EXPECT_TRUE(readBytes(kept.front()) == damaged) << "kept byte for byte";
        closeDialogs();
        playsOn();
        EXPECT_NE(game_.quit(), -1);
        EXPECT_TRUE(readBytes(kept.front()) == damaged);
    }
}

// A save that is there but cannot be read is never written over: the game plays on
// without saving, says so, and the next launch that can read it goes on from it.
TEST_F(SaveFaultTest, ASaveThatCannotBeReadIsPlayedWithoutSavingAndLeftAsItWas) {
    struct Case {
        const char* name;
        bool bindsRoot;  // permissions do not stop root
        std::function<void(const fs::path& dir)> block;
        std::function<void(const fs::path& dir)> unblock;
    };
    const Case cases[] = {
        {"a sidecar that is a directory", true,
         [](const fs::path& dir) {
             fs::remove(dir / "save.db-wal");
             fs::create_directories(dir / "save.db-wal");
         },
         [](const fs::path& dir) { fs::remove_all(dir / "save.db-wal"); }},
        {"a save file that may not be read", false,
         [](const fs::path& dir) { fs::permissions(dir / "save.db", fs::perms::none); },
         [](const fs::path& dir) {
             fs::permissions(dir / "save.db", fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"a save directory that may not be searched", false,
         [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_read); },
         [](const fs::path& dir) { fs::permissions(dir, fs::perms::owner_all); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bindsRoot && ::geteuid() == 0)
            continue;
        begin("unreadable");
        makeProgress();
        const std::string before = readBytes(savePath());
        c.block(saveDir());

        launch(game_);
        EXPECT_NE(game_.errors().find("playing without saving"), std::string::npos)
            << game_.errors();
        must("wait-screen 2 10");  // nothing was read: a fresh game
        must("advance 1");
        EXPECT_EQ(notices("今回のプレイは保存されません"), 1);
        EXPECT_EQ(notices("空き容量"), 0) << "not blamed on the disk";
        closeDialogs();
        playsOn();
        EXPECT_NE(game_.quit(), -1);

        c.unblock(saveDir());
        EXPECT_TRUE(readBytes(savePath()) == before) << "left byte for byte";
        EXPECT_TRUE(filesContaining(saveDir(), ".corrupt-").empty());
        launch(game_);
        EXPECT_EQ(must("get time_line_index")["value"], progress_.at("time_line_index"));
        EXPECT_EQ(must("get reply_line_index1")["value"], progress_.at("reply_line_index1"));
        game_.kill();
    }
}

// A second copy on the same save tells and ends; the first plays on and saves.
TEST_F(SaveFaultTest, ASecondCopyOnTheSameSaveEndsAndTheFirstPlaysOn) {
    begin("two-copies");
    makeProgress();
    launch(game_);
    must("wait-screen 6 10");

    GameProcess::Options options;
    options.dir = dir_ / "second";
    fs::create_directories(options.dir);
    options.args = {"--save-dir", saveDir().string(), "--book", LUMORA_CONVERSATIONS_BOOK};
    std::string error;
    ASSERT_TRUE(other_.start(options, error)) << error;
    EXPECT_FALSE(other_.waitReady(30)) << "the second copy never starts a game";
    EXPECT_EQ(other_.quit(5), 2);
    EXPECT_NE(other_.errors().find("already running"), std::string::npos) << other_.errors();

    closeDialogs();
    playsOn();
    must("flush");
    const json lines = must("get time_line_index");
    EXPECT_GT(lines["value"].get<int>(), progress_.at("time_line_index").get<int>());
    game_.kill();  // a killed holder leaves no lock behind
    launch(game_);
    EXPECT_EQ(must("get time_line_index")["value"], lines["value"]);
}

// A pick's reply line and its gauge move are saved together: a game killed while the
// effect still flies keeps both, so quitting at once never makes a hot reply free.
TEST_F(SaveFaultTest, APickAndItsGaugeMoveSurviveAKillTogether) {
    begin("pick-kill");
    launchIntoConversation();
    const float gauge = must("get follower_fire_gauge1")["value"].get<float>();
    const int lines = must("get reply_line_index1")["value"].get<int>();
    must("tap btnOpen");
    must("advance 0.5");
    must("tap-text F1 hot");
    must("advance 0.1");  // the effect flies for about two seconds
    game_.kill();

    launch(game_);
    EXPECT_EQ(must("get reply_line_index1")["value"], lines + 1);
    EXPECT_FLOAT_EQ(must("get follower_fire_gauge1")["value"].get<float>(), gauge + 5);
    game_.kill();
}

// Counts and waits that no game writes: each is repaired or saturates, so the game
// neither hangs nor loses what is stored, and an overdue answer arrives at once.
TEST_F(SaveFaultTest, CountsAndWaitsThatLieAreRepairedAndPlayGoesOn) {
    struct Case {
        const char* name;
        void (*lie)(engine::KeyValueStore& store);
        std::int64_t awaySeconds;
    };
    const Case cases[] = {
        {"a feed count of a billion",
         [](engine::KeyValueStore& s) { s.setIntegerForKey("time_line_index", 1000000000); }, 0},
        {"a negative feed count",
         [](engine::KeyValueStore& s) { s.setIntegerForKey("time_line_index", -7); }, 0},
        {"a reply-line count of a billion",
         [](engine::KeyValueStore& s) { s.setIntegerForKey("reply_line_index1", 1000000000); }, 0},
        {"an overdue wait of INT_MIN",
         [](engine::KeyValueStore& s) { s.setIntegerForKey("reply_time1", INT_MIN); }, 0},
        {"a long overdue wait and ten days away",
         [](engine::KeyValueStore& s) { s.setIntegerForKey("reply_time1", -2147483000); },
         kTenDays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        begin("lies");
        makeProgress();
        edit(c.lie);

        launch(game_, kStart + c.awaySeconds);
        must("wait-screen 6 10");
        // The count of what is stored, and the posts the launch adds.
        const int feed = must("get time_line_index")["value"].get<int>();
        EXPECT_GE(feed, progress_.at("time_line_index").get<int>());
        EXPECT_LT(feed, progress_.at("time_line_index").get<int>() + 5);
        must("advance 4");  // a sound wait is 3 s; one that wrapped would be years
        EXPECT_EQ(must("get reply_line_index1")["value"],
                  progress_.at("reply_line_index1").get<int>() + 1)
            << "the waiting answer arrived";
        EXPECT_EQ(must("get time_line0")["value"], progress_.at("time_line0"));
        closeDialogs();
        playsOn();
        EXPECT_EQ(must("get time_line0")["value"], progress_.at("time_line0"))
            << "no post went over a stored one";
        game_.kill();
    }
}

}  // namespace
}  // namespace faults
