/*
 * Rebuilds the current follower's conversation from saved reply lines, or starts the tutorial
 * conversation while kTutorialEnd is unset. init picks one of the two builders, which fill the
 * list and choose the reply bar, then adds header and gauge and begins listening for answers.
 * Answers for the open conversation are shown; others only raise a saved badge. currentFollowerId
 * says whose conversation this is, and the follower's clear, fire and block flags decide the
 * replay row, the bar and the dialogs.
 */
#include "screens/TmReplyScene.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/Calendar.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"
#include "game/TlLayout.h"

namespace {

constexpr const char* kTag = "reply";
constexpr float kReplayRowHeight = 120;
constexpr int kSeButton = 20;
constexpr int kTrueEndFollower = 7;
constexpr int kGameOverOpenedBlocked = 1;
constexpr int kGameOverFlamed = 2;
constexpr int kGameOverFlamedFollowerSeven = 4;
const engine::Vec2 kArrowPosition{550, 40};

}  // namespace

std::unique_ptr<engine::Scene> TmReplyScene::createScene() {
    return createScreenScene<TmReplyScene>();
}

bool TmReplyScene::init() {
    if (!Common::init()) {
        return false;
    }
    createScreenListView(0);

    if (store->getBoolForKey(saveKey::kTutorialEnd, false)) {
        buildConversation(GameManager::getInstance()->currentFollowerId);
    } else {
        buildTutorial();
    }
    // Header and gauge come after the builders, because buildTutorial sets currentFollowerId to 1
    // and they should be made with the follower already settled.
    createHeader();
    createFireGauge();
    listView->jumpToBottom();
    observeAnswers([this](const gameEvents::Answer& answer) { answerArrived(answer); });
    return true;
}

void TmReplyScene::answerArrived(const gameEvents::Answer& answer) {
    if (answer.follower != GameManager::getInstance()->currentFollowerId) {
        // Another conversation moved on: the header's back button says so.
        store->setBoolForKey(saveKey::kHeaderBackBadge, true);
        store->flush();
        return;
    }
    showAnswer(answer);
}

void TmReplyScene::buildTutorial() {
    createProfileDialog(1);
    GameManager::getInstance()->currentFollowerId = 1;
    // Every opening before the tutorial ends starts the conversation once more.
    const std::string opening =
        record::build(calendar::getDateString(), 1, record::kClassBranchTmeet, 0, 0, 1,
                      static_cast<long long>(engine::Clock::get().unixSeconds()));
    // The same record is saved and shown, so the row carries exactly the time stored with the
    // line.
    record::appendReplyLine(*store, 1, opening);
    store->flush();
    listView->pushBackCustomItem(getTimeLineCell(opening));

    // The opening is the follower's tmeet 0, so the choices that follow index 0 are offered. This
    // call has to come before the check below, since the arrow is attached to the reply bar.
    offerChoicesAfter(1, 0);
    if (replyBar == nullptr) {
        engine::logError(kTag, "the reply bar is missing: the tutorial arrow has no place");
        return;
    }
    std::unique_ptr<engine::Node> arrow = getArrow(180);
    arrow->setPosition(kArrowPosition);
    arrow->setVisible(false);  // shown when the last tutorial page closes
    // As a child of the bar the arrow is placed in the bar's coordinates. The tag lets it be found
    // again when it has to be made visible.
    replyBar->addChild(std::move(arrow), nodeZ::kTutorialArrow, nodeTag::kTutorialArrow);
}

void TmReplyScene::buildConversation(int followerId) {
    const int f = followerId;
    if (!store->getBoolForKey(saveKey::followerProfileDialog(f), false)) {
        createProfileDialog(f);
    }
    const int count = record::replyLineCount(*store, f);
    std::string last;
    for (int i = 0; i < count; ++i) {
        last = store->getStringForKey(saveKey::replyLine(f, i), "");
        listView->pushBackCustomItem(getTimeLineCell(last));
    }
    if (store->getBoolForKey(saveKey::followerClearNow(f), false) ||
        store->getBoolForKey(saveKey::followerFireNow(f), false)) {
        addReplayRow(f);
    }

    // A block is tested before the last line: even when the newest entry is a tmeet with choices,
    // a blocked player gets the dialog and the plain bar. Otherwise only a last line of class
    // kClassBranchTmeet offers choices.
    if (store->getBoolForKey(saveKey::followerBlock(f), false)) {
        createGameOverDialog(kGameOverOpenedBlocked);
        createReplyBar();
    } else if (record::getClassId(last) == record::kClassBranchTmeet) {
        offerChoicesAfter(f, record::getTmeetIndex(last));
    } else {
        createReplyBar();  // the player waits for the answer, or the conversation has ended
    }
}

void TmReplyScene::addReplayRow(int followerId) {
    const float width = engine::Director::getInstance()->getWinSize().width;
    std::unique_ptr<TlLayout> row = TlLayout::create();
    row->setContentSize({width, kReplayRowHeight});
    row->setAnchorPoint({0.5f, 1});
    row->cellHeight = kReplayRowHeight;
    auto button = engine::ui::Button::create("button_playback.png", "", "",
                                             engine::ui::TextureResType::Plist);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(width * 0.5f, kReplayRowHeight * 0.5f);
    // The follower is captured by value, so the button keeps replaying this conversation's ending.
    // Its flags are read on the tap, and clear wins over fire; with neither set the tap does
    // nothing and makes no sound.
    button->addClickEventListener([this, followerId](engine::ui::Widget*) {
        const int f = followerId;
        if (store->getBoolForKey(saveKey::followerClearNow(f), false)) {
            Sounds::playSE(kSeButton);
            // Follower 7 has the two outcomes swapped: a clear plays the true ending and a flaming
            // opens the normal-end dialog. For follower 3 a clear opens the dialog and a flaming
            // plays the flaming ending.
            if (f != kTrueEndFollower) {
                createNormalEndDialog(f, false);
            } else {
                screenSwitch::switchTo(screenSwitch::toEnding(ScreenId::TrueEnding));
            }
        } else if (store->getBoolForKey(saveKey::followerFireNow(f), false)) {
            Sounds::playSE(kSeButton);
            if (f == kTrueEndFollower) {
                createNormalEndDialog(kTrueEndFollower, false);
            } else {
                screenSwitch::switchTo(screenSwitch::toEnding(ScreenId::FireEnding));
            }
        }
    });
    row->addChild(std::move(button), 0, "btnPlayback");
    listView->pushBackCustomItem(std::move(row));
}

void TmReplyScene::onEnterTransitionDidFinish() {
    Common::onEnterTransitionDidFinish();
    const int f = GameManager::getInstance()->currentFollowerId;
    if (store->getBoolForKey(saveKey::followerFireNow(f), false) &&
        !store->getBoolForKey(saveKey::followerFireDialog(f), false)) {
        // Follower 7 gets dialog 4 and the others dialog 2. The flag is saved and flushed directly
        // after, which keeps the dialog from returning on the next entry.
        createGameOverDialog(f == kTrueEndFollower ? kGameOverFlamedFollowerSeven
                                                   : kGameOverFlamed);
        store->setBoolForKey(saveKey::followerFireDialog(f), true);
        store->flush();
    }
}
