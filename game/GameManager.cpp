/*
 * Turns screen ids into class names by table lookup and hands out the one registry object the
 * screens share.
 */
#include "game/GameManager.h"

namespace ScreenId {

const char* className(int screenId) {
    // Indexed by screen id, so the order must follow the enum: 6 gives "TmTimeLineScene". An entry
    // left out would make the tail null.
    static const char* const kNames[kCount] = {
        "SplashScene",     "LoadingScene",      "OpeningScene", "FireEndingScene", "EndRollScene",
        "TrueEndingScene", "TmTimeLineScene",   "TmReplyScene", "TmHomeScene",     "TmTalkScene",
        "TmNewsScene",     "TmNewsDetailScene", "TmMailScene",  "TmMyPageScene",   "TmDetailScene",
    };
    return screenId >= 0 && screenId < kCount ? kNames[screenId] : "";
}

}  // namespace ScreenId

GameManager* GameManager::getInstance() {
    // Deliberately leaked: the registry lives until the process ends.
    static GameManager* instance = new GameManager();
    return instance;
}
