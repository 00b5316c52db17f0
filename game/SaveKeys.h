#pragma once

#include <span>
#include <string>
#include <string_view>

// Every key the game keeps in the save store, with its type and default. Per-follower
// keys carry the follower id (1..7) in place of "%d", per-mob keys the mob id
// (11..19); reply lines carry the follower id and the line number.
namespace saveKey {

enum class Type { Bool, Int, Float, String };

struct Definition {
    const char* pattern;  // the key, or its printf pattern
    Type type;
    bool boolDefault;
    int intDefault;
    float floatDefault;
    const char* stringDefault;
};

// The whole table, in a fixed order.
std::span<const Definition> definitions();

// The definition a concrete key falls under ("reply_time3" -> "reply_time%d"), or
// nullptr for a key the game does not use. A "%d" matches one or more digits.
const Definition* find(std::string_view key);

// Plain keys.
inline constexpr const char* kTutorialEnd = "tutorial_end";
inline constexpr const char* kTlTmeetTime = "tl_tmeet_time";
inline constexpr const char* kTimeLineIndex = "time_line_index";
inline constexpr const char* kWillEnterForeground = "will_enter_foreground";
inline constexpr const char* kBackgroundTime = "background_time";
inline constexpr const char* kFollowerMysteryNotice = "follower_mystery_notice";
inline constexpr const char* kShowTrueEnd = "show_true_end";
inline constexpr const char* kShowTrueEndDialog = "show_true_end_dialog";
inline constexpr const char* kShowEndRoll = "show_end_roll";
inline constexpr const char* kShowOpening = "show_opening";
inline constexpr const char* kTimelineBadge = "timeline_badge";
inline constexpr const char* kHeaderBackBadge = "header_back_badge";
inline constexpr const char* kMailNoticeBadge = "mail_notice_badge";
inline constexpr const char* kUserName = "user_name";
inline constexpr const char* kUserId = "user_id";
inline constexpr const char* kUserIcon = "user_icon";
inline constexpr const char* kNoticeOn = "notice_on";
inline constexpr const char* kBgmOn = "bgm_on";
inline constexpr const char* kSeOn = "se_on";
inline constexpr const char* kPlayBgmId = "play_bgm_id";
inline constexpr const char* kBeforeBgmId = "before_bgm_id";
inline constexpr const char* kStatusFlag = "status_flag";

// Keys with an index.
std::string timeLine(int index);                    // "time_line%d"
std::string replyLineIndex(int followerId);         // "reply_line_index%d"
std::string replyLine(int followerId, int index);   // "reply_line%d_%d"
std::string replyTime(int followerId);              // "reply_time%d"
std::string followerRelease(int followerId);        // "follower_release%d"
std::string followerBlock(int followerId);          // "follower_block%d"
std::string followerClearNow(int followerId);       // "follower_clear_now%d"
std::string followerClear(int followerId);          // "follower_clear%d"
std::string followerFireNow(int followerId);        // "follower_fire_now%d"
std::string followerFire(int followerId);           // "follower_fire%d"
std::string followerFireGauge(int followerId);      // "follower_fire_gauge%d"
std::string followerFireDialog(int followerId);     // "follower_fire_dialog%d"
std::string followerInitTime(int followerId);       // "follower_init_time%d"
std::string followerAddTalklist(int followerId);    // "follower_add_talklist%d"
std::string followerProfileDialog(int followerId);  // "follower_profile_dialog%d"
std::string followerShowNews(int followerId);       // "follower_show_news%d"
std::string mobFollowerRelease(int mobId);          // "mob_follower_release%d"
std::string showNormalEndDialog(int followerId);    // "show_normal_end_dialog%d"
std::string soundEffectHandle(int soundId);         // "%d"

}  // namespace saveKey
