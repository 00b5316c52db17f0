#pragma once

namespace engine {
class KeyValueStore;
}

// Questions about a conversation's progress that need only the save store.
namespace replyRules {

// The follower has been released, is neither cleared nor flamed now, and their last
// reply line is the player's (class 3): the player's reply awaits an answer. The keys
// are read in that order and the first failing test gives false; a follower without
// reply lines is not waiting.
bool isWaitReply(const engine::KeyValueStore& store, int followerId);

// The class id of follower's last reply line; 0 when there is none.
int lastReplyLineClass(const engine::KeyValueStore& store, int followerId);

}  // namespace replyRules
