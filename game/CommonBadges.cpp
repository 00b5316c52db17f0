/*
 * Decides whether a follower gets the menu badge, from five saved flags and the class of the last
 * reply line.
 */
#include "engine/store/KeyValueStore.h"
#include "game/Common.h"
#include "game/PackedRecord.h"
#include "game/ReplyRules.h"
#include "game/SaveKeys.h"

// An unsaved flag reads as false: release and talk list must have been set, the other three must
// not.
bool Common::isMenuBadge(int followerId) const {
    // The keys in this order; the first that fails decides.
    return store->getBoolForKey(saveKey::followerRelease(followerId), false) &&
           store->getBoolForKey(saveKey::followerAddTalklist(followerId), false) &&
           !store->getBoolForKey(saveKey::followerBlock(followerId), false) &&
           !store->getBoolForKey(saveKey::followerClearNow(followerId), false) &&
           !store->getBoolForKey(saveKey::followerFireNow(followerId), false) &&
           replyRules::lastReplyLineClass(*store, followerId) == record::kClassBranchTmeet;
}
