/*
 * Starts the background music that goes with the current screen. The screen and follower ids come
 * from the GameManager singleton, a lookup turns them into a track number, and a nonzero number
 * goes to Sounds.
 */
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/Sounds.h"

namespace {

// The music of a screen id; 0: the screen leaves the music alone.
int bgmForScreen(int screenId, int followerId) {
    switch (screenId) {
        case ScreenId::Opening:
            return 1;
        case ScreenId::FireEnding:
            // Only follower 6 gets track 7 here; any other id, including an unknown one, gets 6.
            return followerId == 6 ? 7 : 6;
        case ScreenId::EndRoll:
            return 9;
        case ScreenId::TrueEnding:
            return 8;
        case ScreenId::Reply:
            return followerId == 7 ? 4 : 2;
        case ScreenId::TimeLine:
        case ScreenId::Home:
        case ScreenId::Talk:
        case ScreenId::News:
        case ScreenId::NewsDetail:
        case ScreenId::MyPage:
        case ScreenId::Detail:
            return 2;
        case ScreenId::Mail:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

void Common::setBgm() {
    const GameManager* gm = GameManager::getInstance();
    const int bgm = bgmForScreen(gm->currentScreenId, gm->currentFollowerId);
    // Screens outside the table end here, so music already playing carries over.
    if (bgm != 0) {
        Sounds::playBgm(bgm, true);
    }
}
