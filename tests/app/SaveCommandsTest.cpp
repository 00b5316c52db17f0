/*
 * Runs the typed save commands against a real store file in the temp directory and checks both the
 * JSON they return and what the store holds afterwards. The first test writes through one store
 * and reads back through a second one on the same path, so the values must have reached the disk.
 * The second turns the refusals thrown as CommandError into text, compares the exact wording, and
 * then checks that the store is still empty. The two tests use different directories, so they do
 * not see one another's keys.
 */
#include "app/headless/SaveCommands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/headless/CommandArgs.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;
using headless::CommandError;
namespace save = headless::saveCommands;

namespace {

// A command that throws nothing gives "", which matches none of the expected messages. An
// exception of another type is not caught here and fails the test by itself.
std::string errorOf(const std::function<void()>& command) {
    try {
        command();
    } catch (const CommandError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(SaveCommands, ReadAndWriteTypedKeysThatLastOnDisk) {
    const fs::path dir = fs::temp_directory_path() / "lumora-save-commands";
    fs::remove_all(dir);
    {
        // The block destroys this store before the file is opened again below.
        engine::KeyValueStore store((dir / "save.db").string());
        nlohmann::json r = save::get(store, "tl_tmeet_time");
        EXPECT_EQ(r["value"], 30) << "an unset key reads its default";
        EXPECT_EQ(r["type"], "int");
        EXPECT_EQ(save::set(store, "reply_time3", "int", "-150")["value"], -150);
        EXPECT_FLOAT_EQ(
            save::set(store, "follower_fire_gauge2", "float", "61.5")["value"].get<float>(), 61.5f);
        EXPECT_EQ(save::set(store, "user_name", "string", "ミナ と zoz")["value"], "ミナ と zoz");
        EXPECT_EQ(save::set(store, "tutorial_end", "bool", "true")["value"], true);
        EXPECT_EQ(save::remove(store, "reply_time3")["value"], 0)
            << "deleted key reads its default";
    }
    // set flushes: a new store on the file sees the values.
    engine::KeyValueStore reopened((dir / "save.db").string());
    EXPECT_TRUE(reopened.getBoolForKey("tutorial_end", false));
    EXPECT_EQ(reopened.getStringForKey("user_name", ""), "ミナ と zoz");
    EXPECT_FALSE(reopened.hasKey("reply_time3"));
    fs::remove_all(dir);
}

TEST(SaveCommands, RefuseUnknownKeysWrongTypesAndBadValues) {
    const fs::path dir = fs::temp_directory_path() / "lumora-save-commands-bad";
    fs::remove_all(dir);
    engine::KeyValueStore store((dir / "save.db").string());
    struct Case {
        const char *key, *type, *value, *error;
    };
    // "12abc" starts with a good number, so a parser that stops at the first bad character would
    // accept it. 4294967296 is 2^32, which would wrap to 0 if cut to 32 bits.
    const Case cases[] = {
        {"tutorial_end", "bool", "yes", "value for tutorial_end is not a bool: yes"},
        {"reply_time1", "int", "12abc", "value for reply_time1 is not an int: 12abc"},
        {"reply_time1", "int", "4294967296", "value for reply_time1 is not an int: 4294967296"},
        {"follower_fire_gauge1", "float", "nan",
         "value for follower_fire_gauge1 is not a float: nan"},
        {"reply_time1", "bool", "true", "reply_time1 is an int key, not bool"},
        {"no_such_key", "int", "1", "unknown save key: no_such_key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" ") + c.value);
        EXPECT_EQ(errorOf([&] { save::set(store, c.key, c.type, c.value); }), c.error);
    }
    EXPECT_EQ(errorOf([&] { save::get(store, "no_such_key"); }), "unknown save key: no_such_key");
    EXPECT_EQ(store.keyCount(), 0u) << "nothing refused was written";
    fs::remove_all(dir);
}
