#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;
using storetest::fileExists;
using storetest::readFile;
using storetest::writeFile;
using ::testing::HasSubstr;

constexpr std::int64_t kNow = 1767225600;

class StoreRecoveryTest : public storetest::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        engine::Clock::install(std::make_shared<engine::VirtualClock>(kNow));
    }
    void TearDown() override {
        engine::Clock::install(nullptr);
        TempDirTest::TearDown();
    }

    std::string dbPath() const { return file("save.db"); }
    std::string keptPath() const { return dbPath() + ".corrupt-" + std::to_string(kNow); }

    // A sound store of a few pages, fully checkpointed into its main file.
    std::string makeValidStoreBytes() {
        {
            KeyValueStore store(dbPath());
            for (int i = 0; i < 300; ++i) {
                store.setStringForKey("key" + std::to_string(i), std::string(100, 'a' + i % 26));
            }
            EXPECT_TRUE(store.checkpoint());
        }
        std::string bytes = readFile(dbPath());
        EXPECT_GT(bytes.size(), 16384u);
        std::filesystem::remove(dbPath());
        return bytes;
    }
};

struct BadFile {
    const char* name;
    const char* problem;  // a fragment of the report's problem text
};

std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(rng() & 0xff);
    return out;
}

TEST_F(StoreRecoveryTest, BadFilesAreKeptAsideAndAFreshStoreStarts) {
    const std::string valid = makeValidStoreBytes();
    const std::vector<BadFile> cases = {
        {"truncated", "malformed"},
        {"truncated-to-header", "malformed"},
        {"zero-filled", "not a database"},
        {"garbage", "not a database"},
        {"garbage-after-header", "malformed"},
        {"other-app-schema", "wrong schema: no table kv (found prefs)"},
        {"kv-with-other-columns",
         "wrong schema: table kv has columns (id INTEGER PRIMARY KEY, data BLOB)"},
        {"kv-without-primary-key", "wrong schema"},
        {"kv-is-a-view", "kv is a view"},
        // The right names with other declared types: a TEXT value column turns every
        // number into text (no row would load); an INTEGER key refuses every key.
        {"kv-value-declared-text", "(key TEXT PRIMARY KEY, type INTEGER, value TEXT)"},
        {"kv-key-declared-integer", "(key INTEGER PRIMARY KEY, type INTEGER, value)"},
        {"kv-type-declared-text", "(key TEXT PRIMARY KEY, type TEXT, value)"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        const std::string name = c.name;
        if (name == "truncated") {
            writeFile(dbPath(), valid.substr(0, valid.size() / 2 + 100));
        } else if (name == "truncated-to-header") {
            writeFile(dbPath(), valid.substr(0, 100));
        } else if (name == "zero-filled") {
            writeFile(dbPath(), std::string(8192, '\0'));
        } else if (name == "garbage") {
            writeFile(dbPath(), randomBytes(5000, 7));
        } else if (name == "garbage-after-header") {
            writeFile(dbPath(), valid.substr(0, 100) + randomBytes(valid.size() - 100, 8));
        } else if (name == "other-app-schema") {
            storetest::execSql(dbPath(),
                               "CREATE TABLE prefs (key TEXT, value TEXT);"
                               "INSERT INTO prefs VALUES ('volume', '3');");
        } else if (name == "kv-with-other-columns") {
            storetest::execSql(dbPath(),
                               "CREATE TABLE kv (id INTEGER PRIMARY KEY, data BLOB);"
                               "INSERT INTO kv VALUES (1, x'00ff');");
        } else if (name == "kv-without-primary-key") {
            storetest::execSql(dbPath(),
                               "CREATE TABLE kv (key TEXT, type INTEGER, value);"
                               "INSERT INTO kv VALUES ('a', 1, 1);");
        } else if (name == "kv-value-declared-text") {
            storetest::execSql(dbPath(),
                               "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type INTEGER "
                               "NOT NULL, value TEXT) WITHOUT ROWID;"
                               "INSERT INTO kv VALUES ('time_line_index', 1, 123);");
        } else if (name == "kv-key-declared-integer") {
            storetest::execSql(dbPath(),
                               "CREATE TABLE kv (key INTEGER PRIMARY KEY, type INTEGER, value);"
                               "INSERT INTO kv VALUES (1, 1, 123);");
        } else if (name == "kv-type-declared-text") {
            storetest::execSql(dbPath(),
                               "CREATE TABLE kv (key TEXT PRIMARY KEY, type TEXT, value);"
                               "INSERT INTO kv VALUES ('a', '1', 1);");
        } else if (name == "kv-is-a-view") {
            storetest::execSql(dbPath(),
                               "CREATE VIEW kv AS SELECT 'a' AS key, 1 AS type, 2 AS value;");
        }
        const std::string original = readFile(dbPath());
        ASSERT_FALSE(original.empty());

        {
            KeyValueStore store(dbPath());
            const engine::StoreOpenReport report = store.openReport();
            EXPECT_TRUE(report.recovered);
            EXPECT_TRUE(report.available);
            EXPECT_TRUE(report.created);
            EXPECT_THAT(report.problem, HasSubstr(c.problem));
            EXPECT_EQ(report.keptAs, keptPath());
            EXPECT_EQ(store.keyCount(), 0u);
            store.setIntegerForKey("fresh", 1);
            EXPECT_TRUE(store.flush());
        }
        EXPECT_TRUE(readFile(keptPath()) == original) << "the bad file must be kept unchanged";

        {
            KeyValueStore reopened(dbPath());
            EXPECT_FALSE(reopened.openReport().recovered);
            EXPECT_EQ(reopened.getIntegerForKey("fresh"), 1);
        }
        EXPECT_EQ(storetest::integrityCheck(dbPath()), "ok");
    }
}

TEST_F(StoreRecoveryTest, SidecarFilesMoveWithTheBadFile) {
    const std::string main = randomBytes(3000, 1);
    const std::string wal = randomBytes(5000, 2);
    const std::string shm = randomBytes(32768, 3);
    writeFile(dbPath(), main);
    writeFile(dbPath() + "-wal", wal);
    writeFile(dbPath() + "-shm", shm);
    {
        KeyValueStore store(dbPath());
        EXPECT_TRUE(store.openReport().recovered);
        store.setIntegerForKey("fresh", 1);
        EXPECT_TRUE(store.flush());
    }
    EXPECT_TRUE(readFile(keptPath()) == main);
    EXPECT_TRUE(readFile(keptPath() + "-wal") == wal);
    // The -shm file is only SQLite's index of the WAL, rebuilt from it on every open.
    EXPECT_TRUE(fileExists(keptPath() + "-shm"));
    EXPECT_FALSE(fileExists(dbPath() + "-wal") && readFile(dbPath() + "-wal") == wal);
    KeyValueStore reopened(dbPath());
    EXPECT_EQ(reopened.getIntegerForKey("fresh"), 1);
}

TEST_F(StoreRecoveryTest, ASecondBadFileInTheSameSecondGetsItsOwnName) {
    writeFile(dbPath(), "first bad file, long enough to be looked at by SQLite........");
    { KeyValueStore store(dbPath()); }
    writeFile(dbPath(), "second bad file, just as long, to be looked at by SQLite.......");
    KeyValueStore store(dbPath());
    EXPECT_EQ(store.openReport().keptAs, keptPath() + "-2");
    EXPECT_THAT(readFile(keptPath()), HasSubstr("first"));
    EXPECT_THAT(readFile(keptPath() + "-2"), HasSubstr("second"));
}

TEST_F(StoreRecoveryTest, APathThatIsADirectoryIsMovedAside) {
    std::filesystem::create_directories(dbPath() + "/inside");
    KeyValueStore store(dbPath());
    EXPECT_TRUE(store.openReport().recovered);
    EXPECT_THAT(store.openReport().problem, HasSubstr("not a regular file"));
    EXPECT_TRUE(std::filesystem::is_directory(keptPath() + "/inside"));
    store.setBoolForKey("ok", true);
    EXPECT_TRUE(store.flush());
}

// Leaves no file descriptor free for as long as it lives.
class NoFreeDescriptors {
  public:
    NoFreeDescriptors() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit none = saved_;
        none.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &saved_); }

  private:
    rlimit saved_{};
};

// Running out of descriptors says nothing about the file: it must stay where it is,
// and what the store holds meanwhile (a fresh game) must never be written over it.
TEST_F(StoreRecoveryTest, AGoodFileThatCannotBeOpenedForNowIsNeverWrittenOver) {
    {
        KeyValueStore store(dbPath());
        store.setIntegerForKey("progress", 7);
    }
    const std::string original = readFile(dbPath());
    std::unique_ptr<KeyValueStore> store;
    {
        NoFreeDescriptors limit;
        store = std::make_unique<KeyValueStore>(dbPath());
    }
    const engine::StoreOpenReport report = store->openReport();
    EXPECT_FALSE(report.available);
    EXPECT_FALSE(report.recovered);
    EXPECT_TRUE(report.unreadable);
    EXPECT_TRUE(store->isSealed());
    EXPECT_THAT(report.error, HasSubstr(dbPath()));
    EXPECT_FALSE(fileExists(keptPath()));

    // Descriptors are back, but the store never took its values from the file: its
    // flushes, checkpoints and last flush leave the file alone.
    store->setIntegerForKey("progress", 0);
    store->setIntegerForKey("day", 2);
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->checkpoint());
    EXPECT_EQ(store->getIntegerForKey("day"), 2) << "the session goes on in memory";

    // A retry before anything was built on it reads the player's save.
    EXPECT_TRUE(store->retryOpen());
    EXPECT_FALSE(store->isSealed());
    EXPECT_EQ(store->getIntegerForKey("progress"), 7);
    EXPECT_FALSE(store->hasKey("day"));
    store.reset();
    KeyValueStore reopened(dbPath());
    EXPECT_EQ(reopened.getIntegerForKey("progress"), 7);
    EXPECT_FALSE(reopened.hasKey("day"));
}

// Sidecars the store cannot use, and a save directory it may not read: the file is
// there (or may be), so the store is sealed and the file is left byte for byte.
TEST_F(StoreRecoveryTest, ASaveThatCannotBeReadIsLeftByteForByte) {
    struct Case {
        const char* name;
        bool needsNonRoot;
    };
    const Case cases[] = {{"wal-is-a-directory", false},
                          {"wal-not-readable", true},
                          {"directory-not-searchable", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0)
            continue;  // permissions do not bind root
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        {
            KeyValueStore store(dbPath());
            store.setIntegerForKey("time_line_index", 123);
            ASSERT_TRUE(store.flush());
        }
        const std::string name = c.name;
        if (name == "wal-is-a-directory") {
            std::filesystem::create_directories(dbPath() + "-wal");
        } else if (name == "wal-not-readable") {
            writeFile(dbPath() + "-wal", "");
            std::filesystem::permissions(dbPath() + "-wal", std::filesystem::perms::none);
        }
        const std::string original = readFile(dbPath());
        if (name == "directory-not-searchable")
            std::filesystem::permissions(dir(), std::filesystem::perms::owner_write);
        {
            KeyValueStore store(dbPath());
            EXPECT_TRUE(store.isSealed());
            EXPECT_TRUE(store.openReport().unreadable);
            store.setIntegerForKey("time_line_index", 1);
            EXPECT_FALSE(store.flush());
        }
        std::filesystem::permissions(dir(), std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dbPath() + "-wal");
        EXPECT_TRUE(readFile(dbPath()) == original);
        EXPECT_FALSE(fileExists(keptPath()));
        KeyValueStore after(dbPath());
        EXPECT_EQ(after.getIntegerForKey("time_line_index"), 123);
    }
}

TEST_F(StoreRecoveryTest, RowsThatDoNotFitTheirTypeAreSkippedAndLeftInTheFile) {
    {
        KeyValueStore store(dbPath());
        store.setIntegerForKey("good", 5);
        ASSERT_TRUE(store.flush());
    }
    storetest::execSql(dbPath(),
                       "INSERT INTO kv VALUES ('unknown-type', 9, 1);"
                       "INSERT INTO kv VALUES ('int-as-text', 1, 'seven');"
                       "INSERT INTO kv VALUES ('int-too-big', 1, 1099511627776);"
                       "INSERT INTO kv VALUES ('bool-as-real', 0, 0.5);");
    {
        KeyValueStore store(dbPath());
        const engine::StoreOpenReport report = store.openReport();
        EXPECT_FALSE(report.recovered);
        EXPECT_EQ(report.skippedRows, 4u);
        EXPECT_EQ(store.allKeys(), std::vector<std::string>{"good"});
        store.setIntegerForKey("good", 6);
        store.setIntegerForKey("int-as-text", 7);  // writing a skipped key replaces its row
        ASSERT_TRUE(store.flush());
    }
    EXPECT_EQ(storetest::querySql(dbPath(), "SELECT key FROM kv ORDER BY key"),
              (std::vector<std::string>{"bool-as-real", "good", "int-as-text", "int-too-big",
                                        "unknown-type"}));
    KeyValueStore store(dbPath());
    EXPECT_EQ(store.openReport().skippedRows, 3u);
    EXPECT_EQ(store.getIntegerForKey("int-as-text"), 7);
}

// The store's directory cannot be created (a regular file is in the way, which stops
// root too): the store runs in memory and the first flush after the way is clear
// writes everything, merged with what a file there already holds.
TEST_F(StoreRecoveryTest, WithoutAFileTheStoreKeepsValuesInMemoryUntilAFlushCanOpenIt) {
    const std::string blocker = file("saves");
    const std::string path = blocker + "/save.db";
    writeFile(blocker, "not a directory");

    auto owned = std::make_unique<KeyValueStore>(path);
    KeyValueStore& store = *owned;
    engine::StoreOpenReport report = store.openReport();
    EXPECT_FALSE(report.available);
    EXPECT_FALSE(report.recovered);
    EXPECT_THAT(report.error, HasSubstr(path));
    EXPECT_FALSE(store.isPersistent());

    store.setIntegerForKey("both", 2);
    store.setStringForKey("memory-only", "m");
    store.deleteValueForKey("deleted-in-memory");
    EXPECT_FALSE(store.flush());
    EXPECT_THAT(store.lastError(), HasSubstr(path));
    EXPECT_EQ(store.pendingWriteCount(), 3u);
    EXPECT_EQ(store.getIntegerForKey("both"), 2);
    EXPECT_EQ(readFile(blocker), "not a directory");  // not ours: left alone

    // The way clears and another copy of the game has left a save file there.
    std::filesystem::remove(blocker);
    std::filesystem::create_directories(blocker);
    {
        KeyValueStore other(path);
        other.setIntegerForKey("both", 1);
        other.setIntegerForKey("disk-only", 1);
        other.setIntegerForKey("deleted-in-memory", 1);
    }
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.lastError(), "");
    EXPECT_TRUE(store.openReport().available);
    EXPECT_EQ(store.getIntegerForKey("both"), 2);       // the newer, in-memory value wins
    EXPECT_EQ(store.getIntegerForKey("disk-only"), 1);  // the file's other keys join in
    EXPECT_FALSE(store.hasKey("deleted-in-memory"));

    owned.reset();
    KeyValueStore reopened(path);
    EXPECT_EQ(reopened.allKeys(), (std::vector<std::string>{"both", "disk-only", "memory-only"}));
    EXPECT_EQ(reopened.getIntegerForKey("both"), 2);
}

// Makes every write to a file fail, as a full disk does, for as long as it lives. A
// file size limit binds root as well, unlike permissions.
class FailingWrites {
  public:
    FailingWrites() {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FailingWrites() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit saved_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

TEST_F(StoreRecoveryTest, AFailedFlushKeepsEveryChangeForTheNextFlush) {
    auto store = std::make_unique<KeyValueStore>(dbPath());
    for (int i = 0; i < 50; ++i)
        store->setIntegerForKey("n" + std::to_string(i), i);
    ASSERT_TRUE(store->flush());

    store->setIntegerForKey("n1", 100);
    store->deleteValueForKey("n2");
    store->setStringForKey("big", std::string(50000, 'b'));
    {
        FailingWrites disk;
        EXPECT_FALSE(store->flush());
        EXPECT_FALSE(store->flush());  // still failing: still nothing lost
        EXPECT_FALSE(store->checkpoint());
    }
    EXPECT_THAT(store->lastError(), HasSubstr(dbPath()));
    EXPECT_EQ(store->pendingWriteCount(), 3u);
    EXPECT_EQ(store->getIntegerForKey("n1"), 100);
    EXPECT_FALSE(store->hasKey("n2"));

    store->setIntegerForKey("n3", 300);  // written after the failure, flushed with the rest
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->lastError(), "");
    EXPECT_EQ(store->pendingWriteCount(), 0u);
    EXPECT_TRUE(store->checkpoint());
    store.reset();

    KeyValueStore reopened(dbPath());
    EXPECT_EQ(reopened.keyCount(), 50u);
    EXPECT_EQ(reopened.getIntegerForKey("n1"), 100);
    EXPECT_EQ(reopened.getIntegerForKey("n3"), 300);
    EXPECT_FALSE(reopened.hasKey("n2"));
    EXPECT_EQ(reopened.getStringForKey("big").size(), 50000u);
}

// The observer hears every failed flush or checkpoint, with the reason naming the file
// and what is still pending, and the first flush that writes again; ordinary successes
// are not news. It runs outside the store's locks, so it may use the store.
TEST_F(StoreRecoveryTest, TheFlushObserverHearsEachFailureAndTheEndOfTheTrouble) {
    KeyValueStore store(dbPath());
    std::vector<engine::StoreFlushReport> heard;
    std::vector<std::size_t> pendingSeen;
    store.setFlushObserver([&](const engine::StoreFlushReport& report) {
        heard.push_back(report);
        pendingSeen.push_back(store.pendingWriteCount());
    });
    store.setIntegerForKey("a", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(heard.empty());

    store.setIntegerForKey("a", 2);
    store.setIntegerForKey("b", 3);
    {
        FailingWrites disk;
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(store.checkpoint());
    }
    ASSERT_EQ(heard.size(), 2u);
    for (const engine::StoreFlushReport& report : heard) {
        EXPECT_FALSE(report.ok);
        EXPECT_EQ(report.path, dbPath());
        EXPECT_THAT(report.error, HasSubstr(dbPath()));
        EXPECT_EQ(report.pending, 2u);
    }
    EXPECT_EQ(pendingSeen, (std::vector<std::size_t>{2, 2}));
    EXPECT_LT(heard[0].sequence, heard[1].sequence);

    EXPECT_TRUE(store.flush());
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_TRUE(heard[2].ok);
    EXPECT_EQ(heard[2].error, "");
    EXPECT_EQ(heard[2].pending, 0u);
    EXPECT_GT(heard[2].sequence, heard[1].sequence);
    store.setIntegerForKey("a", 4);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(heard.size(), 3u);

    store.setFlushObserver({});
    store.setIntegerForKey("a", 5);
    {
        FailingWrites disk;
        EXPECT_FALSE(store.flush());
    }
    EXPECT_EQ(heard.size(), 3u);
}

// A store that could not open its file is in trouble from the start: its failed
// flushes are heard, and so is the one that opens the file at last, even with nothing
// to write.
TEST_F(StoreRecoveryTest, AStoreWithoutAFileIsHeardUntilAFlushOpensIt) {
    const std::string blocker = file("saves");
    writeFile(blocker, "not a directory");
    KeyValueStore store(blocker + "/save.db");
    std::vector<bool> heard;
    store.setFlushObserver(
        [&](const engine::StoreFlushReport& report) { heard.push_back(report.ok); });
    EXPECT_FALSE(store.flush());
    std::filesystem::remove(blocker);
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(store.lastError(), "");
}

// A transaction that fails part-way leaves nothing of itself in the file, even when
// the game quits before the disk recovers.
TEST_F(StoreRecoveryTest, AFailedFlushWritesNothingOfItself) {
    auto store = std::make_unique<KeyValueStore>(dbPath());
    for (int i = 0; i < 50; ++i)
        store->setIntegerForKey("n" + std::to_string(i), i);
    ASSERT_TRUE(store->flush());
    store->setIntegerForKey("n1", 100);
    store->deleteValueForKey("n2");
    store->setStringForKey("big", std::string(50000, 'b'));
    {
        FailingWrites disk;
        EXPECT_FALSE(store->flush());
        store.reset();  // closes while writes still fail
    }
    EXPECT_EQ(storetest::integrityCheck(dbPath()), "ok");
    KeyValueStore reopened(dbPath());
    EXPECT_FALSE(reopened.openReport().recovered);
    EXPECT_EQ(reopened.keyCount(), 50u);
    EXPECT_EQ(reopened.getIntegerForKey("n1"), 1);
    EXPECT_EQ(reopened.getIntegerForKey("n2"), 2);
    EXPECT_FALSE(reopened.hasKey("big"));
}

// Makes files and directories immutable for as long as it lives (chattr +i): they
// cannot be opened for writing, renamed or removed, and nothing can be made in such a
// directory, by root either. Needs CAP_LINUX_IMMUTABLE and a file system that has the
// attribute; set() says whether it could be set.
class Immutable {
  public:
    Immutable() = default;
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    ~Immutable() { clear(); }

    bool set(const std::string& path) {
        if (!change(path, true))
            return false;
        paths_.push_back(path);
        return true;
    }
    void clear() {
        for (auto it = paths_.rbegin(); it != paths_.rend(); ++it)
            change(*it, false);
        paths_.clear();
    }

  private:
    static bool change(const std::string& path, bool on) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    std::vector<std::string> paths_;
};

// A sound save file that can only be read (a read-only file in a read-only directory,
// as on a file system mounted read-only) is not damaged: the store reads it, so the
// game goes on from its progress, keeps it exactly as it is, and writes it, new values
// included, once it can. Both after a clean close (all in the main file) and after a
// crash (the last flushes only in the WAL).
TEST_F(StoreRecoveryTest, AFileThatCanOnlyBeReadIsReadAndWrittenOnceItCanBe) {
    for (const bool crashed : {false, true}) {
        SCOPED_TRACE(crashed ? "after a crash" : "after a clean close");
        std::filesystem::remove_all(dir());
        std::filesystem::create_directories(dir());
        if (crashed) {
            // A writer that dies without closing its store leaves its flushes in the WAL.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                auto* store = new KeyValueStore(dbPath());
                store->setIntegerForKey("progress", 7);
                store->setStringForKey("name", "zoz");
                _exit(store->flush() ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            ASSERT_GT(std::filesystem::file_size(dbPath() + "-wal"), 0u);
        } else {
            {
                KeyValueStore store(dbPath());
                store.setIntegerForKey("progress", 7);
                store.setStringForKey("name", "zoz");
                ASSERT_TRUE(store.checkpoint());
            }
            std::filesystem::remove(dbPath() + "-wal");  // empty after the checkpoint
        }
        const std::string before = readFile(dbPath());

        Immutable lock;
        for (const std::string& path : {dbPath(), dbPath() + "-wal", dir()}) {
            if (fileExists(path) && !lock.set(path)) {
                GTEST_SKIP() << "cannot make " << path
                             << " immutable here (needs CAP_LINUX_IMMUTABLE and a file "
                                "system with the attribute)";
            }
        }
        auto store = std::make_unique<KeyValueStore>(dbPath());
        const engine::StoreOpenReport report = store->openReport();
        EXPECT_FALSE(report.available);
        EXPECT_FALSE(report.recovered);
        EXPECT_THAT(report.error, HasSubstr(dbPath()));
        EXPECT_EQ(store->getIntegerForKey("progress"), 7);
        EXPECT_EQ(store->getStringForKey("name"), "zoz");
        store->setIntegerForKey("progress", 8);
        store->setIntegerForKey("day", 2);
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(store->getIntegerForKey("progress"), 8) << "the newer value stays in memory";
        EXPECT_EQ(readFile(dbPath()), before);
        EXPECT_FALSE(fileExists(keptPath()));

        lock.clear();
        EXPECT_TRUE(store->flush());
        EXPECT_TRUE(store->isPersistent());
        store.reset();
        KeyValueStore reopened(dbPath());
        EXPECT_EQ(reopened.getIntegerForKey("progress"), 8);
        EXPECT_EQ(reopened.getIntegerForKey("day"), 2);
        EXPECT_EQ(reopened.getStringForKey("name"), "zoz");
    }
}

// The store holds its file while open. A second store on the same file (another
// program holding it) is sealed: it keeps its values in memory, and even after the
// first one closed it never writes them over the first one's file.
TEST_F(StoreRecoveryTest, ASecondStoreOnAnOpenFileNeverWritesOverIt) {
    auto first = std::make_unique<KeyValueStore>(dbPath());
    first->setIntegerForKey("first", 1);
    ASSERT_TRUE(first->flush());

    KeyValueStore second(dbPath());
    EXPECT_FALSE(second.openReport().available);
    EXPECT_FALSE(second.openReport().recovered);
    EXPECT_TRUE(second.isSealed());
    EXPECT_THAT(second.openReport().error, HasSubstr("locked"));
    second.setIntegerForKey("first", 0);
    second.setIntegerForKey("second", 2);
    EXPECT_FALSE(second.flush());

    first->setIntegerForKey("first", 10);
    EXPECT_TRUE(first->flush());  // unaffected by the second
    first.reset();

    EXPECT_FALSE(second.flush());
    EXPECT_FALSE(fileExists(keptPath()));
    {
        KeyValueStore reader(dbPath());
        EXPECT_EQ(reader.getIntegerForKey("first"), 10);
        EXPECT_FALSE(reader.hasKey("second"));
    }
    EXPECT_TRUE(second.retryOpen());
    EXPECT_EQ(second.getIntegerForKey("first"), 10);
    EXPECT_FALSE(second.hasKey("second"));
}

}  // namespace
