/*
 * Adds entries to the stored timeline and selects the ones to show. An automatic post turns a
 * number into one of three kinds, picks a character, draws an index into that character's list or
 * the ad list and appends a packed record. The re-post check and the timeline window both walk the
 * stored entries backwards, since position 0 is the oldest and the count minus one the newest. The
 * store is the only state they share.
 */
#include "game/TimelineRules.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookRules.h"
#include "game/Calendar.h"
#include "game/ConversationRules.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace timelineRules {
namespace {

constexpr const char* kTag = "timeline";
// This and kMobShare are cut-offs, not sizes: of r 0..99, 0 to 59 is a follower, 60 to 94 a mob
// and 95 to 99 a promotion, that is 60, 35 and 5 values.
constexpr int kFollowerShare = 60;  // r below this: a follower posts
constexpr int kMobShare = 95;       // r below this: a mob posts; else a promotion
constexpr int kRepostReach = 30;    // counted entries that keep a first tmeet in reach
constexpr int kRepostOrder[] = {1, 2, 3, 4, 5, 7};  // follower 6 starts by mail instead

// An index drawn from list (named path in messages), or -1 when it is missing or empty.
int drawIndex(const book::TmeetList* list, const std::string& path, const Draw& draw) {
    const std::size_t length = list != nullptr ? list->size() : 0;
    // A null list and an empty one both end here, which also keeps the modulo below from dividing
    // by zero.
    if (length == 0) {
        engine::logError(kTag, "the book has no tmeets in %s: nothing is posted", path.c_str());
        return -1;
    }
    // The modulo is taken on unsigned values before the cast, so a large draw cannot give a
    // negative index; a draw of 10 from 4 entries gives 2.
    return static_cast<int>(draw() % length);
}

std::string append(engine::KeyValueStore& store, int charaId, int classId, int branchId,
                   int tmeetIndex) {
    // The record is given ids and list positions, not the text, so the branch and index passed in
    // must be those of the list that was drawn from.
    std::string entry = record::build(calendar::getDateString(), charaId, classId, branchId,
                                      tmeetIndex, 1, engine::Clock::get().unixSeconds());
    record::appendTimeLine(store, entry);
    store.flush();
    return entry;
}

bool isBlocked(const engine::KeyValueStore& store, int charaId) {
    return store.getBoolForKey(saveKey::followerBlock(charaId), false);
}

// The returned post names the follower even when nothing was appended, so a caller must look at
// entry to know whether there was a post.
Post followerPost(engine::KeyValueStore& store, const book::Book& book, const Draw& draw) {
    Post post{PostKind::Follower, releaseRules::randomFollowerId(store), {}};
    const int f = post.charaId;
    if (store.getBoolForKey(saveKey::followerClearNow(f), false)) {
        const book::Follower* follower = book.follower(f);
        // A cleared follower without an end list posts nothing; there is no fall back to the
        // ordinary tmeets.
        if (follower == nullptr || !follower->endTmeets) {
            return post;
        }
        engine::logInfo(kTag, "エンドツイート:%d", f);
        // Followers count from 1 and the book's lists from 0, so the message for follower 3 names
        // end_tmeet[2].
        const int i =
            drawIndex(&*follower->endTmeets, engine::formatString("end_tmeet[%d]", f - 1), draw);
        if (i >= 0) {
            post.entry = append(store, f, record::kClassEndTmeet, 0, i);
        }
        return post;
    }
    engine::logInfo(kTag, "通常ツイート");
    const int group = conversationRules::getCurrentTmeetIndex(store, f);
    // Tested before the lookup because kNoGroup is not a group to look up; unlike an empty list,
    // this case is not logged.
    if (group == bookRules::kNoGroup) {
        return post;
    }
    const int i = drawIndex(book.tmeetGroup(f, group),
                            engine::formatString("tmeet[%d][%d]", f - 1, group), draw);
    if (i >= 0) {
        // The group is stored as the branch, since index i has a meaning only within that group.
        post.entry = append(store, f, record::kClassTmeet, group, i);
    }
    return post;
}

Post mobPost(engine::KeyValueStore& store, const book::Book& book, const Draw& draw) {
    engine::logInfo(kTag, "モブツイート");
    Post post{PostKind::Mob, releaseRules::randomMobFollowerId(store), {}};
    const int m = post.charaId;
    if (m == 0) {
        engine::logError(kTag, "no mob is released: nothing is posted");
        return post;
    }
    // The path in the message counts from kFirstTimelineMob, so that mob is tmeet_mob[0].
    const int i =
        drawIndex(book.mobTmeetList(m),
                  engine::formatString("tmeet_mob[%d]", m - bookRules::kFirstTimelineMob), draw);
    if (i >= 0) {
        post.entry = append(store, m, record::kClassMobTmeet, 0, i);
    }
    return post;
}

Post promotionalPost(engine::KeyValueStore& store, const book::Book& book, const Draw& draw) {
    engine::logInfo(kTag, "Velkor広告");
    Post post{PostKind::Promotional, 0, {}};
    const int v = drawIndex(&book.ads, "tmeet_ad", draw);
    if (v >= 0) {
        // The record keeps index v but a character id one higher: the first ad has index 0 and id
        // 1. The id stays 0 when nothing was drawn.
        post.charaId = v + 1;
        post.entry = append(store, v + 1, record::kClassAdTmeet, 0, v);
    }
    return post;
}

}  // namespace

// r is not checked against 0..99: a negative value gives a follower's post and anything from 95 up
// a promotional one.
Post addAutomaticPost(engine::KeyValueStore& store, const book::Book& book, int r,
                      const Draw& draw) {
    if (r < kFollowerShare) {
        return followerPost(store, book, draw);
    }
    if (r < kMobShare) {
        return mobPost(store, book, draw);
    }
    return promotionalPost(store, book, draw);
}

int addThroughTmeet(engine::KeyValueStore& store) {
    const int n = record::timeLineCount(store);
    if (n == 0) {
        return 0;
    }
    for (const int f : kRepostOrder) {
        if (!store.getBoolForKey(saveKey::followerRelease(f), false) ||
            store.getBoolForKey(saveKey::followerAddTalklist(f), false)) {
            continue;
        }
        // The count starts again for each follower, because each walk begins at the newest entry.
        int counted = 0;
        for (int i = n - 1; i >= 0; --i) {
            const std::string key = saveKey::timeLine(i);
            const std::string entry = store.getStringForKey(key, "");
            const int chara = record::getCharaId(entry);
            const bool blocked = isBlocked(store, chara);
            if (counted < kRepostReach && !blocked &&
                record::getClassId(entry) == record::kClassFirstTmeet && chara == f) {
                break;  // still within reach
            }
            // Reached with 30 counted entries above this one, so the entry here, blocked or not,
            // only shows that something lies below the reach. With 30 entries or fewer in the
            // store the loop ends first and nothing is re-posted.
            if (counted >= kRepostReach) {
                engine::logInfo(kTag, "%s:%s 再投稿", key.c_str(), entry.c_str());
                append(store, f, record::kClassFirstTmeet, 0, 0);
                // append has already flushed the record; the badges are set after it and need the
                // flush below.
                store.setBoolForKey(saveKey::kTimelineBadge, true);
                store.setBoolForKey(saveKey::kHeaderBackBadge, true);
                store.flush();
                return f;
            }
            if (!blocked) {
                ++counted;
            }
        }
    }
    return 0;
}

bool isVisible(const engine::KeyValueStore& store, const std::string& entry,
               const FlamingPost& isLumora) {
    // The chain stops at the first failing test, so the caller's isLumora runs only for entries
    // that pass the other three.
    return record::getViewFlag(entry) != 0 && !isBlocked(store, record::getCharaId(entry)) &&
           record::isAfterFollowerReset(store, entry) && !isLumora(entry);
}

std::vector<std::string> timelineWindow(const engine::KeyValueStore& store,
                                        const FlamingPost& isLumora) {
    std::vector<std::string> rows;
    // A hidden entry is skipped without using up a row: with 5 hidden among the newest 34, the
    // walk goes 34 entries deep to fill 29 rows.
    for (int i = record::timeLineCount(store) - 1;
         i >= 0 && static_cast<int>(rows.size()) < kTimelineRows; --i) {
        std::string entry = store.getStringForKey(saveKey::timeLine(i), "");
        if (isVisible(store, entry, isLumora)) {
            rows.push_back(std::move(entry));
        }
    }
    return rows;
}

}  // namespace timelineRules
