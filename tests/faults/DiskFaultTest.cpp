// A save directory that fills up or turns read-only while the game runs. The built
// game runs with the disk-fault library preloaded (DiskFaults.cpp), which makes the
// system calls under SQLite fail as a full disk (ENOSPC) or a file system remounted
// read-only (EROFS) does, from the moment the test writes the fault's name into the
// control file until it removes it. Each case, for both faults:
//   - the game plays on: taps, picks and answers work, the values live in memory;
//   - the player is told once (one message dialog) and the reason is logged with the
//     file's name; the per-second tick keeps trying, and the keys stay pending;
//   - once the disk recovers the tick writes everything that was pending, and a later
//     trouble is told again;
//   - nothing flushed before is lost, also when the game is killed during the trouble.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/faults/GameProcess.h"
#include "tests/faults/SaveModel.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// The first line of the notice, which `find` looks for.
constexpr const char* kNoticeLine = "セーブデータを書き込めませんでした。";

struct Trouble {
    const char* name;     // what the control file says
    const char* symptom;  // a part of the store's error
};
const Trouble kTroubles[] = {
    {"full", "database or disk is full"},
    {"readonly", "disk I/O error"},
};

std::string asanOptions() {
    const char* given = std::getenv("ASAN_OPTIONS");
    return (given != nullptr && *given != '\0' ? std::string(given) + ":" : std::string()) +
           "verify_asan_link_order=0";
}

class DiskFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = testDirectory();
        // The store that reads the copies of the save says only what is wrong.
        engine::setLogLevel(engine::LogLevel::Warning);
    }
    void TearDown() override {
        engine::setLogLevel(engine::LogLevel::Debug);
        game_.kill();
        if (!HasFailure())
            fs::remove_all(root_);
    }

    // A fresh directory for one case's runs.
    void begin(const Trouble& trouble) {
        game_.kill();
        dir_ = root_ / (std::to_string(++cases_) + "-" + trouble.name);
        fs::create_directories(dir_);
        recover();
    }

    fs::path saveDir() const { return dir_ / "save"; }
    std::string savePath() const { return (saveDir() / "save.db").string(); }
    fs::path control() const { return dir_ / "fault"; }

    void fail(const Trouble& trouble) { std::ofstream(control()) << trouble.name; }
    void recover() { fs::remove(control()); }

    void launch(bool withFaults) {
        GameProcess::Options options;
        options.dir = dir_;
        options.args = {"--save-dir", saveDir().string(), "--book", LUMORA_CONVERSATIONS_BOOK};
        if (withFaults) {
            options.env = {
                std::string("LD_PRELOAD=") + LUMORA_DISK_FAULTS,
                "DISK_FAULTS_DIR=" + saveDir().string(),
                "DISK_FAULTS_CONTROL=" + control().string(),
                // In an AddressSanitizer build its runtime need not come first.
                "ASAN_OPTIONS=" + asanOptions(),
            };
        }
        std::string error;
        ASSERT_TRUE(game_.start(options, error)) << error;
        ASSERT_TRUE(game_.waitReady(30)) << game_.errors();
        ASSERT_EQ(game_.ready().value("ok", false), true) << game_.ready();
    }

    json must(const std::string& command) { return mustCall(game_, command); }

    int closeDialogs() { return faults::closeDialogs(game_); }

    void enterConversation(int follower) { faults::enterConversation(game_, follower); }

    // Opens the reply bar and sends the choice whose text starts with choice, then
    // waits for its answer.
    void pickAndWait(const std::string& choice) {
        must("tap btnOpen");
        must("advance 0.5");
        must("tap-text " + choice);
        must("advance 3.5");
    }

    // Flushes, then reads every watched key (which are on disk once this returns).
    Values confirmed() {
        EXPECT_EQ(game_.call("flush").value("ok", false), true);
        return readAll();
    }
    Values readAll() {
        Values out;
        for (const std::string& key : snapshotKeys())
            out[key] = game_.call("get " + key).value("value", json());
        out["reply_time42"] = game_.call("get reply_time42").value("value", json());
        return out;
    }

    int notices() {
        const json found = game_.call(std::string("find ") + kNoticeLine);
        return static_cast<int>(found.value("matches", json::array()).size());
    }

    // The log lines since the last call that contain text.
    std::vector<std::string> logLines(const std::string& text) {
        std::vector<std::string> out;
        for (const json& line : game_.call("log").value("lines", json::array())) {
            const std::string entry = line.value("level", "") + " " + line.value("tag", "") + ": " +
                                      line.value("message", "");
            if (entry.find(text) != std::string::npos)
                out.push_back(entry);
        }
        return out;
    }

    // What the killed or ended game left on disk, read through a copy.
    Values onDisk() {
        SaveFile file(saveDir(), dir_ / "inspect");
        EXPECT_TRUE(file.report().available) << file.report().error;
        EXPECT_FALSE(file.report().recovered) << file.report().problem;
        std::vector<std::string> keys = snapshotKeys();
        keys.emplace_back("reply_time42");
        return file.values(keys);
    }

    fs::path root_;
    fs::path dir_;
    int cases_ = 0;
    GameProcess game_;
};

TEST_F(DiskFaultTest, TheGamePlaysOnTellsOnceRetriesAndLosesNothing) {
    for (const Trouble& trouble : kTroubles) {
        SCOPED_TRACE(trouble.name);
        begin(trouble);
        launch(true);
        must("wait-screen 0 5");
        enterConversation(1);
        pickAndWait("F1 cool");
        must("set reply_time42 int 7");
        const Values before = confirmed();
        game_.call("log");

        // The disk fails: the first flush after it brings up the notice. The game plays
        // on behind it: a pick and its answer, all in memory.
        fail(trouble);
        must("tap btnOpen");
        must("advance 0.5");
        EXPECT_EQ(notices(), 1);
        must("advance 3");
        EXPECT_EQ(notices(), 1) << "the ticks keep failing: still one notice";
        EXPECT_EQ(closeDialogs(), 1);
        must("tap-text F1 quick");
        must("advance 2");
        EXPECT_EQ(game_.call("get reply_line_index1")["value"], 5) << "the answer came";
        EXPECT_EQ(notices(), 0) << "not told again";
        const json flush = game_.call("flush");
        EXPECT_EQ(flush.value("ok", true), false);
        EXPECT_NE(flush.value("error", "").find(savePath()), std::string::npos) << flush;
        EXPECT_NE(flush.value("error", "").find(trouble.symptom), std::string::npos) << flush;
        const std::vector<std::string> told = logLines("warning save: save file " + savePath());
        EXPECT_EQ(told.size(), 1u) << "the reason, once, with the file";
        const json set = game_.call("set reply_time42 int 8");
        EXPECT_EQ(set.value("ok", true), false) << "the set is kept, its flush fails";
        EXPECT_EQ(game_.call("get reply_time42")["value"], 8);

        must("advance 3");
        EXPECT_EQ(notices(), 0);
        EXPECT_TRUE(logLines("warning save:").empty());

        // The disk recovers: the next tick writes what was pending.
        recover();
        must("advance 1.2");
        EXPECT_EQ(logLines("Store: save file " + savePath() + " is written again").size(), 1u);
        EXPECT_EQ(notices(), 0);

        // A second trouble is told again, and recovers the same way.
        fail(trouble);
        must("advance 1.2");
        EXPECT_EQ(notices(), 1);
        recover();
        must("advance 1.2");
        const Values after = readAll();
        EXPECT_NE(differences(before, after), "") << "the game went on";
        game_.kill();  // no quit: only what the ticks wrote is on disk

        EXPECT_EQ(differences(after, onDisk()), "");
        EXPECT_TRUE(filesContaining(saveDir(), ".corrupt-").empty());
        launch(false);
        EXPECT_EQ(game_.call("get reply_line_index1")["value"], after.at("reply_line_index1"));
        EXPECT_EQ(game_.call("get reply_time42")["value"], 8);
        game_.kill();
    }
}

TEST_F(DiskFaultTest, AKillDuringTheTroubleKeepsWhatWasFlushedBefore) {
    for (const Trouble& trouble : kTroubles) {
        SCOPED_TRACE(trouble.name);
        begin(trouble);
        launch(true);
        must("wait-screen 0 5");
        enterConversation(1);
        pickAndWait("F1 cool");
        const Values before = confirmed();

        fail(trouble);
        must("tap btnOpen");
        must("advance 0.5");
        EXPECT_EQ(closeDialogs(), 1) << "the notice";
        must("tap-text F1 quick");
        must("advance 3.5");
        EXPECT_EQ(game_.call("set tl_tmeet_time int 1000").value("ok", true), false);
        game_.kill();
        recover();

        EXPECT_EQ(differences(before, onDisk()), "");
        EXPECT_TRUE(filesContaining(saveDir(), ".corrupt-").empty());
        // The game starts on what was saved and plays on from there.
        launch(false);
        EXPECT_EQ(game_.call("get reply_line_index1")["value"], before.at("reply_line_index1"));
        must("wait-screen 0 5");
        enterConversation(1);
        pickAndWait("F1 quick");
        EXPECT_EQ(game_.call("get reply_line_index1")["value"],
                  before.at("reply_line_index1").get<int>() + 2);
        EXPECT_EQ(notices(), 0);
        game_.kill();
    }
}

// The game starts while the disk is already in trouble: it goes on from the saved
// progress (a read-only save is read, never moved aside or replaced by a fresh game),
// tells the player, and writes everything once the disk recovers.
TEST_F(DiskFaultTest, ALaunchInTroubleGoesOnFromTheSave) {
    struct Case {
        const Trouble& trouble;
        bool killed;  // the last run was killed (its last flushes are in the WAL)
    };
    const Case cases[] = {{kTroubles[0], false}, {kTroubles[1], false}, {kTroubles[1], true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trouble.name) +
                     (c.killed ? ", after a kill" : ", after a quit"));
        begin(c.trouble);
        launch(false);
        must("wait-screen 0 5");
        enterConversation(1);
        pickAndWait("F1 cool");
        const Values before = confirmed();
        if (c.killed) {
            game_.kill();
        } else {
            EXPECT_NE(game_.quit(), -1) << "the run ends normally";
        }

        fail(c.trouble);
        launch(true);
        const json lines = game_.call("get reply_line_index1");
        EXPECT_EQ(lines["value"], before.at("reply_line_index1")) << "the saved progress";
        EXPECT_EQ(game_.call("get tutorial_end")["value"], true);
        must("wait-screen 0 5");
        must("switch-screen 7 1");
        must("advance 0.1");
        must("wait-screen 7 5");
        must("advance 1");
        EXPECT_EQ(notices(), 1);
        closeDialogs();
        pickAndWait("F1 quick");
        EXPECT_EQ(notices(), 0) << "told once";
        EXPECT_EQ(game_.call("get reply_line_index1")["value"],
                  before.at("reply_line_index1").get<int>() + 2);
        EXPECT_TRUE(filesContaining(saveDir(), ".corrupt-").empty());

        recover();
        must("advance 1.2");
        EXPECT_EQ(game_.call("flush").value("ok", false), true);
        const Values after = readAll();
        game_.kill();
        EXPECT_EQ(differences(after, onDisk()), "");
        EXPECT_TRUE(filesContaining(saveDir(), ".corrupt-").empty());
    }
}

}  // namespace
}  // namespace faults
