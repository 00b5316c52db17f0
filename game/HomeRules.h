#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "game/Book.h"

namespace engine {
class KeyValueStore;
}

// The rules of a follower's home page that need no nodes: which stored records it
// lists and in what order, how far a longer profile text moves the profile's parts,
// and how the big icon follows the list's scrolling.
namespace homeRules {

// Timeline entries listed at most; reply lines are listed on top of these.
inline constexpr int kMaxTimelinePosts = 30;

// The records the home page of followerId lists, in the order they are collected:
//
// 1. its reply lines, first to last, except the player's own replies (class 3);
// 2. its timeline entries, walked from the newest. The walk stops at the first entry
//    (of anyone) posted before the follower's retry ("follower_init_time%d", when
//    above 0). An entry is taken when it was posted after its follower's reset
//    (record::isAfterFollowerReset), no taken entry has its tmeet number
//    (record::isMapExsists), its chara id is followerId, fewer than 30 are taken, and
//    - a special tmeet (class 4) is shown (view flag 1) and its book record has no
//      mob_id (a special tmeet shown as a mob's is not the follower's own post);
//    - any other entry is none of classes 1, 6, 7, 9 and 10 (mob posts, first tmeets
//      and promotional posts).
std::vector<std::string> homeEntries(const engine::KeyValueStore& store, const book::Book& book,
                                     int followerId);

// Newest first by an exchange sort: for each position p and each later position q in
// turn, the items at p and q swap when p's post seconds are strictly below q's. Items
// posted in the same second therefore never swap with each other directly, although a
// swap with a newer item can still move one past another.
template <class T, class PostSeconds>
void sortNewestFirst(std::vector<T>& items, PostSeconds postSeconds) {
    for (std::size_t p = 0; p + 1 < items.size(); ++p) {
        for (std::size_t q = p + 1; q < items.size(); ++q) {
            if (postSeconds(items[p]) < postSeconds(items[q])) {
                std::swap(items[p], items[q]);
            }
        }
    }
}

// The profile item: 250 high as built, 264 with a one-line text. Each further line of
// lineStep points (the text's own line height on screen) makes it that much taller and
// moves the parts above the text (icon, ending buttons, name, account id, lock mark) up
// by as much, so that the text keeps its distance to both.
inline constexpr float kProfileHeight = 250;
float profileHeight(int lines, float lineStep);
float profileRaise(int lines, float lineStep);

// How far down the page (inner container y − its y at the first scroll) the cover is
// pinned over the list.
inline constexpr float kCoverPinDistance = 102;

// The big icon's scale after the list's inner container moved from lastY to y (baseY:
// where it stood at the first scroll): moving back towards the top within the pin
// distance grows it by 0.01 per point, at most 1; otherwise moving down the page
// shrinks it by 0.01 per point, at least 0.5. Computed in double precision.
float iconScaleAfterMove(float scale, float lastY, float y, float baseY);

}  // namespace homeRules
