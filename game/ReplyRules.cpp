/*
 * Decides from stored flags and the newest reply line whether a follower still owes the player an
 * answer.
 */
#include "game/ReplyRules.h"

#include "engine/store/KeyValueStore.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace replyRules {

int lastReplyLineClass(const engine::KeyValueStore& store, int followerId) {
    const int count = record::replyLineCount(store, followerId);
    // This 0 equals kClassTmeet, so callers cannot tell an empty list from that class.
    if (count < 1) {
        return 0;
    }
    return record::getClassId(store.getStringForKey(saveKey::replyLine(followerId, count - 1), ""));
}

bool isWaitReply(const engine::KeyValueStore& store, int followerId) {
    return store.getBoolForKey(saveKey::followerRelease(followerId), false) &&
           !store.getBoolForKey(saveKey::followerClearNow(followerId), false) &&
           !store.getBoolForKey(saveKey::followerFireNow(followerId), false) &&
           lastReplyLineClass(store, followerId) == record::kClassPlayerReply;
}

}  // namespace replyRules
