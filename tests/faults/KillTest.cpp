// The game killed (SIGKILL) at random moments of a scripted playthrough and started
// again on the same save directory, over and over: the save must open every time
// without its integrity check moving it aside, hold every value that had been flushed
// before the kill, and the game must play on from there.
//
// The playthrough runs the built lumora --headless on the conversation test book
// (tests/headless/books/conversations): follower 1's tutorial and its four picks, then
// follower 2's conversation, then a new game in a fresh save directory. Each move of the
// player (close a dialog, open the reply bar, pick, wait for the answer, enter the
// conversation) is chosen from what the screen shows, so the player finds its way from
// wherever a kill left the game. Between those moves come others that stress the save:
// writes of keys the game never touches, writes of values of hundreds of kilobytes
// (a flush of many pages), trips to the timeline and back (screen changes) and to the
// background and back (flush and checkpoint).
//
// Each move is followed by `flush` and a `get` of every key the tests watch: when those
// replies have come, the values are on disk. A round either runs to its end or is
// killed after a random delay (during the move, a screen change, a big flush, the
// confirmation, or right after it). After a kill the test reads a copy of the save
// file with the game's own store and checks it:
//   - it opens without being moved aside, and every row loads;
//   - the keys only the test writes hold the value of the last `set` that was answered,
//     or the one in flight;
//   - killed after the confirmation (nothing in flight), every watched key holds the
//     confirmed value; killed during a move, what the playthrough only ever adds is
//     still there (reply lines, release and clear flags, timeline entries) and the
//     counters have not gone back;
// then starts the game again: it must come up on the same file, with no
// "<file>.corrupt-*" beside it, read the same values, and go on with the playthrough (a
// stuck game fails the test).
//
// Seeded and reproducible in its sequence of moves, kills and delays (where exactly a
// delay lands depends on the machine's speed). CI runs kKills kills; more with
//   LUMORA_KILL_COUNT=2000 LUMORA_KILL_SEED=7 build/tests/faults/kill_tests
// (docs/fault-tests.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "tests/faults/GameProcess.h"
#include "tests/faults/SaveModel.h"

namespace faults {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 60;
constexpr unsigned kSeed = 20260601;
// Completed moves of the playthrough without progress before the game counts as stuck.
constexpr int kStuckMoves = 12;
// Moves after which a kill may come without progress: more than kStuckMoves, so that
// such kills cannot hide a stuck game.
constexpr int kKillWithoutProgress = 14;

int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

// ---- keys the test owns ------------------------------------------------------------

// Keys of the save-key table that the game never reads or writes (followers 42 and 43
// do not exist), written only by the test's `set` commands.
struct OwnedKey {
    const char* key;
    const char* type;
};
constexpr OwnedKey kOwnedKeys[] = {
    {"reply_time42", "int"},        {"follower_fire_gauge42", "float"},
    {"follower_release42", "bool"}, {"reply_line42_0", "string"},
    {"reply_line42_1", "string"},   {"reply_line42_2", "string"},
};
// Written with values of hundreds of kilobytes: each flush spans hundreds of pages.
constexpr const char* kBigKeys[] = {"reply_line43_0", "reply_line43_1"};

std::vector<std::string> ownedKeyNames() {
    std::vector<std::string> out;
    for (const OwnedKey& k : kOwnedKeys)
        out.emplace_back(k.key);
    for (const char* k : kBigKeys)
        out.emplace_back(k);
    return out;
}

// ---- the screen as the tree reply shows it --------------------------------------------

struct View {
    int screen = -1;
    int follower = -1;
    bool transition = false;
    bool dialog = false;      // a dialog's close button is on show
    bool barEnabled = false;  // the reply bar's button can be tapped
    bool panelOpen = false;   // the choices are on screen
    std::vector<std::string> choices;
};

void walk(const json& node, bool visible, View& view) {
    visible = visible && node.value("visible", true);
    if (!visible)
        return;
    const std::string name = node.value("name", "");
    if (name == "btnClose")
        view.dialog = true;
    if (name == "btnOpen")
        view.barEnabled = node.value("enabled", false);
    if (name.rfind("btnChoice", 0) == 0) {
        for (const json& child : node.value("children", json::array())) {
            if (child.value("name", "") == "label" && child.contains("text")) {
                view.choices.push_back(child["text"]);
                if (node.value("y", -1.0) >= 0.0)
                    view.panelOpen = true;
            }
        }
    }
    for (const json& child : node.value("children", json::array()))
        walk(child, visible, view);
}

// ---- moves ---------------------------------------------------------------------------

enum class Kind { Close, Open, Pick, Wait, Enter, Owned, Big, Timeline, Background, Idle };

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Close:
            return "close a dialog";
        case Kind::Open:
            return "open the reply bar";
        case Kind::Pick:
            return "pick";
        case Kind::Wait:
            return "wait";
        case Kind::Enter:
            return "enter the conversation";
        case Kind::Owned:
            return "write the test's keys";
        case Kind::Big:
            return "write a big value";
        case Kind::Timeline:
            return "to the timeline and back";
        case Kind::Background:
            return "background and back";
        case Kind::Idle:
            return "idle";
    }
    return "?";
}

struct Move {
    Kind kind = Kind::Wait;
    std::vector<std::string> commands;
    // A kill's delay counts from the reply of this command (-1: from sending the move)
    // and spans at most 2 ms, so that it lands while the screen change this command
    // began runs its first frames.
    int killAfterReply = -1;
    // The `set` commands among them: position, key, value.
    struct Set {
        std::size_t position;
        std::string key;
        json value;
    };
    std::vector<Set> sets;

    void set(const std::string& key, const std::string& type, const std::string& text, json value) {
        sets.push_back({commands.size(), key, std::move(value)});
        commands.push_back("set " + key + " " + type + " " + text);
    }
};

// The preferred choices of the playthrough, in order: follower 1 cleared along the chain
// that releases follower 2, then follower 2.
const char* const kPreferred[] = {"F1 cool", "F1 quick", "F1 chain", "F1 end", "F2 hot", "F2 end"};

class KillTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = testDirectory();
        seed_ = static_cast<unsigned>(envInt("LUMORA_KILL_SEED", kSeed));
        rng_.seed(seed_);
        // The store that reads the copies of the save says only what is wrong.
        engine::setLogLevel(engine::LogLevel::Warning);
    }
    void TearDown() override {
        engine::setLogLevel(engine::LogLevel::Debug);
        game_.kill();
        if (!HasFailure())
            fs::remove_all(dir_);
    }

    fs::path saveDir() const { return gameDir() / "save"; }
    fs::path gameDir() const { return dir_ / ("game" + std::to_string(games_)); }

    // ---- the process ----

    void launch() {
        GameProcess::Options options;
        options.dir = gameDir();
        options.args = {"--save-dir", saveDir().string(), "--book", LUMORA_CONVERSATIONS_BOOK};
        std::string error;
        ASSERT_TRUE(game_.start(options, error)) << error;
    }

    // Starts the game and brings it to its first screen; false after a failure.
    bool launchAndWait() {
        launch();
        if (!game_.waitReady(30)) {
            ADD_FAILURE() << "no ready line; standard error:\n"
                          << game_.errors() << game_.describe();
            return false;
        }
        const json& ready = game_.ready();
        EXPECT_EQ(ready.value("ok", false), true) << ready;
        EXPECT_EQ(ready.value("save", ""), (saveDir() / "save.db").string());
        return ready.value("ok", false);
    }

    void newGame() {
        if (game_.running()) {
            EXPECT_EQ(game_.quit(), 0) << game_.errors();
        }
        ++games_;
        follower_ = 1;
        owned_.clear();
        for (const std::string& key : ownedKeyNames())
            owned_[key] = defaultOf(key);
        confirmed_.clear();
        recent_.clear();
        progress_ = 0;
        ASSERT_TRUE(launchAndWait());
        confirm();
    }

    static json defaultOf(const std::string& key) {
        const saveKey::Definition* def = saveKey::find(key);
        switch (def->type) {
            case saveKey::Type::Bool:
                return def->boolDefault;
            case saveKey::Type::Int:
                return def->intDefault;
            case saveKey::Type::Float:
                return def->floatDefault;
            case saveKey::Type::String:
                return def->stringDefault;
        }
        return json();
    }

    // Flushes and reads every watched key, as the confirmation of a move does.
    void confirm() {
        const std::size_t first = sendConfirmation();
        ASSERT_TRUE(game_.pumpUntil(first + 1 + snapshotKeys().size(),
                                    Clock::now() + std::chrono::seconds(30)));
        takeConfirmation(first);
    }

    std::size_t sendConfirmation() {
        const std::size_t first = game_.send("flush");
        for (const std::string& key : snapshotKeys())
            game_.send("get " + key);
        return first;
    }

    void takeConfirmation(std::size_t first) {
        const auto& replies = game_.replies();
        EXPECT_EQ(replies[first].value("ok", false), true) << replies[first];
        Values values;
        for (std::size_t i = 0; i < snapshotKeys().size(); ++i) {
            const json& reply = replies[first + 1 + i];
            EXPECT_EQ(reply.value("ok", false), true) << reply;
            values[snapshotKeys()[i]] = reply.value("value", json());
        }
        confirmed_ = std::move(values);
    }

    bool flag(const std::string& key) const {
        const auto it = confirmed_.find(key);
        return it != confirmed_.end() && it->second == true;
    }
    int number(const std::string& key) const {
        const auto it = confirmed_.find(key);
        return it != confirmed_.end() && it->second.is_number() ? it->second.get<int>() : 0;
    }

    bool followerDone(int f) const {
        return flag(saveKey::followerClearNow(f)) || flag(saveKey::followerFireNow(f)) ||
               flag(saveKey::followerBlock(f));
    }

    // What the playthrough has reached: the tutorial's end, then the lines exchanged and
    // the followers finished. (Before the tutorial ends every entry into the
    // conversation starts it once more, adding its opening line again: no progress.)
    int progress() const {
        if (!flag(saveKey::kTutorialEnd))
            return 0;
        int p = 1000;
        for (int f = 1; f <= 2; ++f)
            p += number(saveKey::replyLineIndex(f)) + (followerDone(f) ? 100 : 0);
        return p;
    }

    // ---- choosing a move ----

    View look() {
        View view;
        const json screen = game_.call("screen");
        view.screen = screen.value("screen", -1);
        view.follower = screen.value("follower", -1);
        view.transition = screen.value("transition", false);
        const json tree = game_.call("tree");
        if (tree.contains("tree"))
            walk(tree["tree"], true, view);
        return view;
    }

    // The next move of the playthrough from what view shows; false when this game is
    // over.
    bool playthroughMove(const View& view, Move& move) {
        if (followerDone(follower_) && !view.dialog) {
            if (follower_ == 1 && flag(saveKey::followerRelease(2))) {
                follower_ = 2;
            } else {
                return false;
            }
        }
        if (view.screen != 7 || view.follower != follower_) {
            move.kind = Kind::Enter;
            move.commands = {"switch-screen 7 " + std::to_string(follower_), "advance 0.1",
                             "wait-screen 7 5", "advance 1"};
            move.killAfterReply = 0;
            return true;
        }
        if (view.dialog) {
            move.kind = Kind::Close;
            move.commands = {"tap btnClose", "advance 0.5"};
            return true;
        }
        if (view.panelOpen) {
            std::string choice;
            for (const char* preferred : kPreferred) {
                for (const std::string& text : view.choices) {
                    if (choice.empty() && text.rfind(preferred, 0) == 0)
                        choice = preferred;
                }
            }
            if (choice.empty() && !view.choices.empty())
                choice = view.choices.front();
            move.kind = Kind::Pick;
            move.commands = {"tap-text " + choice, "advance 3.5"};
            return true;
        }
        if (view.barEnabled && !view.choices.empty()) {
            move.kind = Kind::Open;
            move.commands = {"tap btnOpen", "advance 0.5"};
            return true;
        }
        move.kind = Kind::Wait;
        move.commands = {"advance 1"};
        return true;
    }

    std::string bigValue(std::size_t bytes) {
        std::string text = "big" + std::to_string(rng_()) + ":";
        text.reserve(bytes);
        std::uniform_int_distribution<int> letter('a', 'z');
        while (text.size() < bytes)
            text.push_back(static_cast<char>(letter(rng_)));
        return text;
    }

    // A move that is not the playthrough's, or none (false) to play on.
    bool stressMove(Move& move) {
        std::uniform_real_distribution<double> roll(0, 1);
        const double r = roll(rng_);
        if (r < 0.15) {
            move.kind = Kind::Owned;
            std::uniform_int_distribution<int> count(1, 6);
            for (int n = count(rng_); n > 0; --n) {
                const OwnedKey& k = kOwnedKeys[rng_() % std::size(kOwnedKeys)];
                const std::string type = k.type;
                if (type == "int") {
                    const int v = static_cast<int>(rng_() % 100000);
                    move.set(k.key, type, std::to_string(v), v);
                } else if (type == "float") {
                    const float v = static_cast<float>(rng_() % 4000) * 0.25f;
                    char text[32];
                    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
                    move.set(k.key, type, text, v);
                } else if (type == "bool") {
                    const bool v = rng_() % 2 == 0;
                    move.set(k.key, type, v ? "true" : "false", v);
                } else {
                    const std::string v = "owned" + std::to_string(rng_());
                    move.set(k.key, type, v, v);
                }
            }
            return true;
        }
        if (r < 0.25) {
            move.kind = Kind::Big;
            std::uniform_int_distribution<std::size_t> size(64 * 1024, 768 * 1024);
            const std::string v = bigValue(size(rng_));
            move.set(kBigKeys[rng_() % std::size(kBigKeys)], "string", v, v);
            return true;
        }
        if (r < 0.33 && flag(saveKey::kTutorialEnd)) {
            move.kind = Kind::Timeline;
            // The game's own switch there, a tap on the footer's tab on to the list
            // of conversations, and the switch back.
            move.commands = {"switch-screen 6",
                             "advance 0.1",
                             "wait-screen 6 5",
                             "advance 0.5",
                             "tap btnTalk",
                             "advance 0.1",
                             "wait-screen 9 5",
                             "advance 0.5",
                             "switch-screen 7 " + std::to_string(follower_),
                             "advance 0.1",
                             "wait-screen 7 5",
                             "advance 1"};
            const int starts[] = {0, 4, 8};
            move.killAfterReply = starts[rng_() % 3];
            return true;
        }
        if (r < 0.40) {
            move.kind = Kind::Background;
            move.commands = {"background", "advance 2", "foreground 5", "advance 0.5"};
            return true;
        }
        if (r < 0.45) {
            move.kind = Kind::Idle;
            move.commands = {"advance 2"};
            return true;
        }
        return false;
    }

    // ---- checks after a kill ----

    struct Kill {
        Kind kind;
        bool idle = false;      // every reply of the round had come
        bool atLaunch = false;  // before the ready line
        bool inScreenChange = false;
        std::size_t firstUnanswered = 0;
        const Move* move = nullptr;
        std::size_t moveStart = 0;
    };

    // The value a key the test owns may have: the last answered set, or the one in
    // flight when the game died.
    void checkOwned(const SaveFile& file, const Kill& kill) {
        for (const auto& [key, acked] : owned_) {
            const json onDisk = file.value(key);
            bool allowed = onDisk == acked;
            if (!allowed && kill.move != nullptr) {
                for (const Move::Set& set : kill.move->sets) {
                    if (kill.moveStart + set.position == kill.firstUnanswered && set.key == key)
                        allowed = onDisk == set.value;
                }
            }
            EXPECT_TRUE(allowed) << key << " holds " << onDisk.dump().substr(0, 60)
                                 << ", the last answered set wrote " << acked.dump().substr(0, 60);
        }
    }

    // What the playthrough only adds is still there; the counters did not go back.
    void checkKept(const Values& disk) {
        auto at = [&](const std::string& key) { return disk.at(key); };
        std::vector<std::string> flags = {saveKey::kTutorialEnd};
        for (int f = 1; f <= 7; ++f) {
            flags.push_back(saveKey::followerRelease(f));
            flags.push_back(saveKey::followerAddTalklist(f));
            flags.push_back(saveKey::followerClear(f));
            flags.push_back(saveKey::followerClearNow(f));
            flags.push_back(saveKey::followerFire(f));
        }
        for (int m = 11; m <= 19; ++m)
            flags.push_back(saveKey::mobFollowerRelease(m));
        for (const std::string& key : flags) {
            if (flag(key)) {
                EXPECT_EQ(at(key), true) << key << " was confirmed true";
            }
        }
        for (int f = 1; f <= 7; ++f) {
            const int lines = number(saveKey::replyLineIndex(f));
            EXPECT_GE(at(saveKey::replyLineIndex(f)).get<int>(), lines) << "follower " << f;
            for (int i = 0; i < lines && i < 16; ++i) {
                const std::string key = saveKey::replyLine(f, i);
                EXPECT_EQ(at(key), confirmed_.at(key)) << key;
            }
        }
        // Before the tutorial's end every launch starts the timeline anew.
        if (flag(saveKey::kTutorialEnd)) {
            const int entries = number(saveKey::kTimeLineIndex);
            EXPECT_GE(at(saveKey::kTimeLineIndex).get<int>(), entries);
            for (int i = 0; i < entries && i < 80; ++i) {
                const std::string key = saveKey::timeLine(i);
                std::string a = at(key).get<std::string>();
                std::string b = confirmed_.at(key).get<std::string>();
                // A withdrawn post keeps its entry with the view flag turned off.
                if (a.size() > record::kViewOffset && b.size() > record::kViewOffset)
                    a[record::kViewOffset] = b[record::kViewOffset];
                EXPECT_EQ(a, b) << key;
            }
        }
    }

    // Reads what the killed game left, starts it again and compares.
    void afterKill(const Kill& kill) {
        ++kills_;
        const int failuresBefore = failures();
        SCOPED_TRACE(testing::Message()
                     << "kill " << kills_ << " (game " << games_ << ", "
                     << (kill.atLaunch ? "at launch" : kindName(kill.kind))
                     << (kill.idle ? ", after the confirmation" : "")
                     << (kill.inScreenChange ? ", in a screen change" : "") << ")");
        Values disk;
        {
            SaveFile file(saveDir(), dir_ / "inspect");
            const engine::StoreOpenReport& report = file.report();
            EXPECT_TRUE(report.available) << report.error;
            EXPECT_FALSE(report.recovered) << report.problem;
            EXPECT_EQ(report.skippedRows, 0u);
            checkOwned(file, kill);
            disk = file.values(snapshotKeys());
            for (const std::string& key : ownedKeyNames())
                ownedOnDisk_[key] = file.value(key);
            if (kill.idle) {
                EXPECT_EQ(differences(confirmed_, disk), "")
                    << "killed with nothing in flight: the confirmed values";
            } else if (!confirmed_.empty()) {
                checkKept(disk);
            }
        }
        // The value in flight is now the one on disk.
        for (const std::string& key : ownedKeyNames())
            owned_[key] = ownedOnDisk_[key];

        if (launchAndWait()) {
            EXPECT_TRUE(filesContaining(saveDir(), ".corrupt-").empty())
                << "the save was moved aside";
            // The game reads what the file holds (the keys a launch does not rewrite).
            std::vector<std::string> stable = ownedKeyNames();
            stable.emplace_back(saveKey::kTutorialEnd);
            for (int f = 1; f <= 2; ++f) {
                stable.push_back(saveKey::replyLineIndex(f));
                stable.push_back(saveKey::followerRelease(f));
                stable.push_back(saveKey::followerClearNow(f));
                for (int i = 0; i < 16; ++i)
                    stable.push_back(saveKey::replyLine(f, i));
            }
            for (const std::string& key : stable) {
                const json reply = game_.call("get " + key);
                const json expected = disk.count(key) ? disk[key] : ownedOnDisk_[key];
                EXPECT_EQ(reply.value("value", json()), expected) << key;
            }
            confirm();
        }
        if (failures() == failuresBefore)
            ++survived_;
    }

    static int failures() {
        const ::testing::TestResult* result =
            ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int n = 0;
        for (int i = 0; i < result->total_part_count(); ++i)
            n += result->GetTestPartResult(i).failed() ? 1 : 0;
        return n;
    }

    // ---- a round ----

    // Sends move and its confirmation; either waits for all of it or kills the game
    // after a random delay.
    void play(const Move& move, bool killIt) {
        const std::size_t start = game_.sent();
        const auto began = Clock::now();
        for (const std::string& command : move.commands)
            game_.send(command);
        const std::size_t confirmation = sendConfirmation();
        const std::size_t end = game_.sent();

        if (!killIt) {
            ASSERT_TRUE(game_.pumpUntil(end, Clock::now() + std::chrono::seconds(60)))
                << kindName(move.kind) << ": no reply; standard error:\n"
                << game_.errors() << game_.describe();
            const auto& replies = game_.replies();
            for (std::size_t i = start; i < confirmation; ++i) {
                EXPECT_EQ(replies[i].value("ok", false), true)
                    << kindName(move.kind) << ": " << move.commands[i - start] << " -> "
                    << replies[i].dump().substr(0, 300);
            }
            for (const Move::Set& set : move.sets)
                owned_[set.key] = set.value;
            // The move's own time, which the delays of later kills of its kind span.
            double& mean = durations_[move.kind];
            const double took =
                std::chrono::duration<double, std::micro>(Clock::now() - began).count();
            mean = mean == 0 ? took : 0.8 * mean + 0.2 * took;
            takeConfirmation(confirmation);
            return;
        }

        Kill kill;
        kill.kind = move.kind;
        kill.move = &move;
        kill.moveStart = start;
        auto from = Clock::now();
        if (move.killAfterReply >= 0) {
            game_.pumpUntil(start + static_cast<std::size_t>(move.killAfterReply) + 1,
                            from + std::chrono::seconds(30));
            from = Clock::now();
        }
        double& mean = durations_[move.kind];
        const double span =
            move.killAfterReply >= 0 ? 2000.0 : std::max(mean == 0 ? 20000.0 : mean * 1.2, 500.0);
        std::uniform_real_distribution<double> delay(0, span);
        const auto deadline = from + std::chrono::microseconds(static_cast<long long>(delay(rng_)));
        game_.pumpUntil(end, deadline);
        game_.kill();

        const auto& replies = game_.replies();
        kill.firstUnanswered = replies.size();
        kill.idle = replies.size() >= end;
        kill.inScreenChange =
            move.killAfterReply >= 0 &&
            replies.size() > start + static_cast<std::size_t>(move.killAfterReply) &&
            replies.size() < start + static_cast<std::size_t>(move.killAfterReply) + 3;
        for (const Move::Set& set : move.sets) {
            const std::size_t at = start + set.position;
            if (at < replies.size() && replies[at].value("ok", false))
                owned_[set.key] = set.value;
        }
        if (kill.idle)
            takeConfirmation(confirmation);
        if (kill.idle)
            ++idleKills_;
        if (kill.inScreenChange)
            ++screenChangeKills_;
        if (move.kind == Kind::Big && !kill.idle)
            ++bigFlushKills_;
        afterKill(kill);
    }

    // Kills a launch part-way (the launch writes the save too), then checks as after
    // any kill.
    void killLaunch() {
        game_.kill();
        launch();
        std::uniform_int_distribution<int> micros(0, 150000);
        std::this_thread::sleep_for(std::chrono::microseconds(micros(rng_)));
        game_.kill();
        Kill kill;
        kill.kind = Kind::Enter;
        kill.atLaunch = true;
        ++launchKills_;
        afterKill(kill);
    }

    fs::path dir_;
    unsigned seed_ = kSeed;
    std::mt19937 rng_;
    GameProcess game_;
    int games_ = 0;
    int follower_ = 1;
    Values confirmed_;
    std::map<std::string, json> owned_;
    std::map<std::string, json> ownedOnDisk_;
    std::map<Kind, double> durations_;
    // The moves of the playthrough since its last progress.
    std::vector<std::string> recent_;
    int progress_ = 0;
    int kills_ = 0;
    int survived_ = 0;
    int idleKills_ = 0;
    int screenChangeKills_ = 0;
    int bigFlushKills_ = 0;
    int launchKills_ = 0;
    int finishedGames_ = 0;
};

TEST_F(KillTest, EveryKillLeavesASaveThatOpensHoldsWhatWasFlushedAndPlaysOn) {
    const int target = envInt("LUMORA_KILL_COUNT", kKills);
    std::uniform_int_distribution<int> gapAfterKill(0, 3);
    std::uniform_real_distribution<double> roll(0, 1);
    const auto began = Clock::now();
    newGame();
    // A kill comes once a few moves have run since the last one and the playthrough has
    // got further (or many moves have run), so that the kills spread over the whole
    // game rather than repeating its first minute.
    int movesSinceKill = 0;
    int gap = gapAfterKill(rng_);
    int progressAtKill = progress();
    // The first failure ends the run, leaving its directory for a look.
    while (kills_ < target && !HasFailure()) {
        const View view = look();
        Move move;
        bool stress = false;
        if (view.transition) {
            move.kind = Kind::Wait;
            move.commands = {"advance 0.5"};
        } else {
            stress = stressMove(move);
            if (!stress && !playthroughMove(view, move)) {
                ++finishedGames_;
                newGame();
                progressAtKill = progress();
                continue;
            }
        }
        // Screen changes and big flushes are few and short: they may be killed without
        // progress.
        const bool brief = move.killAfterReply >= 0 || move.kind == Kind::Big;
        const bool killIt =
            movesSinceKill >= gap &&
            (brief || progress() > progressAtKill || movesSinceKill >= kKillWithoutProgress) &&
            roll(rng_) < (brief ? 0.6 : 0.5);
        // Before the tutorial's end nothing in the save shows progress, and a kill
        // starts the tutorial again: the count of moves without progress starts anew.
        const bool inTutorial = !flag(saveKey::kTutorialEnd);
        play(move, killIt);
        if (HasFailure())
            break;
        if (killIt) {
            if (roll(rng_) < 0.15 && kills_ < target)
                killLaunch();
            movesSinceKill = 0;
            gap = gapAfterKill(rng_);
            progressAtKill = progress();
            if (inTutorial)
                recent_.clear();
            continue;
        }
        ++movesSinceKill;
        if (!stress) {
            const int now = progress();
            if (now > progress_) {
                progress_ = now;
                recent_.clear();
            } else {
                recent_.emplace_back(kindName(move.kind));
                if (recent_.size() >= static_cast<std::size_t>(kStuckMoves)) {
                    std::string moves;
                    for (const std::string& kind : recent_)
                        moves += "\n  " + kind;
                    ADD_FAILURE() << "the game does not go on: these moves changed nothing:"
                                  << moves << "\nthe screen now:\n"
                                  << game_.call("tree").dump().substr(0, 4000);
                }
            }
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf(
        "seed %u: kills tried %d, survived %d (%d after the confirmation, %d in a screen "
        "change, %d in a big flush, %d at launch); %d games played through; %.1f s\n",
        seed_, kills_, survived_, idleKills_, screenChangeKills_, bigFlushKills_, launchKills_,
        finishedGames_, seconds);
    RecordProperty("kills", kills_);
    RecordProperty("survived", survived_);
    EXPECT_EQ(survived_, kills_);
}

}  // namespace
}  // namespace faults
