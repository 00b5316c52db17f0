#pragma once

#include <string>

#include "engine/base/Value.h"

namespace engine {
class KeyValueStore;
}

// The one string layout of reply lines and timeline entries:
//
//   offset  width  field
//   0       5      date prefix "MM/DD" (local date when written)
//   5       2      chara id (follower, mob, or promotional list index + 1)
//   7       2      class id (which book list the record points into)
//   9       2      branch id
//   11      3      tmeet index
//   14      1      view flag (1 shown, 0 withdrawn)
//   15      rest   post time, Unix seconds in decimal
//
// Offsets 5..13 together are the tmeet number, which identifies a record whatever
// its date, view flag or post time. Readers never fail: a missing or malformed
// numeric field reads as 0.
namespace record {

constexpr std::size_t kDateOffset = 0, kDateWidth = 5;
constexpr std::size_t kCharaOffset = 5, kCharaWidth = 2;
constexpr std::size_t kClassOffset = 7, kClassWidth = 2;
constexpr std::size_t kBranchOffset = 9, kBranchWidth = 2;
constexpr std::size_t kIndexOffset = 11, kIndexWidth = 3;
constexpr std::size_t kViewOffset = 14, kViewWidth = 1;
constexpr std::size_t kPostSecOffset = 15;
constexpr std::size_t kTmeetNoOffset = 5, kTmeetNoWidth = 9;

// Class ids: the book list a record points into.
enum ClassId : int {
    kClassTmeet = 0,         // tmeet[c-1][b][i]
    kClassMobTmeet = 1,      // tmeet_mob[c-11][i]
    kClassBranchTmeet = 2,   // branch_tmeet[c-1][i], the follower's message
    kClassPlayerReply = 3,   // branch[c-1][b][i], the player's reply
    kClassSpecialTmeet = 4,  // special_tmeet[c-1][b][i]
    kClassEndTmeet = 5,      // end_tmeet[c-1][i]
    kClassEndTmeetMob = 6,   // end_tmeet_mob[c-1][i]
    kClassFirstTmeet = 7,    // first_tmeet[c-1]
    kClassDetailTmeet = 8,   // detail_tmeet[c-1][b][i]
    kClassDetailMob = 9,     // detail_tmeet[c-1][b][i] shown as its mob
    kClassAdTmeet = 10,      // tmeet_ad[c-1]
};

// Builds a record with the format "%s%02d%02d%02d%03d%d%s". A field that would not fit
// its width (which would shift every later field) is clamped into range and the
// fault is logged; a date that is not five characters long is cut or padded to five.
std::string build(const std::string& date, int charaId, int classId, int branchId, int tmeetIndex,
                  int viewFlag, const std::string& postSeconds);
// The same, with the post time given as a number.
std::string build(const std::string& date, int charaId, int classId, int branchId, int tmeetIndex,
                  int viewFlag, long long postSeconds);

std::string getTlDate(const std::string& record);
int getCharaId(const std::string& record);
int getClassId(const std::string& record);
int getBranchId(const std::string& record);
int getTmeetIndex(const std::string& record);
int getViewFlag(const std::string& record);
// Post seconds: everything from offset 15 to the end, clamped to the int range.
int getTmeetPostSec(const std::string& record);
std::string getTmeetNo(const std::string& record);

// True when the record's follower was never retried ("follower_init_time%d" below 1)
// or was retried strictly before the record was posted.
bool isAfterFollowerReset(const engine::KeyValueStore& store, const std::string& record);

// True when some record of the vector (of string values) has the same tmeet number.
bool isMapExsists(const engine::ValueVector& records, const std::string& record);

// List appends: write element [count], then count + 1. The caller flushes.
// The number of entries of each list, as its count key gives it, clamped to 0 .. the
// number of keys in the store: a count that no save can hold (negative, or beyond what
// is stored, as a damaged or edited save may claim) never drives a walk or an append.
// The launch repairs such counts for good (saveRepair).
int timeLineCount(const engine::KeyValueStore& store);
int replyLineCount(const engine::KeyValueStore& store, int followerId);

void appendTimeLine(engine::KeyValueStore& store, const std::string& record);
void appendReplyLine(engine::KeyValueStore& store, int followerId, const std::string& record);

}  // namespace record
