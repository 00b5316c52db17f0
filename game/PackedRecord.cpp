/*
 * Packs one post into a fixed-column string, reads the columns back, and keeps lists of such
 * strings in the key-value store. The numeric getters cut a column out with field and parse it
 * with toInt, so they depend on build having kept every column at its exact width. A list is a run
 * of entries numbered from 0 plus a separate count key, and both appends take their next index
 * from the bounded count.
 */
#include "game/PackedRecord.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/SaveKeys.h"

namespace record {

namespace {

// A printf width is only a minimum: 120 under "%02d" would print three digits and push the later
// columns along. Clamping stores 120 as 99 and -3 as 0.
int fitField(const char* name, int value, int maximum) {
    if (value >= 0 && value <= maximum)
        return value;
    engine::logError("record", "%s %d does not fit its field (0..%d)", name, value, maximum);
    return value < 0 ? 0 : maximum;
}

// A piece of the record, or "" when the record is too short to hold it.
std::string field(const std::string& record, std::size_t offset, std::size_t width) {
    // substr throws when the offset lies past the end. A record that ends inside the column still
    // yields the part it has.
    if (offset >= record.size())
        return "";
    return record.substr(offset, width);
}

// atoi semantics (leading digits, 0 when there are none) without atoi's undefined
// behaviour on overflow.
int toInt(const std::string& text) {
    errno = 0;
    // Base 10 is fixed, so the zero-padded "010" reads as 10, not as octal 8. Digits beyond the
    // long long range come back as its nearest end, which the two checks below then bring to the
    // int range.
    long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

std::string build(const std::string& date, int charaId, int classId, int branchId, int tmeetIndex,
                  int viewFlag, const std::string& postSeconds) {
    std::string day = date.substr(0, kDateWidth);
    if (day.size() < kDateWidth) {
        engine::logError("record", "date \"%s\" is shorter than five characters", date.c_str());
        day.resize(kDateWidth, '0');
    }
    // The date is copied, not formatted: "%s" would end it at a NUL byte and shift every
    // later field.
    char buf[64];
    // After clamping this is always ten characters. Chara 3, class 0, branch 12, index 7 and flag
    // 1 give "0300120071", whose first nine characters are the tmeet number.
    std::snprintf(buf, sizeof buf, "%02d%02d%02d%03d%d", fitField("chara id", charaId, 99),
                  fitField("class id", classId, 99), fitField("branch id", branchId, 99),
                  fitField("tmeet index", tmeetIndex, 999), fitField("view flag", viewFlag, 9));
    return day + buf + postSeconds;
}

std::string build(const std::string& date, int charaId, int classId, int branchId, int tmeetIndex,
                  int viewFlag, long long postSeconds) {
    return build(date, charaId, classId, branchId, tmeetIndex, viewFlag,
                 std::to_string(postSeconds));
}

std::string getTlDate(const std::string& record) {
    return record.substr(0, kDateWidth);
}
int getCharaId(const std::string& record) {
    return toInt(field(record, kCharaOffset, kCharaWidth));
}
int getClassId(const std::string& record) {
    return toInt(field(record, kClassOffset, kClassWidth));
}
int getBranchId(const std::string& record) {
    return toInt(field(record, kBranchOffset, kBranchWidth));
}
int getTmeetIndex(const std::string& record) {
    return toInt(field(record, kIndexOffset, kIndexWidth));
}
int getViewFlag(const std::string& record) {
    return toInt(field(record, kViewOffset, kViewWidth));
}
int getTmeetPostSec(const std::string& record) {
    return toInt(field(record, kPostSecOffset, std::string::npos));
}
std::string getTmeetNo(const std::string& record) {
    return field(record, kTmeetNoOffset, kTmeetNoWidth);
}

// With a reset at 100, a post at 100 gives false and one at 101 gives true. A record without a
// readable post time counts as 0, so it passes only if there was no reset.
bool isAfterFollowerReset(const engine::KeyValueStore& store, const std::string& record) {
    int initTime = store.getIntegerForKey(saveKey::followerInitTime(getCharaId(record)).c_str(), 0);
    return initTime < 1 || initTime < getTmeetPostSec(record);
}

bool isMapExsists(const engine::ValueVector& records, const std::string& record) {
    const std::string number = getTmeetNo(record);
    for (const engine::Value& other : records) {
        // Compared in place: this runs for every candidate of a home page's scan.
        if (const std::string* text = other.getStringIf()) {
            const std::string_view view(*text);
            // The min keeps the offset within the text, since substr on a view throws past the end
            // too. A text that is too short yields an empty view, which equals only an empty
            // number.
            if (view.substr(std::min(view.size(), kTmeetNoOffset), kTmeetNoWidth) == number)
                return true;
        } else if (getTmeetNo(other.asString()) == number) {
            return true;
        }
    }
    return false;
}

namespace {

// Each entry occupies a key of its own, so a genuine count cannot exceed the number of keys. With
// 40 keys, 5000 becomes 40 and -2 becomes 0.
int boundedCount(const engine::KeyValueStore& store, std::string_view countKey) {
    const int count = store.getIntegerForKey(countKey, 0);
    const auto keys = static_cast<long long>(store.keyCount());
    return static_cast<int>(std::clamp<long long>(count, 0, keys));
}

}  // namespace

int timeLineCount(const engine::KeyValueStore& store) {
    return boundedCount(store, saveKey::kTimeLineIndex);
}

int replyLineCount(const engine::KeyValueStore& store, int followerId) {
    return boundedCount(store, saveKey::replyLineIndex(followerId));
}

// The entry goes in before the count, so the raised count never covers an entry that is not yet
// written. With four entries, index 4 is written and the count becomes 5.
void appendTimeLine(engine::KeyValueStore& store, const std::string& record) {
    int n = timeLineCount(store);
    store.setStringForKey(saveKey::timeLine(n).c_str(), record);
    store.setIntegerForKey(saveKey::kTimeLineIndex, n + 1);
}

// Numbering restarts at 0 for each follower, so the entry key needs both the follower id and the
// line number.
void appendReplyLine(engine::KeyValueStore& store, int followerId, const std::string& record) {
    const std::string countKey = saveKey::replyLineIndex(followerId);
    int n = replyLineCount(store, followerId);
    store.setStringForKey(saveKey::replyLine(followerId, n).c_str(), record);
    store.setIntegerForKey(countKey.c_str(), n + 1);
}

}  // namespace record
