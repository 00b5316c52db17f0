#pragma once

#include <string>

// Screen ids, as GameManager records them.
namespace ScreenId {
enum : int {
    Splash = 0,
    Loading = 1,
    Opening = 2,
    FireEnding = 3,
    EndRoll = 4,
    TrueEnding = 5,
    TimeLine = 6,
    Reply = 7,
    Home = 8,
    Talk = 9,
    News = 10,
    NewsDetail = 11,
    Mail = 12,
    MyPage = 13,
    Detail = 14,
};
inline constexpr int kCount = 15;
// The class name of a screen id ("TmTimeLineScene"), or "" for an unknown id.
const char* className(int screenId);
}  // namespace ScreenId

// The process-wide registry that outlives screen changes: which screen is shown and
// which was shown before, and the values one screen hands to the next. Used on the
// main thread only; created on first use and never destroyed or reset.
class GameManager {
  public:
    static GameManager* getInstance();

    GameManager() = default;

    int apiLevel = 0;                   // host's API level, only logged
    int labelFontMode = 1;              // 1: bitmap-font labels scaled by size / 50
    std::string detailTmeetEntry;       // timeline entry shown by the tmeet detail screen
    float savedTimelineScroll = -1.0f;  // timeline list position to restore; -1: none
    int currentFollowerId = 0;          // follower on show (0: the player); news index on news
    int currentScreenId = 0;
    int endingReturnScreen = 0;  // where an ending or the credits return to
    int headerBackTarget = 0;    // where the header's back button returns to
    int previousScreenId = 0;
};
