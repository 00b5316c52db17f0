/*
 * Holds the table of save keys with their types and defaults, and builds the concrete key strings.
 * Lookup goes from a concrete key back to its table row by pattern matching, while the builders
 * append the ids directly without consulting the table. Each builder's text must therefore agree
 * with its pattern, or the key it makes will not be found.
 */
#include "game/SaveKeys.h"

#include <array>
#include <cctype>

#include "engine/base/Log.h"

namespace saveKey {

namespace {

using T = Type;

// These four helpers fill in the default for their own type and leave the others neutral, so a
// row's type and its default cannot disagree.
constexpr Definition b(const char* p, bool d = false) {
    return {p, T::Bool, d, 0, 0.0f, ""};
}
constexpr Definition i(const char* p, int d = 0) {
    return {p, T::Int, false, d, 0.0f, ""};
}
constexpr Definition f(const char* p, float d = 0.0f) {
    return {p, T::Float, false, 0, d, ""};
}
constexpr Definition s(const char* p, const char* d = "") {
    return {p, T::String, false, 0, 0.0f, d};
}

// No two patterns match the same key, since "%d" needs a digit and the whole key must fit:
// "time_line_index" does not fall under "time_line%d". Keep it so when adding rows, because lookup
// takes the first match.
constexpr std::array kDefinitions = {
    b("tutorial_end"),
    i("tl_tmeet_time", 30),
    i("time_line_index"),
    s("time_line%d"),
    i("reply_line_index%d"),
    s("reply_line%d_%d"),
    i("reply_time%d"),
    b("will_enter_foreground"),
    i("background_time"),
    b("follower_release%d"),
    b("follower_block%d"),
    b("follower_clear_now%d"),
    b("follower_clear%d"),
    b("follower_fire_now%d"),
    b("follower_fire%d"),
    f("follower_fire_gauge%d"),
    b("follower_fire_dialog%d"),
    i("follower_init_time%d"),
    b("follower_add_talklist%d"),
    b("follower_profile_dialog%d"),
    b("follower_show_news%d"),
    b("follower_mystery_notice"),
    b("mob_follower_release%d"),
    b("show_normal_end_dialog%d"),
    b("show_true_end"),
    b("show_true_end_dialog"),
    b("show_end_roll"),
    b("show_opening"),
    b("timeline_badge"),
    b("header_back_badge"),
    b("mail_notice_badge"),
    s("user_name", "zoz"),
    s("user_id", "homu_homu"),
    i("user_icon", 1),
    b("notice_on", true),
    b("bgm_on", true),
    b("se_on", true),
    i("play_bgm_id"),
    i("before_bgm_id"),
    i("status_flag"),
    i("%d"),  // engine handle of the last started instance of a sound effect
};

// Matches key against a pattern in which "%d" stands for one or more digits.
bool matches(std::string_view pattern, std::string_view key) {
    // p walks the pattern and k the key. For "reply_line3_12" the first "%d" takes 3, the
    // underscore matches itself and the second takes 12.
    std::size_t p = 0, k = 0;
    while (p < pattern.size()) {
        if (pattern.compare(p, 2, "%d") == 0) {
            std::size_t start = k;
            // Takes the whole run of digits and never gives any back, so a pattern must not have a
            // digit right after "%d". The cast is needed because isdigit is undefined for negative
            // char values.
            while (k < key.size() && std::isdigit(static_cast<unsigned char>(key[k])))
                ++k;
            // No digit at all is a mismatch: "time_line" alone is not a timeline entry.
            if (k == start)
                return false;
            p += 2;
        } else {
            if (k >= key.size() || key[k] != pattern[p])
                return false;
            ++p;
            ++k;
        }
    }
    // Leftover characters make the match fail, as in "time_line5x".
    return k == key.size();
}

}  // namespace

std::span<const Definition> definitions() {
    // The table has static storage, so the span stays valid for the whole run.
    return kDefinitions;
}

const Definition* find(std::string_view key) {
    for (const Definition& d : kDefinitions) {
        if (matches(d.pattern, key))
            return &d;
    }
    return nullptr;
}

// The prefix is part of the save format: changing it would leave entries already stored under the
// old name unread.
std::string timeLine(int index) {
    return "time_line" + std::to_string(index);
}
std::string replyLineIndex(int f) {
    return "reply_line_index" + std::to_string(f);
}
std::string replyLine(int f, int index) {
    return "reply_line" + std::to_string(f) + "_" + std::to_string(index);
}
std::string replyTime(int f) {
    return "reply_time" + std::to_string(f);
}
std::string followerRelease(int f) {
    return "follower_release" + std::to_string(f);
}
std::string followerBlock(int f) {
    return "follower_block" + std::to_string(f);
}
std::string followerClearNow(int f) {
    // A separate key from "follower_clear%d": setting one leaves the other unchanged.
    return "follower_clear_now" + std::to_string(f);
}
std::string followerClear(int f) {
    return "follower_clear" + std::to_string(f);
}
std::string followerFireNow(int f) {
    return "follower_fire_now" + std::to_string(f);
}
std::string followerFire(int f) {
    return "follower_fire" + std::to_string(f);
}
std::string followerFireGauge(int f) {
    return "follower_fire_gauge" + std::to_string(f);
}
std::string followerFireDialog(int f) {
    return "follower_fire_dialog" + std::to_string(f);
}
std::string followerInitTime(int f) {
    // The stored value is compared with the post seconds of records, so it must be in Unix seconds
    // as well.
    return "follower_init_time" + std::to_string(f);
}
std::string followerAddTalklist(int f) {
    return "follower_add_talklist" + std::to_string(f);
}
std::string followerProfileDialog(int f) {
    return "follower_profile_dialog" + std::to_string(f);
}
std::string followerShowNews(int f) {
    return "follower_show_news" + std::to_string(f);
}
std::string mobFollowerRelease(int m) {
    return "mob_follower_release" + std::to_string(m);
}
std::string showNormalEndDialog(int f) {
    return "show_normal_end_dialog" + std::to_string(f);
}
std::string soundEffectHandle(int soundId) {
    // The number is the whole key: sound 7 is stored under "7", which only the bare "%d" row
    // matches.
    return std::to_string(soundId);
}

}  // namespace saveKey
