/*
 * Feeds a script of text commands to runHeadlessCommands over a real store file and checks the
 * JSON replies by position. The store is then opened a second time to see that the written values
 * reached the file.
 */
#include "app/HeadlessCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Expects one JSON object per output line; the exit code must be 0 even when some commands in the
// script were refused.
std::vector<json> run(engine::KeyValueStore& store, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    EXPECT_EQ(runHeadlessCommands(in, out, store), 0);
    std::vector<json> replies;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        replies.push_back(json::parse(line));
    return replies;
}

}  // namespace

TEST(HeadlessCommands, ReadsAndWritesTypedSaveKeys) {
    fs::path dir = fs::temp_directory_path() / "lumora-headless-commands";
    // Clears what an earlier run may have left, since the first get relies on an unset key.
    fs::remove_all(dir);
    {
        // The block closes this store before the same file is opened again below.
        engine::KeyValueStore store((dir / "save.db").string());
        auto r = run(store,
                     "get tl_tmeet_time\n"
                     "set reply_time3 -150\n"
                     "set follower_fire_gauge2 61.5\n"
                     "set user_name ミナ と zoz\n"
                     "# a comment\n\n"
                     "set tutorial_end yes\n"
                     "set no_such_key 1\n"
                     "get\n"
                     "delete reply_time3\n"
                     "set tutorial_end true\n"
                     "quit\n"
                     "get tutorial_end\n");
        // One ready line plus ten commands up to and including quit. The comment, the blank line
        // and the get after quit give no reply, so command n is answered at r[n].
        ASSERT_EQ(r.size(), 11u);
        EXPECT_TRUE(r[0]["ready"].get<bool>());
        EXPECT_EQ(r[1]["value"], 30);
        EXPECT_EQ(r[1]["type"], "int");
        EXPECT_EQ(r[2]["value"], -150);
        EXPECT_FLOAT_EQ(r[3]["value"].get<float>(), 61.5f);
        EXPECT_EQ(r[4]["value"], "ミナ と zoz");
        EXPECT_FALSE(r[5]["ok"].get<bool>());
        EXPECT_EQ(r[5]["error"], "value for tutorial_end is not a bool: yes");
        EXPECT_EQ(r[6]["error"], "unknown save key: no_such_key");
        EXPECT_FALSE(r[7]["ok"].get<bool>());
        EXPECT_EQ(r[8]["value"], 0) << "deleted key reads its default";
        EXPECT_TRUE(r[10]["quit"].get<bool>()) << "nothing after quit runs";
    }
    engine::KeyValueStore reopened((dir / "save.db").string());
    EXPECT_TRUE(reopened.getBoolForKey("tutorial_end", false));
    EXPECT_EQ(reopened.getStringForKey("user_name", ""), "ミナ と zoz");
    fs::remove_all(dir);
}
