/*
 * Checks KeyValueStore against real SQLite files in a temporary directory. Most tests write
 * through the typed setters, let a flush, a checkpoint or the store's destructor bring the changes
 * to disk, and then read them back through a new store or raw SQL. The inner braces matter: they
 * destroy the first store before the file is opened again, because a store holds its file while it
 * is open. The path tests change environment variables and the process-wide default path, so they
 * depend on what else runs in the same process.
 */
#include "engine/store/KeyValueStore.h"

#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/store/StoreTestSupport.h"

namespace {

using engine::KeyValueStore;
using engine::StoreValue;
using engine::StoreValueType;

class KeyValueStoreTest : public storetest::TempDirTest {
  protected:
    // The same path for the whole test, so that a second open() finds what the first store wrote.
    std::string dbPath() const { return file("save.db"); }
    // Returns an owning pointer so that a test decides when the store closes. Destroy the earlier
    // store before calling this again: a second one on a file still held would keep its values in
    // memory only.
    std::unique_ptr<KeyValueStore> open() { return std::make_unique<KeyValueStore>(dbPath()); }
};

// NaN-aware equality, so that a stored NaN can be checked.
bool sameValue(const StoreValue& a, const StoreValue& b) {
    // NaN never equals itself, so without this branch a correctly restored NaN would count as
    // lost. Its payload bits are not compared.
    if (a.type == StoreValueType::Float && b.type == StoreValueType::Float &&
        std::isnan(a.floatValue) && std::isnan(b.floatValue)) {
        return true;
    }
    // Plain == treats -0.0f and 0.0f as equal. Comparing the sign bit as well makes a lost minus
    // sign fail the test.
    if (a.type == StoreValueType::Float && b.type == StoreValueType::Float) {
        return a.floatValue == b.floatValue &&
               std::signbit(a.floatValue) == std::signbit(b.floatValue);
    }
    return a == b;
}

// Picks the setter from the value's type tag, so that a table of cases can mix types. The setter
// called decides which type the store records for the key.
void put(KeyValueStore& store, const std::string& key, const StoreValue& value) {
    switch (value.type) {
        case StoreValueType::Bool:
            store.setBoolForKey(key, value.boolValue);
            break;
        case StoreValueType::Integer:
            store.setIntegerForKey(key, value.intValue);
            break;
        case StoreValueType::Float:
            store.setFloatForKey(key, value.floatValue);
            break;
        case StoreValueType::String:
            store.setStringForKey(key, value.stringValue);
            break;
    }
}

TEST_F(KeyValueStoreTest, MissingKeysGiveTheDefaultOfEachType) {
    auto store = open();
    const engine::StoreOpenReport report = store->openReport();
    EXPECT_TRUE(report.available);
    // The temporary directory starts without a save file, so opening the store has to create one.
    EXPECT_TRUE(report.created);
    EXPECT_FALSE(report.recovered);
    EXPECT_TRUE(store->isPersistent());

    EXPECT_FALSE(store->getBoolForKey("missing"));
    // A default that differs from the type's zero value shows that the argument is returned, not
    // just false, 0 or an empty string.
    EXPECT_TRUE(store->getBoolForKey("missing", true));
    EXPECT_EQ(store->getIntegerForKey("missing"), 0);
    EXPECT_EQ(store->getIntegerForKey("missing", -5), -5);
    EXPECT_EQ(store->getFloatForKey("missing"), 0.0f);
    EXPECT_EQ(store->getFloatForKey("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->getStringForKey("missing"), "");
    EXPECT_EQ(store->getStringForKey("missing", "fallback"), "fallback");
    EXPECT_FALSE(store->getValueForKey("missing").has_value());
    EXPECT_FALSE(store->hasKey("missing"));
    // None of the reads above may add the key, even those that were given a default.
    EXPECT_EQ(store->keyCount(), 0u);
}

TEST_F(KeyValueStoreTest, ValuesKeepTypeAndExactValueAcrossReopen) {
    // The explicit length is needed: built from the literal alone, the string would end at the NUL
    // and hold just "a".
    const std::string nulInside("a\0b", 3);
    // Limits and awkward values for each type, including an empty key and a key with a control
    // byte and a NUL inside. A store that used C strings for keys or text would cut these short.
    const std::vector<std::pair<std::string, StoreValue>> cases = {
        {"bool.true", StoreValue::ofBool(true)},
        {"bool.false", StoreValue::ofBool(false)},
        {"int.min", StoreValue::ofInteger(std::numeric_limits<int>::min())},
        {"int.max", StoreValue::ofInteger(std::numeric_limits<int>::max())},
        {"int.zero", StoreValue::ofInteger(0)},
        {"float.tenth", StoreValue::ofFloat(0.1f)},
        {"float.negzero", StoreValue::ofFloat(-0.0f)},
        {"float.denormal", StoreValue::ofFloat(std::numeric_limits<float>::denorm_min())},
        {"float.max", StoreValue::ofFloat(std::numeric_limits<float>::max())},
        {"float.inf", StoreValue::ofFloat(-std::numeric_limits<float>::infinity())},
        {"float.nan", StoreValue::ofFloat(std::numeric_limits<float>::quiet_NaN())},
        {"string.empty", StoreValue::ofString("")},
        {"string.japanese", StoreValue::ofString("既読スルー。「また明日」")},
        {"string.nul", StoreValue::ofString(nulInside)},
        {"string.long", StoreValue::ofString(std::string(200000, 'x'))},
        {"", StoreValue::ofString("empty key")},
        {"鍵\x01" + nulInside, StoreValue::ofInteger(7)},
    };
    {
        auto store = open();
        for (const auto& [key, value] : cases)
            put(*store, key, value);
        // A key that changes type keeps only its last type.
        store->setStringForKey("retyped", "text");
        // The second write must replace both value and type. If the old type stayed, the reopened
        // store would report a String here.
        store->setFloatForKey("retyped", 1.5f);
        ASSERT_TRUE(store->flush());
    }
    auto store = open();
    EXPECT_FALSE(store->openReport().created);
    // Zero skipped rows means that each row on disk passed the check of its value against its type
    // when loading.
    EXPECT_EQ(store->openReport().skippedRows, 0u);
    // The extra one is "retyped", which is not in the table of cases.
    EXPECT_EQ(store->keyCount(), cases.size() + 1);
    for (const auto& [key, value] : cases) {
        std::optional<StoreValue> loaded = store->getValueForKey(key);
        // Stops the test here if the key is absent, since the next check dereferences the
        // optional.
        ASSERT_TRUE(loaded.has_value()) << key;
        EXPECT_TRUE(sameValue(*loaded, value))
            << key << ": " << engine::storeValueTypeName(loaded->type) << " " << loaded->asString();
    }
    EXPECT_EQ(store->getValueForKey("retyped")->type, StoreValueType::Float);
    EXPECT_EQ(store->getFloatForKey("retyped"), 1.5f);
}

// One stored value and what each of the four getters must return for it.
struct Conversion {
    StoreValue stored;
    bool asBool;
    int asInt;
    float asFloat;
    std::string asString;
};

TEST_F(KeyValueStoreTest, ReadingUnderAnotherTypeConverts) {
    const float inf = std::numeric_limits<float>::infinity();
    const int intMax = std::numeric_limits<int>::max();
    const int intMin = std::numeric_limits<int>::min();
    // Integers and floats parse text separately: "-3.5e2" gives the int -3, stopping at the point,
    // but the float -350. "0x10" gives 0 and 16, and "1e50" gives 1 and infinity. Numbers beyond
    // int clamp to its limits, and fractions are cut towards zero. 16777217 is 2^24 + 1, which a
    // float cannot hold, so it reads as 16777216. Text is false as a bool when it is empty, "0" or
    // "false"; "abc" is true although it reads as 0.
    const std::vector<Conversion> cases = {
        {StoreValue::ofBool(true), true, 1, 1.0f, "true"},
        {StoreValue::ofBool(false), false, 0, 0.0f, "false"},
        {StoreValue::ofInteger(-7), true, -7, -7.0f, "-7"},
        {StoreValue::ofInteger(0), false, 0, 0.0f, "0"},
        {StoreValue::ofInteger(16777217), true, 16777217, 16777216.0f, "16777217"},
        {StoreValue::ofFloat(2.75f), true, 2, 2.75f, "2.75"},
        {StoreValue::ofFloat(-2.75f), true, -2, -2.75f, "-2.75"},
        {StoreValue::ofFloat(0.1f), true, 0, 0.1f, "0.1"},
        {StoreValue::ofFloat(0.0f), false, 0, 0.0f, "0"},
        {StoreValue::ofFloat(1e10f), true, intMax, 1e10f, "1e+10"},
        {StoreValue::ofFloat(-inf), true, intMin, -inf, "-inf"},
        {StoreValue::ofString("  42abc"), true, 42, 42.0f, "  42abc"},
        {StoreValue::ofString("+12"), true, 12, 12.0f, "+12"},
        {StoreValue::ofString("-3.5e2"), true, -3, -350.0f, "-3.5e2"},
        {StoreValue::ofString("abc"), true, 0, 0.0f, "abc"},
        {StoreValue::ofString(""), false, 0, 0.0f, ""},
        {StoreValue::ofString("0"), false, 0, 0.0f, "0"},
        {StoreValue::ofString("false"), false, 0, 0.0f, "false"},
        {StoreValue::ofString("99999999999"), true, intMax, 99999999999.0f, "99999999999"},
        {StoreValue::ofString("-99999999999"), true, intMin, -99999999999.0f, "-99999999999"},
        {StoreValue::ofString("1e50"), true, 1, inf, "1e50"},
        {StoreValue::ofString("0x10"), true, 0, 16.0f, "0x10"},
    };
    auto store = open();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Conversion& c = cases[i];
        const std::string key = "k" + std::to_string(i);
        put(*store, key, c.stored);
        SCOPED_TRACE(key + " = " + c.stored.asString());
        // The default is the opposite of the expected answer, so a getter that fell back to it
        // would fail. The defaults below likewise match no expected value: unparsable text must
        // convert to 0, not yield the default.
        EXPECT_EQ(store->getBoolForKey(key, !c.asBool), c.asBool);
        EXPECT_EQ(store->getIntegerForKey(key, 12345), c.asInt);
        EXPECT_EQ(store->getFloatForKey(key, 12345.0f), c.asFloat);
        EXPECT_EQ(store->getStringForKey(key, "default"), c.asString);
    }

    // NaN: true as a bool (it is not zero), 0 as an int.
    store->setFloatForKey("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(store->getBoolForKey("nan"));
    // The default of 5 shows that the 0 comes from converting the NaN.
    EXPECT_EQ(store->getIntegerForKey("nan", 5), 0);
    EXPECT_TRUE(std::isnan(store->getFloatForKey("nan")));
    EXPECT_EQ(store->getStringForKey("nan"), "nan");
}

TEST_F(KeyValueStoreTest, FloatsFromStringsIgnoreTheProcessLocale) {
    // A locale with a decimal comma must not change how stored text is read.
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = previous ? previous : "C";
    // The second locale is tried only if the first is missing. A failed setlocale changes nothing,
    // so the skip has nothing to restore.
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8") && !setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    auto store = open();
    store->setStringForKey("ratio", "1.5");
    const float read = store->getFloatForKey("ratio");
    // Restored before the check, so that the rest of the process does not run with a decimal
    // comma. A parser that followed the locale would stop at the point and read 1.
    setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(read, 1.5f);
}

TEST_F(KeyValueStoreTest, DeletionsReachTheFile) {
    {
        auto store = open();
        store->setIntegerForKey("kept", 1);
        store->setIntegerForKey("gone", 2);
        store->setIntegerForKey("revived", 3);
        ASSERT_TRUE(store->flush());

        // Both keys are already in the file, so forgetting them in memory is not enough: the next
        // flush has to remove a row.
        store->deleteValueForKey("gone");
        store->deleteValueForKey("revived");
        store->deleteValueForKey("never-existed");
        EXPECT_FALSE(store->hasKey("gone"));
        EXPECT_EQ(store->getIntegerForKey("gone", -1), -1);
        EXPECT_EQ(store->keyCount(), 1u);
        store->setIntegerForKey("revived", 4);  // a write after a delete wins
        EXPECT_EQ(store->keyCount(), 2u);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(store->pendingWriteCount(), 0u);
    }
    // Reads the table directly once the store has closed, so that a row left behind cannot be
    // hidden by the store's own view.
    EXPECT_EQ(storetest::querySql(dbPath(), "SELECT key FROM kv ORDER BY key"),
              (std::vector<std::string>{"kept", "revived"}));
    auto store = open();
    // Compared as an ordered list, so allKeys() must return the keys sorted.
    EXPECT_EQ(store->allKeys(), (std::vector<std::string>{"kept", "revived"}));
    EXPECT_EQ(store->getIntegerForKey("revived"), 4);
}

TEST_F(KeyValueStoreTest, ClosingFlushesPendingWrites) {
    {
        auto store = open();
        store->setStringForKey("name", "Aoi");
        store->setIntegerForKey("old", 1);
        ASSERT_TRUE(store->flush());
        store->deleteValueForKey("old");
        store->setIntegerForKey("day", 3);
        // The deletion of "old" and the new "day" are pending; "name" went out with the flush.
        // Nothing flushes them explicitly, so only the destructor can save them.
        EXPECT_EQ(store->pendingWriteCount(), 2u);
    }
    auto store = open();
    EXPECT_EQ(store->allKeys(), (std::vector<std::string>{"day", "name"}));
    EXPECT_EQ(store->getIntegerForKey("day"), 3);
}

// A flush writes only the keys changed since the last one. Two views of it: the rows
// SQLite reports as changed, and the WAL's growth (every flush appends the pages it
// changed), where rewriting every key would touch every page of a store that spans many.
TEST_F(KeyValueStoreTest, FlushWritesOnlyChangedKeys) {
    const std::string wal = dbPath() + "-wal";
    auto walFrames = [&]() -> std::uintmax_t {
        // A WAL file is a 32-byte header followed by frames, each a 24-byte header and one page.
        // One changed page therefore gives 32 + 1048 = 1080 bytes, which counts as one frame.
        constexpr std::uintmax_t kHeader = 32, kFrame = 24 + 1024;  // the store's 1 KiB pages
        const std::uintmax_t size = std::filesystem::file_size(wal);
        // An emptied WAL has no header, and the unsigned subtraction below would wrap around.
        if (size < kHeader)
            return 0;
        EXPECT_EQ((size - kHeader) % kFrame, 0u) << "not whole frames";
        return (size - kHeader) / kFrame;
    };
    struct Step {
        std::size_t rows;
        std::uintmax_t walFrames;
    };
    // Measured while the store is open, because SQLite normally removes the WAL when the last
    // connection closes.
    std::vector<Step> steps;
    {
        auto store = open();
        for (int i = 0; i < 3000; ++i) {
            store->setStringForKey("line." + std::to_string(i), std::string(100, 'a' + i % 26));
        }
        ASSERT_TRUE(store->checkpoint());  // everything in the main file, the WAL emptied
        // No flush came before the checkpoint, so its row count covers all 3000 new keys.
        steps.push_back({store->lastFlushRowCount(), walFrames()});

        // The new text is as long as the old one, so the row fits where it was and a single page
        // changes.
        store->setStringForKey("line.1500", std::string(100, 'z'));
        ASSERT_TRUE(store->flush());
        steps.push_back({store->lastFlushRowCount(), walFrames()});

        ASSERT_TRUE(store->flush());  // nothing pending: writes nothing
        steps.push_back({store->lastFlushRowCount(), walFrames()});

        store->deleteValueForKey("line.10");
        store->setIntegerForKey("line.11", 11);
        store->setIntegerForKey("line.11", 12);  // twice before a flush: one write
        ASSERT_TRUE(store->flush());
        steps.push_back({store->lastFlushRowCount(), walFrames()});
    }
    EXPECT_EQ(storetest::querySql(dbPath(), "PRAGMA page_size"), std::vector<std::string>{"1024"});
    EXPECT_GT(std::filesystem::file_size(dbPath()), 80u * 1024u) << "the store spans many pages";
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].rows, 3000u);
    EXPECT_EQ(steps[0].walFrames, 0u);
    EXPECT_EQ(steps[1].rows, 1u);
    EXPECT_EQ(steps[1].walFrames, 1u);
    EXPECT_EQ(steps[2].rows, 0u);
    EXPECT_EQ(steps[2].walFrames, 1u);
    EXPECT_EQ(steps[3].rows, 2u);
    // The WAL grows from flush to flush, so the cost of the last one is the difference between two
    // readings.
    EXPECT_LE(steps[3].walFrames - steps[2].walFrames, 3u);  // their pages, maybe a parent

    auto store = open();
    EXPECT_EQ(store->keyCount(), 2999u);
    EXPECT_EQ(store->getStringForKey("line.1500"), std::string(100, 'z'));
    // A neighbour of the changed key: 1499 % 26 is 17, so it must still be all 'r'.
    EXPECT_EQ(store->getStringForKey("line.1499"), std::string(100, 'a' + 1499 % 26));
    EXPECT_EQ(store->getIntegerForKey("line.11"), 12);
}

TEST_F(KeyValueStoreTest, FileUsesWalAndTheDocumentedTable) {
    {
        auto store = open();
        store->setBoolForKey("b", true);
        store->setIntegerForKey("i", -3);
        store->setFloatForKey("f", 0.5f);
        store->setStringForKey("s", "x");
    }
    // WAL mode is recorded in the database file, so a fresh connection reports it too.
    EXPECT_EQ(storetest::querySql(dbPath(), "PRAGMA journal_mode"),
              std::vector<std::string>{"wal"});
    // Pins the format on disk. Bools and integers are both SQLite integers, so the type column
    // alone tells them apart; renumbering the types would make existing saves load wrongly.
    EXPECT_EQ(
        storetest::querySql(
            dbPath(), "SELECT key || ':' || type || ':' || typeof(value) FROM kv ORDER BY key"),
        (std::vector<std::string>{"b:0:integer", "f:2:real", "i:1:integer", "s:3:text"}));
}

// Paths and the process-wide instance.

class KeyValueStorePaths : public storetest::TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
            const char* value = getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty string, so that
            // TearDown can restore either state. The value is copied because setenv may invalidate
            // getenv's pointer.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        TempDirTest::TearDown();
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(KeyValueStorePaths, StandardPathFollowsXdgDataHome) {
    const std::string home = file("home");
    const std::string xdg = file("xdg");
    struct Case {
        const char* xdgValue;  // nullptr: unset
        std::string expected;
    };
    // An unset, empty or relative XDG_DATA_HOME falls back to the directory under HOME. Those
    // three cases share one directory, so standardPath() must also cope with one that already
    // exists.
    const std::vector<Case> cases = {
        {xdg.c_str(), xdg + "/lumora/save.db"},
        {nullptr, home + "/.local/share/lumora/save.db"},
        {"", home + "/.local/share/lumora/save.db"},
        {"relative/data", home + "/.local/share/lumora/save.db"},
    };
    setenv("HOME", home.c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgValue ? c.xdgValue : "(unset)");
        if (c.xdgValue) {
            setenv("XDG_DATA_HOME", c.xdgValue, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        EXPECT_EQ(KeyValueStore::standardPath(), c.expected);
        const auto directory = std::filesystem::path(c.expected).parent_path();
        // Nothing in the test creates this directory; asking for the path does, with access for
        // the owner alone.
        EXPECT_TRUE(std::filesystem::is_directory(directory));
        EXPECT_EQ(std::filesystem::status(directory).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
    }
}

TEST_F(KeyValueStorePaths, InstanceOpensTheOverridePath) {
    const std::string path = file("custom/save.db");
    // Must come before the first getInstance() in the process, since the path is fixed from then
    // on. A test that used the instance earlier in the same process would break this one.
    KeyValueStore::setDefaultPath(path);
    EXPECT_EQ(KeyValueStore::defaultPath(), path);
    KeyValueStore& store = KeyValueStore::getInstance();
    EXPECT_EQ(&store, &KeyValueStore::getInstance());
    EXPECT_EQ(store.path(), path);
    store.setIntegerForKey("launches", 1);
    ASSERT_TRUE(store.checkpoint());
    EXPECT_TRUE(store.isPersistent());
    // The "custom" directory did not exist either, so the store had to create it to open its file.
    EXPECT_TRUE(storetest::fileExists(path));

    KeyValueStore::setDefaultPath(file("other.db"));  // too late: ignored
    EXPECT_EQ(KeyValueStore::defaultPath(), path);
}

}  // namespace
