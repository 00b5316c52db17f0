// The dialogs that announce a conversation's outcome and offer to play it again: game
// over, normal end, retry, clear and true end.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/BookText.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"
#include "platform/Config.h"
#include "platform/HostCalls.h"
#include "platform/WebLinks.h"

namespace {

using engine::Node;

// Builds the outcome dialogs on one pattern: load a layout, give up if that fails, wire the
// buttons, then hand the parts to showDialog. The retry buttons lead to createRetryDialog, whose
// yes button calls retryFollower. A normal end of followers 1 to 5 leads on to the clear dialog
// once, which a stored flag per follower remembers. The members retryFromEnd and endRollPending
// carry context from one step to the next, so that declining a retry still runs the follow-up that
// closing the end dialog would have run.
constexpr const char* kTag = "outcome";
constexpr const char* kFont = "res/font.fnt";

constexpr int kSeTap = 20;
constexpr int kSeClose = 22;
constexpr int kSeGameOver = 29;
constexpr int kEndingMusic = 5;

int currentFollower() {
    return GameManager::getInstance()->currentFollowerId;
}

// Followers 1 to 5 get the clear dialog after their first normal end; 6 and 7 have branches of
// their own in the handlers below.
bool isChainFollower(int followerId) {
    return followerId >= 1 && followerId <= 5;
}

// A kind that is negative, past the end of the list or without a text is logged and gives an empty
// string, so the dialog still opens. With three entries, kind 2 is the last that can be read and
// kind 3 fails the size test.
std::string gameOverText(const book::Book& book, int kind) {
    const std::optional<std::string>* text =
        kind >= 0 && static_cast<std::size_t>(kind) < book.dialogs.gameOver.size()
            ? &book.dialogs.gameOver[static_cast<std::size_t>(kind)]
            : nullptr;
    if (text == nullptr || !*text) {
        engine::logError(
            "book", "dialog.game_over%02d is missing: the game-over dialog shows no text", kind);
        return "";
    }
    // The text of kind 2 is a format that takes the current follower's name; other kinds are
    // returned as they stand.
    if (kind != 2) {
        return **text;
    }
    return bookText::fillFormat(
        **text, bookText::followerText(book, bookText::FollowerText::Name, currentFollower()));
}

// The conversation screen built anew (an outcome dialog closed on it).
void reopenConversation() {
    screenSwitch::switchTo(
        screenSwitch::withPrevious(ScreenId::Reply, screenSwitch::Transition::fade(0.5f)));
}

}  // namespace

void Common::createGameOverDialog(int kind) {
    Sounds::playSE(kSeGameOver);
    DialogParts parts = loadDialog("res/DialogGameOver.csb");
    if (!parts) {
        return;
    }
    const engine::Size panel = parts.panel->getContentSize();
    auto label = createWithFont(gameOverText(*book, kind), kFont, 23);
    label->setHorizontalAlignment(engine::TextHAlign::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(panel.width * 0.5f, panel.height * 0.5f - 5);
    parts.panel->addChild(std::move(label), 0, "text");

    // Taken before parts is moved into showDialog, because the button handler needs the node
    // afterwards.
    Node* root = parts.root.get();
    onButton(parts.file, parts.panel, "btnRetry", [this, root] {
        Sounds::playSE(kSeTap);
        createRetryDialog();
        hideDialog(root);
    });
    onCloseButton(parts);
    showDialog(std::move(parts));
}

void Common::createNormalEndDialog(int followerId, bool retryAllowed) {
    Sounds::playBgm(kEndingMusic, true);
    DialogParts parts = loadDialog("res/DialogEnd.csb");
    if (!parts) {
        return;
    }
    const engine::Size panel = parts.panel->getContentSize();
    const std::string userName = store->getStringForKey(saveKey::kUserName, "zoz");
    auto label = createWithFont(
        strReplace(bookText::followerText(*book, bookText::FollowerText::NormalEnd, followerId),
                   "[NAME]", userName),
        kFont, 20);
    // The wrap width is in the label's own units, so the scale is divided out: a panel 500 wide
    // and a scale of 0.5 give 900, which shows as 450 on the panel.
    label->setMaxLineWidth((panel.width - 50) / label->getScale());
    label->setAnchorPoint({0, 1});
    const engine::Size view(panel.width - 50, panel.height - 140);
    const float textHeight = label->getContentSize().height * label->getScale();

    auto scroll = engine::ui::ScrollView::create();
    scroll->setContentSize(view);
    scroll->setBounceEnabled(true);
    scroll->setInnerContainerSize({view.width, textHeight});  // never below the view's size
    scroll->setAnchorPoint({0.5f, 1});
    scroll->setPosition(panel.width * 0.5f, panel.height - 25);
    // The label hangs from its top-left corner: in a view 300 high, a text of 200 is placed at 300
    // and a text of 500 at 500.
    label->setPosition(0, std::max(view.height, textHeight));  // the text starts at the top
    scroll->getInnerContainer()->addChild(std::move(label), 0, "text");
    parts.panel->addChild(std::move(scroll), 0, "scroll");

    Node* root = parts.root.get();
    if (retryAllowed) {
        // Tells the no button of the retry dialog that it was reached from an end, so it must do
        // what closing this dialog would have done.
        retryFromEnd = true;
        onButton(parts.file, parts.panel, "btnRetry", [this, root] {
            setBgm();
            Sounds::playSE(kSeTap);
            createRetryDialog();
            hideDialog(root);
        });
    } else {
        if (Node* retry = parts.panel->findDescendantByName("btnRetry")) {
            retry->setVisible(false);
        }
        if (Node* close = parts.panel->findDescendantByName("btnClose")) {
            close->setPositionX(panel.width * 0.5f);
        }
    }

    onButton(parts.file, parts.panel, "btnClose", [this, root, followerId] {
        Sounds::playSE(kSeClose);
        setBgm();
        const std::string key = saveKey::showNormalEndDialog(followerId);
        // endRollPending is set when the mail conversation has just closed, and leads to the
        // credits even if the end-roll flag is already stored. It is cleared before the switch so
        // that it applies to one close.
        if (endRollPending ||
            (followerId == 6 && !store->getBoolForKey(saveKey::kShowEndRoll, false))) {
            // Clearing the mail conversation rolls the credits.
            endRollPending = false;
            store->setBoolForKey(key, true);
            store->flush();
            screenSwitch::switchTo(screenSwitch::toEnding(ScreenId::EndRoll));
        } else if (isChainFollower(followerId) && !store->getBoolForKey(key, false)) {
            // Stored and flushed before the clear dialog opens, so that it comes once per
            // follower: the next close for follower 3 finds the flag and just hides the dialog.
            store->setBoolForKey(key, true);
            store->flush();
            createClearDialog();
            hideDialog(root);
        } else if (followerId == 7 && !store->getBoolForKey(key, false)) {
            reopenConversation();
        } else {
            hideDialog(root);
        }
    });
    showDialog(std::move(parts));
}

void Common::createRetryDialog() {
    DialogParts parts = loadDialog("res/DialogRetry.csb");
    if (!parts) {
        return;
    }
    if (currentFollower() == 6) {
        // The mail follower's wording.
        Node* conversation = parts.panel->getChildByName("labelDialog00");
        Node* mail = parts.panel->getChildByName("labelDialog02");
        // The wording is swapped when both labels exist; otherwise the dialog keeps its default
        // text and its buttons still work.
        if (conversation == nullptr || mail == nullptr) {
            engine::logError(kTag, "%s: no \"labelDialog00\" or \"labelDialog02\"",
                             parts.file.c_str());
        } else {
            conversation->setVisible(false);
            mail->setVisible(true);
        }
    }

    Node* root = parts.root.get();
    onButton(parts.file, parts.panel, "btnYes", [this, root] {
        Sounds::playSE(kSeTap);
        retryFollower(currentFollower());
        hideDialog(root);
    });
    auto* no = dynamic_cast<engine::ui::Widget*>(parts.panel->findDescendantByName("btnNo"));
    onButton(parts.file, parts.panel, "btnNo", [this, root, no] {
        Sounds::playSE(kSeClose);
        // Without a preceding end dialog, declining has no follow-up and simply closes.
        if (retryFromEnd) {
            const int f = currentFollower();
            const std::string key = saveKey::showNormalEndDialog(f);
            if (f == 7 && !store->getBoolForKey(key, false)) {
                // The dialog stays up until the screen changes, so the button is disabled to keep
                // a second tap from switching again.
                no->setEnabled(false);
                reopenConversation();
                return;
            }
            if (isChainFollower(f) && !store->getBoolForKey(key, false)) {
                store->setBoolForKey(key, true);
                store->flush();
                createClearDialog();
            }
        }
        hideDialog(root);
    });
    showDialog(std::move(parts));
}

void Common::createClearDialog() {
    DialogParts parts = loadDialog("res/DialogClear.csb");
    if (!parts) {
        return;
    }
    onCloseButton(parts);
    showDialog(std::move(parts));
}

void Common::createTrueEndDialog() {
    DialogParts parts = loadDialog("res/DialogTrueEnd.csb");
    if (!parts) {
        return;
    }
    Node* root = parts.root.get();
    onButton(parts.file, parts.panel, "btnReview", [this, root] {
        Sounds::playSE(kSeTap);
        const std::string url = getReviewPageUrl(*book);
        // The address is empty when the package name or the store host is missing; the button then
        // just closes the dialog.
        if (!url.empty()) {
            OpenUrl::show(url);
        }
        hideDialog(root);
    });
    onCloseButton(parts);
    showDialog(std::move(parts));
}
