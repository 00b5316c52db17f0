// What the screen shows of a follower's answer arriving and of the two ways of undoing
// conversation progress; game/Exchange stores them.
#include <string>

#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "game/Calendar.h"
#include "game/Common.h"
#include "game/ConversationRules.h"
#include "game/Exchange.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/TlLayout.h"

namespace {

constexpr float kBlockDialogDelay = 3.0f;
constexpr float kRestartFade = 1.0f;
constexpr int kGameOverBlocked = 0;

long long now() {
    return engine::Clock::get().unixSeconds();
}

int currentScreen() {
    return GameManager::getInstance()->currentScreenId;
}

}  // namespace

int Common::getReplyNumber(int followerId) const {
    return conversationRules::getReplyNumber(*store, followerId);
}

int Common::getCurrentTmeetIndex(int followerId) const {
    return conversationRules::getCurrentTmeetIndex(*store, followerId);
}

void Common::addReplyTmeet(int followerId) {
    const int f = followerId;
    const exchange::Answer answer =
        exchange::deliverAnswer(*store, settings, f, calendar::getDateString(), now());
    if (!answer.delivered) {
        return;
    }
    const std::string& line = answer.line;

    const int screen = currentScreen();
    if (screen == ScreenId::TimeLine) {
        reloadTimeLine();
    } else if (screen == ScreenId::Talk) {
        reloadTalkList();
    } else if ((screen == ScreenId::Reply || screen == ScreenId::Mail) &&
               f != GameManager::getInstance()->currentFollowerId) {
        store->setBoolForKey(saveKey::kHeaderBackBadge, true);
        store->flush();
    } else if (screen == ScreenId::Reply || screen == ScreenId::Mail) {
        if (listView != nullptr) {
            listView->pushBackCustomItem(screen == ScreenId::Reply ? getTimeLineCell(line)
                                                                   : getMailCell(line));
            listView->jumpToBottom();
        }
        if (answer.blocks) {
            scheduleOnce(
                [this](float) {
                    removeChildByTag(nodeTag::kTouchBlocker);
                    createGameOverDialog(kGameOverBlocked);
                },
                kBlockDialogDelay, "blockGameOver");
        } else if (answer.offersChoices) {
            offerChoicesAfter(f, answer.replyId);
        }
    }
    if (f == 6 && screen != ScreenId::Mail) {
        store->setBoolForKey(saveKey::kMailNoticeBadge, true);
        store->flush();
    }
    updateHeader();
    updateFooterBadge(true);
}

void Common::retryFollowerReply(int followerId) {
    const int f = followerId;
    const exchange::Undo undo = exchange::undoLastExchange(*store, settings, f);
    if (!undo.undone) {
        return;
    }
    const int kept = undo.kept;
    offerChoicesAfter(f, undo.lastReplyId);

    if (listView != nullptr) {
        const bool mail = currentScreen() == ScreenId::Mail;
        listView->setPosition(listView->getPosition().x, listTop());
        listView->removeAllItems();
        for (int i = 0; i < kept; ++i) {
            const std::string entry = store->getStringForKey(saveKey::replyLine(f, i), "");
            listView->pushBackCustomItem(mail ? getMailCell(entry) : getTimeLineCell(entry));
        }
        listView->jumpToBottom();
    }
    createMovieRetryDialog();
}

void Common::retryFollower(int followerId) {
    const int f = followerId;
    exchange::restart(*store, settings, f, now());

    GameManager::getInstance()->currentFollowerId = f;
    const int screen = currentScreen();
    if (screen == ScreenId::Reply || screen == ScreenId::Mail) {
        screenSwitch::switchTo(
            screenSwitch::to(screen, screenSwitch::Transition::fade(kRestartFade)));
    }
}
