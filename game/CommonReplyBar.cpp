// The reply bar of the conversation and mail screens: the choice buttons, the pick and
// what it sets off (the gauge effect, a block, an ending), and the release rules that
// the pick and the end of the tutorial call.
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/BookRules.h"
#include "game/Calendar.h"
#include "game/Common.h"
#include "game/ConversationRules.h"
#include "game/Exchange.h"
#include "game/GameManager.h"
#include "game/GameRandom.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"
#include "game/TlLayout.h"
#include "platform/HostCalls.h"
#include "platform/Pravon.h"

namespace {

using engine::Color3B;
using engine::Node;
using engine::ValueMap;
using engine::ui::Button;
using engine::ui::TouchEventType;
using engine::ui::Widget;

constexpr const char* kTag = "reply";
constexpr const char* kBarFile = "res/Reply.csb";
constexpr const char* kFont = "res/font.fnt";

constexpr int kZBar = 10;
constexpr int kZEffect = 11;
constexpr int kZBlocker = 110;
// Under the bar and the header: a tap beside the open choices closes them.
constexpr int kZTrayCloser = 9;
constexpr const char* kTrayCloserName = "trayCloser";
constexpr int kBarAnimationTag = 2003;  // action tag of the panel's show / hide

constexpr int kSeTap = 20;
constexpr int kSeFlightEnd = 25;  // 25, 26, 27 for fire_flag 0, 1, 2

constexpr float kOpenAbove = 100;  // the panel's y when it is open
constexpr float kListShiftMax = 300;
constexpr float kListShiftSeconds = 0.25f;
constexpr int kChoiceFontSize = 22;
constexpr float kChoiceTextWidth = 540;
constexpr float kHintInset = 30;
constexpr float kMovieHiddenBelow = 50;  // a video offer in view stands below this y
constexpr float kMovieRaise = 100;

constexpr float kOutcomeDelay = 1.0f;

constexpr const char* kCategory = "ユーザ情報";
constexpr const char* kAction = "プレイ状況";

long long now() {
    return engine::Clock::get().unixSeconds();
}

int currentFollower() {
    return GameManager::getInstance()->currentFollowerId;
}

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

void track(const std::string& label) {
    ext::GoogleAnalytics::trackEvent(kCategory, kAction, label, 0);
}

// The header's video offer goes away while the player has no use for it: the button is
// disabled and, when it has dropped into view, raised back behind the bar.
void withdrawVideoOffer(Common& layer) {
    Node* header = layer.getChildByTag(nodeTag::kHeader);
    auto* movie = header != nullptr ? header->getChildByName<Widget>("btnMovie") : nullptr;
    if (movie == nullptr) {
        return;
    }
    movie->setEnabled(false);
    if (movie->getPositionY() < kMovieHiddenBelow) {
        movie->setPositionY(movie->getPositionY() + kMovieRaise);
    }
    layer.makeRoomForVideoOffer(false);
}

// Offers the header's video with the configured chance (fallback when it is
// configured as 0).
void offerVideoByChance(Common& layer, int slot, int fallback, unsigned char kind) {
    // -99 without a configuration: never offered.
    int chance = Pravon::getFrequency("5", slot);
    // Only an exact 0 takes the fallback; -99 passes through and fails the draw below.
    if (chance == 0) {
        chance = fallback;
    }
    // The chance is a percentage: 30 succeeds for draws from 1 to 30, and 100 for every draw.
    if (chance >= gameRandom::uniform(1, 100)) {
        // The kind is set first, so that it is in place when the header shows the offer.
        layer.headerVideoKind = kind;
        layer.showHeaderMovie();
    }
}

// The bar's nodes, as "res/Reply.csb" names them.
struct BarNodes {
    // The root owns the whole tree, and the other pointers refer to nodes inside it. They stay
    // valid when the root is moved onto the layer, but not after it is destroyed. Callers test the
    // root alone to learn whether loading worked.
    std::unique_ptr<Node> root;
    Node* panel = nullptr;
    Button* open = nullptr;
    std::array<Button*, 3> choices{};
};

// The bar placed at the window's bottom centre; empty after an error naming the file
// and the node when the file cannot be used.
BarNodes loadBar() {
    BarNodes bar;
    std::unique_ptr<Node> root = engine::LayoutLoader::createNode(kBarFile);
    if (!root) {
        return bar;  // the loader has said why
    }
    Node* panel = root->getChildByName("spriteChoice");
    // Missing parents are carried along as null, so that one check below covers every node.
    Node* bg = panel != nullptr ? panel->getChildByName("spriteBg") : nullptr;
    bar.open = panel != nullptr ? panel->getChildByName<Button>("btnOpen") : nullptr;
    // The names run from btnChoice00 to btnChoice02. Without spriteBg the loop does not run and
    // the array stays null, which the check below catches.
    for (std::size_t i = 0; i < bar.choices.size() && bg != nullptr; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "btnChoice%02zu", i);
        bar.choices[i] = bg->getChildByName<Button>(name);
    }
    if (bar.open == nullptr ||
        std::find(bar.choices.begin(), bar.choices.end(), nullptr) != bar.choices.end()) {
        engine::logError(kTag,
                         "%s: \"spriteChoice\" lacks \"btnOpen\" or \"spriteBg\" with its three "
                         "\"btnChoice\" buttons; no reply bar",
                         kBarFile);
        // The result is a fresh, empty value because the pointers already gathered in bar refer to
        // a tree that is destroyed on return.
        return BarNodes();
    }
    root->setAnchorPoint({0.5f, 0});
    root->setPosition(winSize().width * 0.5f, 0);
    bar.panel = panel;
    bar.root = std::move(root);
    return bar;
}

// Puts bar on the layer in place of the one before.
void installBar(Common& layer, BarNodes bar) {
    // The old bar has to go before the new one is added, since both carry the same tag.
    // choicePanel and replyBar are replaced together, so neither is left pointing into the removed
    // bar.
    layer.removeChildByTag(nodeTag::kReplyBar);
    layer.choicePanel = bar.panel;
    layer.replyBar = layer.addChild(std::move(bar.root), kZBar, nodeTag::kReplyBar);
}

bool panelOpen(const Common& layer) {
    // Whether the panel is open is read from its position and not kept in a flag. In the middle of
    // an animation the answer therefore depends on how far the panel has come.
    return layer.choicePanel != nullptr && layer.choicePanel->getPositionY() > kOpenAbove;
}

// Opens or closes the choice panel. While it is open, the list moves up as far as its
// content would otherwise be hidden behind the panel, at most 300.
void movePanel(Common& layer, bool open) {
    if (layer.replyBar == nullptr) {
        return;
    }
    if (auto timeline = engine::LayoutLoader::createTimeline(kBarFile)) {
        engine::LayoutTimeline* animation = timeline.get();
        animation->setTag(kBarAnimationTag);
        // A show still running would fight the hide over the panel's position.
        layer.replyBar->stopActionByTag(kBarAnimationTag);
        layer.replyBar->runAction(std::move(timeline));
        animation->play(open ? "show" : "hide", false);
    }
    layer.removeChildByName(kTrayCloserName);
    if (open) {
        auto closer = engine::ui::Layout::create();
        closer->setTouchEnabled(true);
        closer->setAnchorPoint({0, 0});
        closer->setContentSize(winSize());
        closer->setHeightFollow(Node::HeightFollow::Stretch);
        Common* self = &layer;
        closer->addClickEventListener([self](Widget*) {
            if (panelOpen(*self)) {
                movePanel(*self, false);
            }
        });
        layer.addChild(std::move(closer), kZTrayCloser, kTrayCloserName);
    }
    engine::ui::ListView* list = layer.listView;
    if (list == nullptr || layer.listContentHeight <= layer.listViewHeight - kListShiftMax) {
        return;
    }
    const float shift =
        std::min(kListShiftMax, kListShiftMax - (layer.listViewHeight - layer.listContentHeight));
    list->runAction(engine::MoveBy::create(kListShiftSeconds, {0, open ? shift : -shift}));
    if (open) {
        list->jumpToBottom();
    }
}

void onOpenPressed(Common& layer) {
    Sounds::playSE(kSeTap);
    // The button works as a toggle.
    movePanel(layer, !panelOpen(layer));
    engine::KeyValueStore& store = *layer.store;
    if (!store.getBoolForKey(saveKey::kTutorialEnd, false)) {
        // The first opening ever ends the tutorial: follower 1 and its mobs join.
        layer.replyBar->removeChildByTag(nodeTag::kTutorialArrow);
        // The release flag, the mobs and the end of the tutorial go out in one flush. Once
        // kTutorialEnd is set, later presses only move the panel.
        store.setBoolForKey(saveKey::followerRelease(1), true);
        layer.mobFollowerRelease(1);
        store.setBoolForKey(saveKey::kTutorialEnd, true);
        store.flush();
    }
}

// A panel that takes every touch while a pick plays out. headerFree leaves the header
// out of it, so that its back button still works (the pick's outcome is stored by then).
void addTouchBlocker(Common& layer, bool headerFree) {
    auto blocker = engine::ui::Layout::create();
    blocker->setTouchEnabled(true);
    blocker->setAnchorPoint({0, 0});
    blocker->setPosition(0, 0);
    engine::Size size = winSize();
    if (headerFree) {
        size.height -= screenBars::kHeaderHeight;
    }
    blocker->setContentSize(size);
    blocker->setHeightFollow(engine::Node::HeightFollow::Stretch);
    layer.addChild(std::move(blocker), kZBlocker, nodeTag::kTouchBlocker);
}

// After a second the blocker goes, then `then` runs.
void afterOutcomeDelay(Common& layer, std::function<void()> then) {
    Common* self = &layer;
    // The delay runs on the layer itself. Until it is over the blocker keeps the player from
    // touching anything between the pick and its outcome.
    layer.scheduleOnce(
        [self, then = std::move(then)](float) {
            self->removeChildByTag(nodeTag::kTouchBlocker);
            then();
        },
        kOutcomeDelay, "choiceOutcome");
}

void gaugeEffect(Common& layer, int followerId, int index, int fireFlag) {
    const engine::Size win = winSize();
    char frame[32];
    std::snprintf(frame, sizeof frame, "effect_%02d.png", fireFlag + 1);
    auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(win.width * 0.5f, win.height * 0.5f + 50);
    sprite->setScale(0.5f);
    engine::Vec2 target = sprite->getPosition();
    if (layer.fireGaugeBar != nullptr && layer.fireGaugeBar->getParent() != nullptr) {
        // The mark flies to where the fill ends now, in the layer's space.
        const Node* track = layer.fireGaugeBar->getParent();
        const engine::Size size = track->getContentSize();
        const float end = size.width * layer.fireGaugeBar->getPercentage() / 100.0f;
        target = layer.convertToNodeSpace(track->convertToWorldSpace({end, size.height * 0.5f}));
    }
    engine::Sprite* flying = layer.addChild(std::move(sprite), kZEffect);
    Common* self = &layer;
    flying->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 1.0f), engine::DelayTime::create(1.5f),
        engine::CallFunc::create([flying, fireFlag] {
            if (fireFlag >= 0 && fireFlag <= 2) {
                Sounds::playSE(kSeFlightEnd + fireFlag);
            }
            flying->runAction(engine::ScaleTo::create(0.5f, 0.2f));
        }),
        engine::MoveTo::create(0.5f, target), engine::CallFunc::create([self, flying] {
            flying->removeFromParent();
            self->showFireGaugeMove();  // stored with the pick
            self->removeChildByTag(nodeTag::kTouchBlocker);
            offerVideoByChance(*self, 0, 10, 0);
        })));

    char label[96];
    std::snprintf(label, sizeof label, "フォロワー%02d:リプライ%02d", followerId, index);
    track(label);
}

// What the screen shows of a pick's outcome (exchange::pick has stored it).
void showOutcome(Common& layer, int f, int index, const exchange::Pick& picked) {
    char label[96];
    Common* self = &layer;
    switch (picked.outcome) {
        case exchange::Outcome::Goes:
            if (picked.move != exchange::Move::None) {
                gaugeEffect(layer, f, index, picked.fireFlag);
            }
            // Otherwise nothing happens until the answer builds the next bar.
            return;
        case exchange::Outcome::Blocked:
            // The blocker stays: the block's answer opens the game-over dialog.
            std::snprintf(label, sizeof label, "ブロック！フォロワー%02d 選択肢:%02d", f, index);
            track(label);
            offerVideoByChance(layer, 1, 30, 1);
            return;
        case exchange::Outcome::TrueEnding:
            std::snprintf(label, sizeof label, "ノーマルエンド_フォロワー%02d", f);
            track(label);
            layer.scheduleOnce(
                [](float) { screenSwitch::switchTo(screenSwitch::toEnding(ScreenId::TrueEnding)); },
                kOutcomeDelay, "choiceOutcome");
            return;
        case exchange::Outcome::MailClosed:
            std::snprintf(label, sizeof label, "ノーマルエンド_フォロワー%02d", f);
            track(label);
            layer.updateHeader();
            if (layer.listView != nullptr) {
                layer.appendMailClosingRow();
                layer.listView->jumpToBottom();
            }
            afterOutcomeDelay(layer, [self] {
                self->endRollPending = true;
                self->createNormalEndDialog(6, false);
            });
            return;
        case exchange::Outcome::Cleared:
            std::snprintf(label, sizeof label, "ノーマルエンド_フォロワー%02d", f);
            track(label);
            layer.updateHeader();
            afterOutcomeDelay(layer, [self, f] { self->createNormalEndDialog(f, true); });
            return;
        case exchange::Outcome::FlamedQuiet:
            std::snprintf(label, sizeof label, "炎上_フォロワー%02d", f);
            track(label);
            layer.updateHeader();
            afterOutcomeDelay(layer, [self] { self->createNormalEndDialog(7, true); });
            return;
        case exchange::Outcome::Flamed:
            std::snprintf(label, sizeof label, "炎上_フォロワー%02d", f);
            track(label);
            layer.scheduleOnce(
                [](float) { screenSwitch::switchTo(screenSwitch::toEnding(ScreenId::FireEnding)); },
                kOutcomeDelay, "choiceOutcome");
            return;
    }
}

struct Pick {
    int set = 0;
    int index = 0;
    std::shared_ptr<const book::ChoiceSet> choices;
    std::array<Button*, 3> buttons{};
    Button* open = nullptr;
};

void onChoicePicked(Common& layer, const Pick& pick, Widget* pressed) {
    Sounds::playSE(kSeTap);
    withdrawVideoOffer(layer);
    const book::Choice& choice = (*pick.choices)[static_cast<std::size_t>(pick.index)];
    // An ordinary reply only animates its gauge change (stored with it): the player may
    // leave meanwhile. A block or an end keeps the whole window until its dialog comes.
    addTouchBlocker(layer, !choice.block && !choice.end);
    for (Button* button : pick.buttons) {
        button->setEnabled(false);
    }
    pick.open->setEnabled(false);
    pressed->setColor(Color3B::WHITE);
    if (panelOpen(layer)) {
        movePanel(layer, false);
    }

    const int f = currentFollower();
    const exchange::Pick picked = exchange::pick(*layer.store, *layer.book, f, pick.set, pick.index,
                                                 choice, calendar::getDateString(), now());
    layer.updateRemainingReply();
    if (picked.releasedFollower != 0) {
        gameEvents::announce(gameEvents::Release{picked.releasedFollower});
    }
    layer.appendConversationRow(picked.replyLine);
    showOutcome(layer, f, pick.index, picked);
}

const char* hintFrame(const book::Choice& choice) {
    if (choice.end) {
        return nullptr;
    }
    if (choice.block) {
        return "hint_block.png";
    }
    switch (choice.fireFlag.value_or(-1)) {
        case 0:
            return "hint_down.png";
        case 1:
            return "hint_up_02.png";
        case 2:
            return "hint_up.png";
        default:
            return nullptr;
    }
}

// The text and the hint icon of a choice on its button.
void dressChoiceButton(Button* button, const book::Choice& choice, const std::string& userName) {
    const engine::Size size = button->getContentSize();
    auto label = Common::createWithFont(Common::strReplace(choice.label, "[NAME]", userName), kFont,
                                        kChoiceFontSize);
    label->setMaxLineWidth(kChoiceTextWidth / label->getScale());
    label->setAlignment(engine::TextHAlign::Center, engine::TextVAlign::Center);
    label->setLineHeight(static_cast<float>(Common::getLineHeight(kChoiceFontSize)));
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    button->addChild(std::move(label), 0, "label");

    if (const char* frame = hintFrame(choice)) {
        auto hint = engine::Sprite::createWithSpriteFrameName(frame);
        hint->setAnchorPoint({0.5f, 0.5f});
        hint->setPosition(size.width - kHintInset, size.height * 0.5f);
        button->addChild(std::move(hint), 0, "hint");
    }
}

}  // namespace

void Common::createReplyBar() {
    BarNodes bar = loadBar();
    if (!bar.root) {
        return;
    }
    // This bar is a placeholder without choices: the open button is disabled and dimmed and has no
    // listener, so the panel cannot be opened and none of the choice buttons reacts.
    bar.open->setEnabled(false);
    bar.open->setBright(false);
    // A bar built before (there should be none) would lie under this one, still live.
    installBar(*this, std::move(bar));
    withdrawVideoOffer(*this);
}

void Common::createReplyBar(int set, const book::ChoiceSet& choices) {
    // A new set of choices gives the screen back: a pick that moved nothing left its
    // touch blocker in place until this answer.
    removeChildByTag(nodeTag::kTouchBlocker);
    BarNodes bar = loadBar();
    if (!bar.root) {
        return;
    }
    bar.open->addClickEventListener([this](Widget*) { onOpenPressed(*this); });

    Pick pick;
    pick.set = set;
    // The bar keeps its own copy: a reloaded book must not change the buttons under it.
    pick.choices = std::make_shared<const book::ChoiceSet>(choices);
    pick.buttons = bar.choices;
    pick.open = bar.open;
    const std::size_t count = pick.choices->size();
    const std::string userName = store->getStringForKey(saveKey::kUserName, "zoz");
    for (std::size_t i = 0; i < bar.choices.size(); ++i) {
        Button* button = bar.choices[i];
        const book::Choice* choice = i < count ? &(*pick.choices)[i] : nullptr;
        if (choice == nullptr) {
            button->setVisible(false);
            continue;
        }
        if (count == 1) {
            button->setPosition(bar.choices[1]->getPosition());  // a lone choice sits mid-panel
        }
        pick.index = static_cast<int>(i);
        button->addTouchEventListener([this, pick](Widget* sender, TouchEventType type) {
            switch (type) {
                case TouchEventType::Began:
                    sender->setColor({100, 100, 100});
                    break;
                case TouchEventType::Canceled:
                    sender->setColor(Color3B::WHITE);
                    break;
                case TouchEventType::Ended:
                    onChoicePicked(*this, pick, sender);
                    break;
                case TouchEventType::Moved:
                    break;
            }
        });
        dressChoiceButton(button, *choice, userName);
    }
    installBar(*this, std::move(bar));
}

void Common::offerChoicesAfter(int followerId, int replyId) {
    const book::Offer next = exchange::choicesAfter(*book, followerId, replyId);
    if (next.choices != nullptr) {
        createReplyBar(next.set, *next.choices);
    } else {
        createReplyBar();
    }
}

void Common::followerRelease(int set) {
    if (const int released = releaseRules::followerRelease(*store, *book, currentFollower(), set)) {
        gameEvents::announce(gameEvents::Release{released});
    }
}

void Common::mobFollowerRelease(int followerId) {
    releaseRules::mobFollowerRelease(*store, *book, followerId);
}

void Common::releaseSpecialTmeet(int followerId) {
    releaseRules::releaseSpecialTmeet(*store, *book, followerId);
}

int Common::getRamdomFollowerId() const {
    return releaseRules::randomFollowerId(*store);
}

int Common::getRamdomMobFollowerId() const {
    return releaseRules::randomMobFollowerId(*store);
}

bool Common::isChoicePanelOpen() const {
    return panelOpen(*this);
}
