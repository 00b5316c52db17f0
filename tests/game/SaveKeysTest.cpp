/*
 * Checks that a concrete save key resolves to its definition, whether the key is a fixed name or
 * is built by a helper that puts numbers into it. The first test sends a table of valid keys
 * through saveKey::find, then a list of near misses that must give nullptr. The second pins
 * several non-zero defaults and walks definitions() to make sure that no pattern occurs twice.
 */
#include "game/SaveKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(SaveKeys, ConcreteKeysFindTheirDefinitionAndDefault) {
    struct Case {
        std::string key;
        const char* pattern;
        saveKey::Type type;
    };
    // Some patterns share a prefix, such as follower_fire%d and follower_fire_gauge%d, so a lookup
    // has to match the whole key to return the right type.
    const Case cases[] = {
        {"tutorial_end", "tutorial_end", saveKey::Type::Bool},
        {"tl_tmeet_time", "tl_tmeet_time", saveKey::Type::Int},
        {"time_line_index", "time_line_index", saveKey::Type::Int},
        {saveKey::timeLine(42), "time_line%d", saveKey::Type::String},
        {saveKey::replyLineIndex(3), "reply_line_index%d", saveKey::Type::Int},
        {saveKey::replyLine(3, 12), "reply_line%d_%d", saveKey::Type::String},
        {saveKey::followerFireGauge(7), "follower_fire_gauge%d", saveKey::Type::Float},
        {saveKey::followerFire(7), "follower_fire%d", saveKey::Type::Bool},
        {saveKey::mobFollowerRelease(19), "mob_follower_release%d", saveKey::Type::Bool},
        {saveKey::soundEffectHandle(23), "%d", saveKey::Type::Int},
        {"user_name", "user_name", saveKey::Type::String},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const saveKey::Definition* d = saveKey::find(c.key);
        // ASSERT leaves the test here, because the next lines dereference d.
        ASSERT_NE(d, nullptr);
        EXPECT_STREQ(d->pattern, c.pattern);
        EXPECT_EQ(d->type, c.type);
    }
    // A placeholder needs its digits and nothing may follow a pattern: time_linex has a letter
    // where the number belongs, and reply_line3_ lacks its second number.
    for (const char* unknown : {"", "reply_line", "time_line", "time_linex", "follower_fire_gauge",
                                "reply_line3_", "tutorial_end2", "user_name "}) {
        EXPECT_EQ(saveKey::find(unknown), nullptr) << unknown;
    }
}

TEST(SaveKeys, DefaultsThatDifferFromZero) {
    EXPECT_EQ(saveKey::find("tl_tmeet_time")->intDefault, 30);
    EXPECT_STREQ(saveKey::find("user_name")->stringDefault, "zoz");
    EXPECT_STREQ(saveKey::find("user_id")->stringDefault, "homu_homu");
    EXPECT_EQ(saveKey::find("user_icon")->intDefault, 1);
    for (const char* on : {"notice_on", "bgm_on", "se_on"}) {
        EXPECT_TRUE(saveKey::find(on)->boolDefault) << on;
    }
    std::set<std::string> patterns;
    for (const saveKey::Definition& d : saveKey::definitions()) {
        // insert().second is false when the pattern is already in the set.
        EXPECT_TRUE(patterns.insert(d.pattern).second) << "duplicate " << d.pattern;
    }
}
