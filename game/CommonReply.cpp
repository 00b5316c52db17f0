// What the screen shows of a follower's answer arriving and of the two ways of undoing
// conversation progress; game/Exchange stores them.
#include <string>

#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ListView.h"
#include "game/BookRules.h"
#include "game/Calendar.h"
#include "game/Common.h"
#include "game/ConversationRules.h"
#include "game/Exchange.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/TlLayout.h"

namespace {

// Links the stored state of a conversation with the list, reply bar and dialogs on screen. An
// arriving answer is stored first and then announced, and showAnswer turns it into a row followed
// by a game-over dialog or new choices. Both ways of undoing change the store first and rebuild
// the view from it.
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

// Nothing is announced, flushed or refreshed when no answer was delivered.
void Common::addReplyTmeet(int followerId) {
    const int f = followerId;
    const exchange::Answer answer =
        exchange::deliverAnswer(*store, *book, f, calendar::getDateString(), now());
    if (!answer.delivered) {
        return;
    }
    if (f == bookRules::kMailFollower) {
        // The mail screen lowers it again when it shows the answer.
        store->setBoolForKey(saveKey::kMailNoticeBadge, true);
    }
    gameEvents::announce(
        gameEvents::Answer{f, answer.line, answer.replyId, answer.blocks, answer.offersChoices});
    // Comes after the announcement, so that anything its listeners store is written out together
    // with the answer.
    store->flush();
    // Last, as the screens may have raised a badge for it.
    updateHeader();
    updateFooterBadge(true);
}

std::unique_ptr<TlLayout> Common::conversationRow(const std::string& entry) {
    return getTimeLineCell(entry);
}

void Common::appendConversationRow(const std::string& entry) {
    if (listView == nullptr) {
        return;
    }
    // An entry may give no row; it is then skipped, and the list still moves to its end.
    if (std::unique_ptr<TlLayout> row = conversationRow(entry)) {
        listView->pushBackCustomItem(std::move(row));
    }
    listView->jumpToBottom();
}

void Common::showAnswer(const gameEvents::Answer& answer) {
    appendConversationRow(answer.line);
    // A block takes precedence over choices, and an answer with neither adds just its row.
    if (answer.blocks) {
        scheduleOnce(
            [this](float) {
                // The blocker left by the pick has held off touches during the delay; it must go
                // before the dialog needs them.
                removeChildByTag(nodeTag::kTouchBlocker);
                createGameOverDialog(kGameOverBlocked);
            },
            kBlockDialogDelay, "blockGameOver");
    } else if (answer.offersChoices) {
        offerChoicesAfter(answer.follower, answer.replyId);
    }
}

void Common::retryFollowerReply(int followerId) {
    const int f = followerId;
    const exchange::Undo undo = exchange::undoLastExchange(*store, *book, f);
    if (!undo.undone) {
        return;
    }
    const int kept = undo.kept;
    offerChoicesAfter(f, undo.lastReplyId);

    if (listView != nullptr) {
        // An open choice panel may have shifted the list upwards, so its height is reset before
        // the rows are rebuilt.
        listView->setPosition(listView->getPosition().x, listTop());
        listView->removeAllItems();
        for (int i = 0; i < kept; ++i) {
            const std::string entry = store->getStringForKey(saveKey::replyLine(f, i), "");
            listView->pushBackCustomItem(conversationRow(entry));
        }
        listView->jumpToBottom();
    }
    createMovieRetryDialog();
}

void Common::retryFollower(int followerId) {
    const int f = followerId;
    exchange::restart(*store, *book, f, now());

    GameManager::getInstance()->currentFollowerId = f;
    const int screen = currentScreen();
    // On other screens the restart changes the stored state and the current follower, with no
    // switch. Here, switching to the same screen builds it anew.
    if (screen == ScreenId::Reply || screen == ScreenId::Mail) {
        screenSwitch::switchTo(
            screenSwitch::to(screen, screenSwitch::Transition::fade(kRestartFade)));
    }
}
