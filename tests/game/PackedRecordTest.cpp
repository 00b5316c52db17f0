/*
 * Checks the text record that holds one tmeet: five characters of date, two digits each for chara,
 * class and branch, three for the index, one for the view flag, and the seconds in as many digits
 * as they need. The tests build records and read every field back, then feed the readers broken
 * text and the builder values that do not fit. The last ones use records with a store: the
 * comparison with a follower's reset time, and the lines appended under numbered keys with a
 * separate count.
 */
#include "game/PackedRecord.h"

#include <gtest/gtest.h>

#include "TempStore.h"
#include "game/SaveKeys.h"

TEST(PackedRecord, LayoutAndFieldReaders) {
    struct Case {
        std::string date;
        int chara, cls, branch, index, view;
        long long seconds;
        std::string expected;
    };
    // The second row shows the padding: 11, 1, 0, 17, 1 and 5 become "11" "01" "00" "017" "1" "5"
    // after the date. The last row fills every field to its greatest value.
    const Case cases[] = {
        {"12/24", 3, 2, 0, 5, 1, 1766567100,
         "12/24030200005"
         "1"
         "1766567100"},
        {"01/02", 11, 1, 0, 17, 1, 5, "01/0211010001715"},
        {"07/31", 1, 10, 0, 0, 0, 0, "07/3101100000000"},
        {"02/29", 99, 99, 99, 999, 9, 2147483647, "02/2999999999992147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string r = record::build(c.date, c.chara, c.cls, c.branch, c.index, c.view, c.seconds);
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(record::getTlDate(r), c.date);
        EXPECT_EQ(record::getCharaId(r), c.chara);
        EXPECT_EQ(record::getClassId(r), c.cls);
        EXPECT_EQ(record::getBranchId(r), c.branch);
        EXPECT_EQ(record::getTmeetIndex(r), c.index);
        EXPECT_EQ(record::getViewFlag(r), c.view);
        EXPECT_EQ(record::getTmeetPostSec(r), c.seconds);
        // The tmeet number is the nine digits after the date: chara, class, branch and index.
        EXPECT_EQ(record::getTmeetNo(r), c.expected.substr(5, 9));
    }
}

// Every field is read by itself from its fixed place, so a bad one gives 0 without disturbing its
// neighbours: in "12/24xx03zz0051" chara and branch read 0 while class 3 and index 5 survive. The
// date and the number are returned as raw characters, as many as there are.
TEST(PackedRecord, MalformedFieldsReadAsZero) {
    struct Case {
        const char* record;
        int chara, cls, branch, index, view, seconds;
        const char* date;
        const char* number;
    };
    // The seconds are read up to the first character that is no digit, so "9x" gives 9. A leading
    // minus is kept, and a value too large for 32 bits gives 2147483647.
    const Case cases[] = {
        {"", 0, 0, 0, 0, 0, 0, "", ""},
        {"12/2", 0, 0, 0, 0, 0, 0, "12/2", ""},
        {"12/240", 0, 0, 0, 0, 0, 0, "12/24", "0"},
        {"12/24xx03zz0051", 0, 3, 0, 5, 1, 0, "12/24", "xx03zz005"},
        {"12/240302000051"
         "9x",
         3, 2, 0, 5, 1, 9, "12/24", "030200005"},
        {"12/240302000051-5", 3, 2, 0, 5, 1, -5, "12/24", "030200005"},
        {"12/24030200005199999999999", 3, 2, 0, 5, 1, 2147483647, "12/24", "030200005"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(record::getCharaId(c.record), c.chara);
        EXPECT_EQ(record::getClassId(c.record), c.cls);
        EXPECT_EQ(record::getBranchId(c.record), c.branch);
        EXPECT_EQ(record::getTmeetIndex(c.record), c.index);
        EXPECT_EQ(record::getViewFlag(c.record), c.view);
        EXPECT_EQ(record::getTmeetPostSec(c.record), c.seconds);
        EXPECT_EQ(record::getTlDate(c.record), c.date);
        EXPECT_EQ(record::getTmeetNo(c.record), c.number);
    }
}

TEST(PackedRecord, FieldsThatDoNotFitAreClampedSoTheLayoutHolds) {
    // The date is cut to "12/24", 123 becomes 99, -1 becomes 00 and 1000 becomes 999. Without this
    // a wide value would push all later fields out of their places.
    std::string r = record::build("12/24 18:05", 123, -1, 7, 1000, 1, 42);
    EXPECT_EQ(r, "12/24990007999142");
    EXPECT_EQ(record::getTmeetPostSec(r), 42);
    // 16 characters are 15 of fixed fields and one digit of seconds, so the three-character date
    // was filled up to five.
    EXPECT_EQ(record::build("1/2", 1, 0, 0, 0, 1, 9).size(), 16u);

    // A NUL byte in the date is kept as it is, not taken for the date's end.
    const std::string nulDate = std::string("12") + '\0' + "24";
    r = record::build(nulDate, 3, 2, 0, 5, 1, 7);
    EXPECT_EQ(r, nulDate + "03020000517");
    EXPECT_EQ(record::getTlDate(r), nulDate);
    EXPECT_EQ(record::getCharaId(r), 3);
    EXPECT_EQ(record::getTmeetPostSec(r), 7);
}

TEST(PackedRecord, TmeetNumberIgnoresDateViewFlagAndTime) {
    const std::string a = record::build("12/24", 2, 4, 1, 3, 1, 100);
    const std::string b = record::build("01/01", 2, 4, 1, 3, 0, 999999);
    const std::string other = record::build("12/24", 2, 4, 1, 4, 1, 100);
    EXPECT_EQ(record::getTmeetNo(a), record::getTmeetNo(b));
    EXPECT_NE(record::getTmeetNo(a), record::getTmeetNo(other));

    engine::ValueVector list{engine::Value(other), engine::Value(b)};
    // The list holds b, not a itself: it counts as present because the numbers are equal, although
    // date, flag and time differ.
    EXPECT_TRUE(record::isMapExsists(list, a));
    EXPECT_FALSE(record::isMapExsists({engine::Value(other)}, a));
    EXPECT_FALSE(record::isMapExsists({}, a));
}

TEST(PackedRecord, AfterFollowerResetComparesStrictly) {
    TempStore store;
    const std::string at100 = record::build("12/24", 4, 0, 0, 0, 1, 100);
    EXPECT_TRUE(record::isAfterFollowerReset(*store, at100)) << "never retried";
    // The reset time is kept per follower, and the chara field of the record chooses which one is
    // compared.
    store->setIntegerForKey(saveKey::followerInitTime(4).c_str(), 100);
    EXPECT_FALSE(record::isAfterFollowerReset(*store, at100)) << "same second counts as before";
    EXPECT_TRUE(record::isAfterFollowerReset(*store, record::build("12/24", 4, 0, 0, 0, 1, 101)));
    EXPECT_FALSE(record::isAfterFollowerReset(*store, record::build("12/24", 4, 0, 0, 0, 1, 99)));
    EXPECT_TRUE(record::isAfterFollowerReset(*store, record::build("12/24", 5, 0, 0, 0, 1, 1)))
        << "another follower's reset does not count";
}

// The count is also the index of the next line: two appends write time_line0 and time_line1 and
// leave 2. Reply lines have a count and keys for each follower, so follower 2's stays at 0.
TEST(PackedRecord, AppendsWriteTheElementThenTheCount) {
    TempStore store;
    record::appendTimeLine(*store, "a");
    record::appendTimeLine(*store, "b");
    record::appendReplyLine(*store, 3, "x");
    EXPECT_EQ(store->getIntegerForKey("time_line_index", 0), 2);
    EXPECT_EQ(store->getStringForKey("time_line0", ""), "a");
    EXPECT_EQ(store->getStringForKey("time_line1", ""), "b");
    EXPECT_EQ(store->getIntegerForKey("reply_line_index3", 0), 1);
    EXPECT_EQ(store->getStringForKey("reply_line3_0", ""), "x");
    EXPECT_EQ(store->getIntegerForKey("reply_line_index2", 0), 0);

    // A count lowered by a retry makes the next append overwrite the dropped line.
    store->setIntegerForKey("reply_line_index3", 0);
    record::appendReplyLine(*store, 3, "y");
    EXPECT_EQ(store->getStringForKey("reply_line3_0", ""), "y");
}
