#pragma once

#include <cstdint>
#include <span>

#include "game/Book.h"

namespace engine {
class KeyValueStore;
}

// Rules of a follower's conversation that need only the save store and the book.
namespace conversationRules {

// Replies the player has sent in the current run of follower's conversation (reply
// lines of class 3).
int getReplyNumber(const engine::KeyValueStore& store, int followerId);
// The tmeet group the timeline draws follower's ordinary tmeets from now (the table is
// bookRules::tmeetGroup); bookRules::kNoGroup when none is posted.
int getCurrentTmeetIndex(const engine::KeyValueStore& store, int followerId);

}  // namespace conversationRules

// Who joins when (the chain and the mobs of each follower are in game/BookRules.h),
// and the random draws among the released.
namespace releaseRules {

// Releases the follower that (followerId, set) names in the chain, unless it is
// released already: its opening message as its first reply line, its first tmeet on
// the timeline, its mobs and its release group of special tmeets, then the timeline
// and back-button badges. Returns the released id, or 0 when nothing happened.
int followerRelease(engine::KeyValueStore& store, const book::Book& book, int followerId, int set);
// Releases followerId's mobs and posts its release group (followers 1 to 6); always
// flushes.
void mobFollowerRelease(engine::KeyValueStore& store, const book::Book& book, int followerId);
// Posts the follower's release group: every tmeet of its last special group, in order.
void releaseSpecialTmeet(engine::KeyValueStore& store, const book::Book& book, int followerId);

// A released follower id (1..7) or mob id (11..19), each released one equally likely;
// 0 when none is released.
int randomFollowerId(const engine::KeyValueStore& store);
int randomMobFollowerId(const engine::KeyValueStore& store);

}  // namespace releaseRules
