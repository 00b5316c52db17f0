/*
 * Builds follower 6's mail conversation from its saved reply lines, then keeps it current while
 * the scene is open. init selects the follower, turns each stored line into a row, adds at most
 * one ending row and chooses the reply bar from the last line. Later answers for this follower go
 * through answerArrived and are shown at once. The saved flags in store decide which ending row,
 * bar and dialog appear, so changes to them are flushed straight away.
 */
#include "screens/TmMailScene.h"

#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/BookRules.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"
#include "game/TlLayout.h"

namespace {

constexpr int kMailFollower = bookRules::kMailFollower;
constexpr float kReplayRowHeight = 120;
constexpr int kSeButton = 20;
constexpr int kGameOverMailFlamed = 3;

float winWidth() {
    return engine::Director::getInstance()->getWinSize().width;
}

}  // namespace

std::unique_ptr<engine::Scene> TmMailScene::createScene() {
    return createScreenScene<TmMailScene>();
}

bool TmMailScene::init() {
    if (!Common::init()) {
        return false;
    }
    const int f = kMailFollower;
    GameManager::getInstance()->currentFollowerId = f;
    createScreenListView(0);
    createHeader();
    createFireGauge();
    if (!store->getBoolForKey(saveKey::followerProfileDialog(f), false)) {
        createProfileDialog(f);
    }

    const int count = record::replyLineCount(*store, f);
    std::string last;
    for (int i = 0; i < count; ++i) {
        // last keeps the newest entry even when getMailCell gives no row for it, because the reply
        // bar is chosen from the stored line and not from what is displayed.
        last = store->getStringForKey(saveKey::replyLine(f, i), "");
        if (std::unique_ptr<TlLayout> row = getMailCell(last)) {
            listView->pushBackCustomItem(std::move(row));
        }
    }
    // The clear flag is tested first, so a conversation with both flags set gets the closing row
    // and no replay button.
    if (store->getBoolForKey(saveKey::followerClearNow(f), false)) {
        appendMailClosingRow();
    } else if (store->getBoolForKey(saveKey::followerFireNow(f), false)) {
        addReplayRow();
    }
    offerReplyBar(last);
    listView->jumpToBottom();
    observeAnswers([this](const gameEvents::Answer& answer) { answerArrived(answer); });
    return true;
}

void TmMailScene::answerArrived(const gameEvents::Answer& answer) {
    if (answer.follower != kMailFollower) {
        return;  // the mail's header has no back badge to raise
    }
    // The mail is read as it arrives.
    store->setBoolForKey(saveKey::kMailNoticeBadge, false);
    store->flush();
    showAnswer(answer);
}

std::unique_ptr<TlLayout> TmMailScene::conversationRow(const std::string& entry) {
    return getMailCell(entry);
}

// The listener captures nothing: this row always leads to the flaming ending, unlike the one in
// TmReplyScene, which looks up the follower's state when tapped.
void TmMailScene::addReplayRow() {
    const float width = winWidth();
    std::unique_ptr<TlLayout> row = TlLayout::create();
    if (!row) {
        return;
    }
    row->setContentSize({width, kReplayRowHeight});
    row->setAnchorPoint({0.5f, 1});
    row->cellHeight = kReplayRowHeight;
    auto button = engine::ui::Button::create("button_playback.png", "", "",
                                             engine::ui::TextureResType::Plist);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(width * 0.5f, kReplayRowHeight * 0.5f);
    button->addClickEventListener([](engine::ui::Widget*) {
        Sounds::playSE(kSeButton);
        screenSwitch::switchTo(screenSwitch::toEnding(ScreenId::FireEnding));
    });
    row->addChild(std::move(button), 0, "btnPlayback");
    listView->pushBackCustomItem(std::move(row));
    // The running height and the inner container must grow together. With 900 used so far, the
    // container becomes 1020 high; without this the row's 120 would be missing from the height set
    // here.
    listContentHeight += kReplayRowHeight;
    listView->setInnerContainerSize({listView->getInnerContainerSize().width, listContentHeight});
}

void TmMailScene::offerReplyBar(const std::string& last) {
    const int f = kMailFollower;
    // A follower that blocked the player (a clear of the mail conversation blocks too)
    // takes no more mail, whoever wrote last.
    if (record::getClassId(last) != record::kClassBranchTmeet ||
        store->getBoolForKey(saveKey::followerBlock(f), false)) {
        createReplyBar();
        return;
    }
    // The index stored in the last mail selects which choices to offer, so reopening the scene
    // offers the same ones.
    offerChoicesAfter(f, record::getTmeetIndex(last));
}

void TmMailScene::onEnterTransitionDidFinish() {
    Common::onEnterTransitionDidFinish();
    const int f = kMailFollower;
    store->setBoolForKey(saveKey::kMailNoticeBadge, false);
    store->flush();
    // The dialog waits for the end of the transition. followerFireDialog is saved and flushed
    // right after it is created, so later entries skip it while followerFireNow stays set.
    if (store->getBoolForKey(saveKey::followerFireNow(f), false) &&
        !store->getBoolForKey(saveKey::followerFireDialog(f), false)) {
        createGameOverDialog(kGameOverMailFlamed);
        store->setBoolForKey(saveKey::followerFireDialog(f), true);
        store->flush();
    }
}
