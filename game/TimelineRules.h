#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Book.h"

namespace engine {
class KeyValueStore;
}

// The timeline feed's own rules over the save store and the book: the post timer's
// automatic post, the re-post that keeps a pending follower's first tmeet within reach,
// and which stored entries the timeline list shows. Entries are appended with the
// local date and the current Unix time, view flag 1, and the store is flushed after
// each append.
namespace timelineRules {

// A uniform 32-bit value; a random index into a list is such a value modulo its length.
using Draw = std::function<std::uint32_t()>;

enum class PostKind { Follower, Mob, Promotional };

struct Post {
    PostKind kind = PostKind::Follower;
    int charaId = 0;    // the follower or mob drawn; for a promotional post its index + 1
    std::string entry;  // the appended record; empty when nothing was posted
};

// The automatic post for r (0..99): below 60 a released follower's post (its end tmeet,
// class 5, while its conversation stands at the normal end, else an ordinary tmeet,
// class 0, of its current tmeet group), below 95 a released mob's (class 1), else a
// promotional one (class 10). draw picks the index into the list drawn from. No post
// when the follower has no tmeet group now, when a cleared follower has no end_tmeet
// list, or when the list drawn from is missing or empty (logged).
Post addAutomaticPost(engine::KeyValueStore& store, const book::Book& book, int r,
                      const Draw& draw);

// Pending followers are released ones whose conversation the player has not opened from
// the timeline yet. For the first of followers 1, 2, 3, 4, 5, 7 (6 never) whose first
// tmeet (class 7) is not among the newest 30 entries that are not a blocked follower's,
// with at least one entry below those 30, appends a copy of that first tmeet and raises
// the timeline and back-button badges. At most one re-post per call; returns the
// follower re-posted, or 0.
int addThroughTmeet(engine::KeyValueStore& store);

// Whether entry is one of a flaming follower's own posts (Common::isLumora).
using FlamingPost = std::function<bool(const std::string& entry)>;

// An entry shows on the timeline when it is not withdrawn (view flag 0), not a blocked
// follower's, posted after its follower's last retry and not a flaming follower's own.
bool isVisible(const engine::KeyValueStore& store, const std::string& entry,
               const FlamingPost& isLumora);

// The timeline counts 30 positions from the top and leaves position 12 empty, so it
// lists at most 29 entries.
inline constexpr int kTimelineRows = 29;
// The entries the timeline lists, newest first: the newest visible ones, at most
// kTimelineRows. The walk reads no further back than it must.
std::vector<std::string> timelineWindow(const engine::KeyValueStore& store,
                                        const FlamingPost& isLumora);

}  // namespace timelineRules
