// The tmeet cell's rules without nodes: record lookup, icon, name, handle and date,
// flags, link colouring and the conversation list's preview, the list marks.
#include "game/CellRules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "tests/support/GameFixture.h"
#include "tests/support/SmallBook.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using lumora::test::numbered;
using lumora::test::tmeet;

// Builds a small book in which the text of a record is its own path. A lookup test can then
// compare the found text with the expected path and notice a wrong row. Positions matter: the
// cases below rely on which rows exist, which are empty and which records carry a mob_id.
ValueMap book() {
    ValueMap b;
    // Seven followers, F1 to F7. A character id is 1-based while the list is 0-based, so id 7
    // reads name[6] and id 8 falls off the end.
    b["name"] = numbered("F", 7);
    b["id"] = numbered("f", 7);
    b["name_mob"] = numbered("M", 19);
    b["id_mob"] = numbered("m", 19);
    // Indexed by follower, branch and position. Branch 0 holds one record and branch 1 holds two,
    // so position 5 and branch 4 are both missing.
    b["tmeet"] =
        ValueVector{ValueVector{ValueVector{tmeet("tmeet[0][0][0]")},
                                ValueVector{tmeet("tmeet[0][1][0]"), tmeet("tmeet[0][1][1]")}}};
    // Mob rows start at character 11: id 12 reads row 1, and id 3 would read row -8.
    b["tmeet_mob"] = ValueVector{ValueVector{tmeet("tmeet_mob[0][0]")},
                                 ValueVector{tmeet("tmeet_mob[1][0]"), tmeet("tmeet_mob[1][1]")}};
    // The empty first row puts the records at row 1, which is where character 2 looks.
    b["branch_tmeet"] = ValueVector{
        ValueVector{}, ValueVector{tmeet("branch_tmeet[1][0]"), tmeet("branch_tmeet[1][1]")}};
    const ValueMap choice{{"choice", "c"}, {"reply_id", 0}, {"fire_flag", 0}};
    b["branch"] =
        ValueVector{ValueVector{ValueVector{}, ValueVector{tmeet("branch[0][1][0]", choice),
                                                           tmeet("branch[0][1][1]", choice)}}};
    // Empty rows fill the places of characters 2 to 6, so that character 7 finds its records at
    // row 6.
    const ValueVector none;
    b["special_tmeet"] =
        ValueVector{ValueVector{ValueVector{tmeet("special_tmeet[0][0][0]", {{"mob_id", 14}})},
                                ValueVector{tmeet("special_tmeet[0][1][0]")}},
                    none,
                    none,
                    none,
                    none,
                    none,
                    ValueVector{ValueVector{tmeet("special_tmeet[6][0][0]", {{"mob_id", 17}}),
                                            tmeet("special_tmeet[6][0][1]")}}};
    b["end_tmeet"] = ValueVector{ValueVector{tmeet("end_tmeet[0][0]")}};
    // The second record has no mob_id on purpose: the test for missing entries expects the record
    // to be found and the absent field to be logged.
    b["end_tmeet_mob"] = ValueVector{
        ValueVector{tmeet("end_tmeet_mob[0][0]", {{"mob_id", 15}}), tmeet("end_tmeet_mob[0][1]")}};
    b["first_tmeet"] =
        ValueVector{tmeet("first_tmeet[0]"), tmeet("first_tmeet[1]"), tmeet("first_tmeet[2]"),
                    tmeet("first_tmeet[3]"), tmeet("first_tmeet[4]"), tmeet("first_tmeet[5]"),
                    tmeet("first_tmeet[6]")};
    b["detail_tmeet"] =
        ValueVector{ValueVector{ValueVector{tmeet("detail_tmeet[0][0][0]", {{"mob_id", 16}})}}};
    b["tmeet_ad"] = ValueVector{tmeet("tmeet_ad[0]", {{"url", "https://example.org/"}})};
    return b;
}

// Takes the class first and the character second, the reverse of record::build, so the two calls
// can't be swapped argument for argument.
std::string entry(int cls, int chara, int branch = 0, int index = 0, const char* date = "03/14") {
    return record::build(date, chara, cls, branch, index, 1, 1767225600LL);
}

class CellRulesTest : public lumora::test::GameFixture {
  protected:
    // Counts log lines that contain the text, so a test can tell one report from a repeated one.
    int logLinesWith(const std::string& text) {
        const std::vector<std::string> lines = takeLog();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    // Must be declared before b: members are initialised in declaration order, and b is a
    // reference into the book this pointer keeps alive.
    const std::shared_ptr<const book::Book> typed = lumora::test::typed(book());
    const book::Book& b = *typed;
};

TEST_F(CellRulesTest, LookUpByClassWithTheCharaSubstitution) {
    struct Case {
        int cls, chara, branch, index;
        bool talkList;
        const char* path;
        int shown;
        bool mob;
    };
    // The shown character can differ from the one in the entry. Class 3 shows the player (0) on a
    // timeline but the follower on the conversation list. Class 4 shows mob 14 where the record
    // has a mob_id, and character 1 where it doesn't. Classes 8 and 9 read the same record, yet
    // only 9 takes its mob_id.
    const Case cases[] = {
        {0, 1, 1, 1, false, "tmeet[0][1][1]", 1, false},
        {1, 12, 0, 1, false, "tmeet_mob[1][1]", 12, true},
        {2, 2, 0, 1, false, "branch_tmeet[1][1]", 2, false},
        {3, 1, 1, 1, false, "branch[0][1][1]", 0, false},
        {3, 1, 1, 1, true, "branch[0][1][1]", 1, false},
        {4, 1, 0, 0, false, "special_tmeet[0][0][0]", 14, true},
        {4, 1, 1, 0, false, "special_tmeet[0][1][0]", 1, false},
        {5, 1, 0, 0, false, "end_tmeet[0][0]", 1, false},
        {6, 1, 0, 0, false, "end_tmeet_mob[0][0]", 15, true},
        {7, 2, 0, 0, false, "first_tmeet[1]", 2, false},
        {8, 1, 0, 0, false, "detail_tmeet[0][0][0]", 1, false},
        {9, 1, 0, 0, false, "detail_tmeet[0][0][0]", 16, true},
        {10, 1, 0, 0, false, "tmeet_ad[0]", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.talkList ? " on the conversation list" : ""));
        const cellRules::Source s =
            cellRules::lookUp(b, entry(c.cls, c.chara, c.branch, c.index), c.talkList);
        EXPECT_EQ(s.path, c.path);
        ASSERT_NE(s.tmeet, nullptr);
        EXPECT_EQ(s.tmeet->text, c.path);
        EXPECT_EQ(s.charaId, c.shown);
        EXPECT_EQ(s.mob, c.mob);
    }
    // Classes without a table in the book give no record and no log line. The character from the
    // entry is kept, so an icon and a name can still be chosen.
    for (int cls : {11, 42, 99}) {
        const cellRules::Source s = cellRules::lookUp(b, entry(cls, 3), false);
        EXPECT_EQ(s.tmeet, nullptr) << "class " << cls;
        EXPECT_EQ(s.charaId, 3);
        EXPECT_FALSE(s.mob);
    }
    EXPECT_FALSE(logged("content error")) << "no content errors";
}

TEST_F(CellRulesTest, MissingBookEntriesAreLoggedOnceByPath) {
    struct Case {
        std::string entry;
        const char* logged;
        bool recordFound;
        int shown;
    };
    // Indices come straight from the entry: character 0 gives row -1, mob character 3 gives 3 - 11
    // = -8, and promotion 5 gives row 4. In the last case the record exists and just its mob_id is
    // missing, so the entry's character 1 stays.
    const Case cases[] = {
        {entry(0, 1, 0, 5), "tmeet[0][0][5]", false, 1},
        {entry(0, 1, 4, 0), "tmeet[0][4][0]", false, 1},
        {entry(0, 0), "tmeet[-1][0][0]", false, 0},
        {entry(1, 3), "tmeet_mob[-8][0]", false, 3},
        {entry(10, 5), "tmeet_ad[4]", false, 5},
        {entry(6, 1, 0, 1), "end_tmeet_mob[0][1].mob_id", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // The same lookup runs twice, while the check after the loop allows one log line: repeated
        // reports of a path are suppressed.
        for (int time = 0; time < 2; ++time) {
            const cellRules::Source s = cellRules::lookUp(b, c.entry, false);
            EXPECT_EQ(s.tmeet != nullptr, c.recordFound);
            EXPECT_EQ(s.charaId, c.shown);
        }
        EXPECT_EQ(logLinesWith(std::string("no ") + c.logged), 1) << "logged once, by its path";
    }
    // Character 8 is past the seven names. Both texts come back empty and the list is named in the
    // log by its 0-based index, 7.
    const cellRules::Names missing =
        cellRules::names(b, *store, cellRules::lookUp(b, entry(0, 8), false), false);
    EXPECT_EQ(missing.name, "");
    EXPECT_EQ(missing.handle, "");
    EXPECT_EQ(logLinesWith("no name[7]"), 1);
}

TEST_F(CellRulesTest, IconNameHandleAndDate) {
    // The player's name is shown as stored, while the handle gets an @ in front: lumi_07 becomes
    // @lumi_07.
    store->setStringForKey(saveKey::kUserName, "Lumi");
    store->setStringForKey(saveKey::kUserId, "lumi_07");
    struct Case {
        int cls, chara, branch, index;
        bool talkList;
        const char* icon;
        const char* name;
        const char* handle;
        const char* date;
    };
    // Class 12 has no record, yet gets the icon and name of follower 2 from the entry. The date is
    // normally the entry's 03/14, but first_tmeet[6] and special_tmeet[6][0][1] show 06/02
    // instead; the neighbouring special_tmeet[6][0][0] keeps the entry's date.
    const Case cases[] = {
        {0, 1, 1, 1, false, "divizov_icon_01.png", "F1", "f1", "03/14"},
        {1, 12, 0, 1, false, "mobu_icon_12.png", "M12", "m12", "03/14"},
        {3, 1, 1, 1, false, "divizov_icon_my_04.png", "Lumi", "@lumi_07", "03/14"},
        {3, 1, 1, 1, true, "divizov_icon_01.png", "F1", "f1", "03/14"},
        {4, 1, 0, 0, false, "mobu_icon_14.png", "M14", "m14", "03/14"},
        {4, 7, 0, 0, false, "mobu_icon_17.png", "M17", "m17", "03/14"},
        {4, 7, 0, 1, false, "divizov_icon_07.png", "F7", "f7", "06/02"},
        {6, 1, 0, 0, false, "mobu_icon_15.png", "M15", "m15", "03/14"},
        {7, 7, 0, 0, false, "divizov_icon_07.png", "F7", "f7", "06/02"},
        {9, 1, 0, 0, false, "mobu_icon_16.png", "M16", "m16", "03/14"},
        {10, 1, 0, 0, false, "velkor_icon_01.png", "F1", "f1", "03/14"},
        {12, 2, 0, 0, false, "divizov_icon_02.png", "F2", "f2", "03/14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("class " + std::to_string(c.cls) + " chara " + std::to_string(c.chara) +
                     (c.talkList ? " on the conversation list" : ""));
        const std::string e = entry(c.cls, c.chara, c.branch, c.index);
        const cellRules::Source s = cellRules::lookUp(b, e, c.talkList);
        // The last argument is the number of the player's own icon, so 4 gives
        // divizov_icon_my_04.png. It matters only where the player is the one shown.
        EXPECT_EQ(cellRules::iconFrame(s, c.cls, c.talkList, 4), c.icon);
        const cellRules::Names n = cellRules::names(b, *store, s, c.talkList);
        EXPECT_EQ(n.name, c.name);
        EXPECT_EQ(n.handle, c.handle);
        EXPECT_EQ(cellRules::dateText(e, s), c.date);
    }

    // With both keys gone the names fall back to built-in defaults, and the default handle has its
    // @ too.
    store->deleteValueForKey(saveKey::kUserName);
    store->deleteValueForKey(saveKey::kUserId);
    const cellRules::Names defaults =
        cellRules::names(b, *store, cellRules::lookUp(b, entry(3, 1, 1, 0), false), false);
    EXPECT_EQ(defaults.name, "zoz");
    EXPECT_EQ(defaults.handle, "@homu_homu");
}

TEST_F(CellRulesTest, Flags) {
    struct Case {
        int cls;
        bool mob;
        book::Tmeet record;
        bool talkList;
        cellRules::Flags expected;  // talk, detail, promotional, picture, icon button, highlight
    };
    const book::Tmeet plain{.text = "t"};
    // A detailId of 0 is a real index and must count as set; testing it for truth would lose the
    // first thread.
    const book::Tmeet rich{.text = "t", .image = "a.jpg", .detailId = 0};
    // The conversation list turns talk on and drops the picture but keeps detail. Being a mob
    // removes the icon button in classes 1, 6 and 9, while the press highlight goes away for class
    // 1 alone.
    const Case cases[] = {
        {0, false, plain, false, {false, false, false, false, true, true}},
        {1, true, plain, false, {false, false, false, false, false, false}},
        {6, true, plain, false, {false, false, false, false, false, true}},
        {7, false, plain, false, {true, false, false, false, true, true}},
        {0, false, rich, true, {true, true, false, false, true, true}},
        {4, false, rich, false, {false, true, false, true, true, true}},
        {9, true, plain, false, {false, false, false, false, false, true}},
        {10, false, plain, false, {false, false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("class " + std::to_string(c.cls) + (c.talkList ? " on the list" : ""));
        // The source holds a pointer to the record, which stays valid because the case table
        // outlives the call.
        const cellRules::Flags f = cellRules::flags(c.cls, {&c.record, 1, c.mob, ""}, c.talkList);
        EXPECT_EQ(f.talk, c.expected.talk);
        EXPECT_EQ(f.detail, c.expected.detail);
        EXPECT_EQ(f.promotional, c.expected.promotional);
        EXPECT_EQ(f.hasPicture, c.expected.hasPicture);
        EXPECT_EQ(f.iconButton, c.expected.iconButton);
        EXPECT_EQ(f.pressHighlight, c.expected.pressHighlight);
    }
}

// Half-open: from is included and to is not, so range(0, 6) covers the six letters of "@alice".
std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int k = from; k < to; ++k) {
        out.push_back(k);
    }
    return out;
}

// The first list is taken by value, so extending it leaves the caller's list alone.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CellRulesScan, LinkLetters) {
    const std::string long22 = "abcdefghijklmnopqrstuv";  // closes the preview at "u"
    struct Case {
        std::string text;
        std::vector<int> links;
    };
    // Positions count characters, not bytes: in the Japanese case the @ is letter 3. A space or
    // line break ends a link, so "#tag" after "say " covers 4 to 7. Picture links count only after
    // the preview has closed: 22 letters and a space put "pict.example/a1" at 23 to 37, whereas
    // after "short" the same kind of link stays uncoloured.
    const Case cases[] = {
        {"@alice hello", range(0, 6)},
        {"say #tag\nnext", range(4, 8)},
        {"x@a\rb #y", join({1, 2}, {6, 7})},
        {"#) smile", {}},
        {"#", {0}},
        {"あいう@名前 です", range(3, 6)},
        {long22 + " pict.example/a1", range(23, 38)},
        {long22 + " happy pict.x", range(29, 35)},  // from the "p" of "pict.", not of "happy"
        {"ab\ncd pict.x", range(6, 12)},            // a line break ends the preview
        {"short pict.x", {}},                       // still inside the preview
        {long22 + " plain", {}},                    // no "pict." in the text
        {long22 + " @pict.a p", range(23, 30)},     // a lone "p" starts no picture link
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cellRules::scanText(c.text).linkLetters, c.links);
    }
}

TEST(CellRulesScan, ConversationListPreview) {
    const std::string thirty = "123456789012345678901234567890";
    struct Case {
        std::string text;
        std::string preview;
    };
    // The limit is twenty counted characters, and the dots are added even when nothing was cut.
    // Letters of a link are shown but not counted: "hi " gives 3 and " and more text to" gives 17,
    // which makes 20 although the long handle lies between them.
    const Case cases[] = {
        {thirty, "12345678901234567890..."},
        {thirty.substr(0, 25), "12345678901234567890..."},
        {thirty.substr(0, 20), "12345678901234567890..."},
        {"ok", "ok..."},
        {"", "..."},
        {"first line\nsecond line", "first line..."},
        {"first\r\nsecond", "first..."},
        {"\nafter", "\nafter..."},  // a break counted first does not end it
        {"あいうえおかきくけこさしすせそたちつてとなにぬ",
         "あいうえおかきくけこさしすせそたちつてと..."},
        {"hi @a_very_long_account_name_here and more text to show",
         "hi @a_very_long_account_name_here and more text to..."},
        {"#tag", "#tag..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cellRules::scanText(c.text).preview, c.preview);
    }
}

TEST_F(CellRulesTest, ConversationListMarks) {
    struct Case {
        std::vector<std::string> keys;  // set true
        bool badge;
        const char* clear;
        const char* flame;
        const char* status;
    };
    const int id = 4;
    // When several keys are set, the status mark prefers flaming over cleared, cleared over
    // blocked, and blocked over the badge. The two small marks depend on followerClear and
    // followerFire instead, so followerClearNow alone leaves clear_off.png in place, as the last
    // case shows.
    const Case cases[] = {
        {{}, false, "clear_off.png", "flamingend_off.png", ""},
        {{}, true, "clear_off.png", "flamingend_off.png", cellRules::kBadgeFrame},
        {{saveKey::followerBlock(id)},
         true,
         "clear_off.png",
         "flamingend_off.png",
         "mark_block.png"},
        {{saveKey::followerBlock(id), saveKey::followerClearNow(id), saveKey::followerClear(id)},
         true,
         "clear_on.png",
         "flamingend_off.png",
         "mark_clear.png"},
        {{saveKey::followerClearNow(id), saveKey::followerFireNow(id), saveKey::followerFire(id)},
         false,
         "clear_off.png",
         "flamingend_on.png",
         "mark_flaming.png"},
    };
    for (const Case& c : cases) {
        // Wiping the store before each case keeps a mark set by one case from showing up in the
        // next.
        for (const std::string& key : store->allKeys()) {
            store->deleteValueForKey(key);
        }
        for (const std::string& key : c.keys) {
            store->setBoolForKey(key, true);
        }
        const cellRules::TalkListMarks marks = cellRules::talkListMarks(*store, id, c.badge);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(marks.clear, c.clear);
        EXPECT_EQ(marks.flame, c.flame);
        EXPECT_EQ(marks.status, c.status);
    }
}

}  // namespace
