#pragma once

#include <span>

// The fixed game rules that the scenario book's content has to fit: the release chain,
// the mobs released with each follower, the tmeet-group table, the fire gauge moves and
// the outcome threshold. The book checks (BookLint) and the story tools read them from
// here, so a rule is written down once.
namespace bookRules {

inline constexpr int kFollowers = 7;
inline constexpr int kMailFollower = 6;  // talks by mail; its set 9 holds the unsent drafts
inline constexpr int kPastFollower = 7;  // released after the first credits roll
inline constexpr int kMailDraftSet = 9;  // shown as not sent while the gauge is below 60

inline constexpr int kFirstTimelineMob = 11;
inline constexpr int kLastTimelineMob = 19;

inline constexpr int kGaugeMin = 0;
inline constexpr int kGaugeMax = 100;
inline constexpr int kOutcomeThreshold = 60;  // an ending at this gauge or above flames

inline constexpr int kNoGroup = -99;  // the timeline posts no ordinary tmeet

// Widths of the packed record's fields bound the indexes a book may use.
inline constexpr int kMaxBranchId = 99;     // choice set, special group or detail thread
inline constexpr int kMaxTmeetIndex = 999;  // reply, choice or tmeet position
inline constexpr int kMaxCharaId = 99;      // promotional tmeets are stored as index + 1

// Gauge change of a choice's fire_flag: 0 cools (-5), 1 warms (+2), 2 heats (+5); any
// other value leaves the gauge as it is.
constexpr int gaugeDelta(int fireFlag) {
    switch (fireFlag) {
        case 0:
            return -5;
        case 1:
            return 2;
        case 2:
            return 5;
        default:
            return 0;
    }
}

constexpr int clampGauge(int value) {
    return value < kGaugeMin ? kGaugeMin : (value > kGaugeMax ? kGaugeMax : value);
}

// The ordinary-tmeet group the timeline draws from for a follower whose player has sent
// `progress` replies in the current run, or kNoGroup.
constexpr int tmeetGroup(int follower, int progress) {
    const int n = progress;
    switch (follower) {
        case 1:
            if (n <= 5)
                return 0;
            if (n <= 10)
                return 1;
            if (n >= 13 && n <= 17)
                return 2;
            return kNoGroup;
        case 2:
            if (n <= 10)
                return 0;
            if (n <= 19)
                return 1;
            return kNoGroup;
        case 3:
            if (n <= 4)
                return 0;
            if (n <= 9)
                return 1;
            if ((n >= 10 && n <= 14) || n == 17 || n == 18)
                return 2;
            return kNoGroup;
        case 4:
            if (n <= 5)
                return 0;
            if (n == 7 || n == 8)
                return 1;
            if (n >= 9 && n <= 18)
                return 2;
            return kNoGroup;
        case 5:
            if (n <= 4)
                return 0;
            if (n <= 12)
                return 1;
            if (n >= 15 && n <= 18)
                return 2;
            return kNoGroup;
        case 7:
            if (n <= 5)
                return 0;
            if (n <= 8)
                return 1;
            return kNoGroup;
        default:
            return kNoGroup;
    }
}

// The highest group index tmeetGroup can give a follower, or -1 when it gives none.
constexpr int lastTmeetGroup(int follower) {
    switch (follower) {
        case 1:
        case 3:
        case 4:
        case 5:
            return 2;
        case 2:
        case 7:
            return 1;
        default:
            return -1;
    }
}

// The shortest "longest path" a follower's conversation may have, in player replies, so
// that a full run lives through every group of the table.
constexpr int minimumLongestPath(int follower) {
    switch (follower) {
        case 1:
        case 3:
        case 4:
        case 5:
            return 18;
        case 2:
            return 20;
        case 7:
            return 9;
        default:
            return 0;
    }
}

// The release chain: a reply sent from choice set chainSet(f) of follower f's
// conversation releases follower chainReleases(f). -1 where the chain has no link.
constexpr int chainSet(int follower) {
    switch (follower) {
        case 1:
            return 3;
        case 2:
            return 2;
        case 3:
            return 10;
        case 4:
            return 6;
        default:
            return -1;
    }
}

constexpr int chainReleases(int follower) {
    return chainSet(follower) < 0 ? -1 : follower + 1;
}

// Mobs released together with a follower, in release order.
inline std::span<const int> releasedMobs(int follower) {
    static constexpr int k1[] = {11, 12, 18};
    static constexpr int k2[] = {13};
    static constexpr int k3[] = {14, 19};
    static constexpr int k4[] = {15};
    static constexpr int k5[] = {16};
    static constexpr int k6[] = {17};
    switch (follower) {
        case 1:
            return k1;
        case 2:
            return k2;
        case 3:
            return k3;
        case 4:
            return k4;
        case 5:
            return k5;
        case 6:
            return k6;
        default:
            return {};
    }
}

// Followers 1 to 6 post their last special group when they are released; follower 7's
// release posts nothing.
constexpr bool postsReleaseGroup(int follower) {
    return follower >= 1 && follower <= 6;
}

// Which outcome posts an ending choice's special group: clearing for followers 1 to 6,
// flaming for follower 7 (whose clearing goes straight to the true ending).
constexpr bool endGroupPostedOnClear(int follower) {
    return follower != kPastFollower;
}

}  // namespace bookRules
