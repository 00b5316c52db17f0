// The header bar of the social screens: title, back, retry and share buttons, the back
// badge and the status area.
#include <cstdio>
#include <ctime>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"
#include "platform/HostCalls.h"

namespace {

constexpr const char* kTag = "header";
constexpr const char* kHeaderFile = "res/Header.csb";
constexpr const char* kShareImage = "shareimg.jpg";
constexpr int kShareTarget = 0;

constexpr int kZHeader = 10;
constexpr int kTagBackBadge = 1000;  // in the header root
constexpr int kZBackBadge = 3;
// The back badge sits on the arrow's top-right corner, clear of the arrow itself.
constexpr engine::Vec2 kBackBadgePosition{66, 80};
constexpr float kBackBadgeScale = 0.75f;
// The widest title that keeps a gap to the retry pill (at x 487) on both sides.
constexpr float kTitleMaxWidth = 2 * (487 - 12 - 320);
// In "spriteStatus": the status icon takes the first of five tags; the recovery
// countdown would have its own.
constexpr int kTagStatusFirst = 1000;
constexpr int kTagStatusLast = 1004;
constexpr int kTagRecoveryTime = 2001;
constexpr int kZStatusIcon = 3;

constexpr int kSeShare = 20;
constexpr int kSeBadge = 28;

constexpr float kBackSlide = 0.3f;

// A header node by name under parent, or nullptr after an error naming the file.
engine::Node* headerChild(engine::Node* parent, const char* name) {
    engine::Node* child = parent != nullptr ? parent->getChildByName(name) : nullptr;
    if (child == nullptr) {
        engine::logError(kTag, "%s: no node \"%s\"", kHeaderFile, name);
    }
    return child;
}

void setShown(engine::Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

// What the header shows on a screen; screens without a row keep the layout as it is.
struct HeaderLook {
    int screen;
    const char* title;  // sprite frame; nullptr: the current follower's name plate
    bool back;
    bool retry;  // shown once the current follower's conversation has ended
    bool share;
};

constexpr HeaderLook kLooks[] = {
    {ScreenId::TimeLine, "name_timeline.png", false, false, true},
    {ScreenId::Reply, nullptr, true, true, false},
    {ScreenId::Talk, "name_kaiwalist.png", false, false, false},
    {ScreenId::News, "name_news.png", false, false, false},
    {ScreenId::NewsDetail, "name_news.png", true, false, false},
    {ScreenId::Mail, "name_chara06.png", true, true, false},
    {ScreenId::Detail, "name_tubuyaki.png", true, false, false},
};

const HeaderLook* lookOf(int screen) {
    for (const HeaderLook& look : kLooks) {
        if (look.screen == screen) {
            return &look;
        }
    }
    return nullptr;
}

// Where the back button of screen leads. The conversation and the mail screen return
// to the header back target, the screen the player came from, when it is one of the
// social screens other than themselves; anything else (a story screen, the screen
// itself, no screen) leads to the timeline.
int backTarget(int screen) {
    switch (screen) {
        case ScreenId::NewsDetail:
            return ScreenId::News;
        case ScreenId::Detail:
            return ScreenId::TimeLine;
        default:
            break;
    }
    const int target = GameManager::getInstance()->headerBackTarget;
    const bool social = target >= ScreenId::TimeLine && target <= ScreenId::Detail;
    return social && target != screen ? target : ScreenId::TimeLine;
}

// The status strip's clock: the local time, as a phone's status bar shows it, checked
// every second.
void addStatusClock(engine::Node* status) {
    if (status == nullptr) {
        return;
    }
    auto label = Common::createWithFont("", "res/font_bold.fnt", 18);
    label->setColor(engine::Color3B::WHITE);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(status->getContentSize().width * 0.5f,
                       status->getContentSize().height * 0.5f);
    engine::Label* clock = status->addChild(std::move(label), 1, "labelClock");
    auto show = [clock](float) {
        const std::time_t now = static_cast<std::time_t>(engine::Clock::get().unixSeconds());
        std::tm local{};
        localtime_r(&now, &local);
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
        clock->setString(text);
    };
    show(0);
    clock->schedule(show, 1.0f, "clock");
}

}  // namespace

void Common::createHeader() {
    store->setBoolForKey(saveKey::kHeaderBackBadge, false);
    store->flush();

    std::unique_ptr<engine::Node> root = engine::LayoutLoader::createNode(kHeaderFile);
    if (!root) {
        return;  // the loader has said why
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    root->setAnchorPoint({0.5f, 1.0f});
    root->setPosition(window.width * 0.5f, window.height);
    root->setHeightFollow(engine::Node::HeightFollow::Top);
    header = addChild(std::move(root), kZHeader, nodeTag::kHeader);
    addStatusClock(headerChild(header, "spriteStatus"));

    updateRemainingReply();

    const GameManager* gm = GameManager::getInstance();
    const int screen = gm->currentScreenId;
    engine::Node* head = headerChild(header, "spriteHead");
    if (screen == ScreenId::MyPage) {
        setShown(head, false);
        setShown(headerChild(header, "btnMovie"), false);
    }
    const HeaderLook* look = lookOf(screen);
    if (look == nullptr || head == nullptr) {
        return;
    }

    std::string title;
    if (look->title != nullptr) {
        title = look->title;
    } else {
        char frame[32];
        std::snprintf(frame, sizeof frame, "name_chara%02d.png", gm->currentFollowerId);
        title = frame;
    }
    auto titleSprite = engine::Sprite::createWithSpriteFrameName(title);
    titleSprite->setAnchorPoint({0.5f, 0.5f});
    const engine::Size headSize = head->getContentSize();
    titleSprite->setPosition(headSize.width * 0.5f, headSize.height * 0.5f);
    // A long name plate is narrowed to keep clear of the retry pill beside it.
    const float titleWidth = titleSprite->getContentSize().width;
    if (titleWidth > kTitleMaxWidth) {
        titleSprite->setScale(kTitleMaxWidth / titleWidth);
    }
    head->addChild(std::move(titleSprite), 0, "spriteTitle");

    engine::Node* back = headerChild(head, "spriteBack");
    engine::Node* retry = headerChild(head, "spriteRetry");
    engine::Node* share = headerChild(head, "spriteShare");

    setShown(back, look->back);
    if (look->back) {
        onButton(kHeaderFile, back, "btnBack", [this, screen] {
            if (!store->getBoolForKey(saveKey::kTutorialEnd, false)) {
                return;
            }
            screenSwitch::switchTo(screenSwitch::withPrevious(
                backTarget(screen), screenSwitch::Transition::slideInLeft(kBackSlide)));
        });
    }

    bool retryShown = false;
    if (look->retry) {
        const int id = gm->currentFollowerId;
        retryShown = store->getBoolForKey(saveKey::followerClear(id), false) ||
                     store->getBoolForKey(saveKey::followerFire(id), false);
        onButton(kHeaderFile, retry, "btnRetry", [this] { createRetryDialog(); });
    }
    setShown(retry, retryShown);

    setShown(share, look->share);
    if (look->share) {
        onButton(kHeaderFile, share, "btnShare", [this] {
            Sounds::playSE(kSeShare);
            if (!book->shareBase) {
                engine::logError(kTag,
                                 "content error: the scenario book has no text under "
                                 "\"share\"/\"base\"; nothing is shared");
                return;
            }
            ext::AppShare::showShareDialog(*book->shareBase, kShareTarget, kShareImage);
        });
    }
}

void Common::updateHeader() {
    engine::Node* root = getChildByTag(nodeTag::kHeader);
    if (root == nullptr) {
        return;
    }
    const GameManager* gm = GameManager::getInstance();
    if (gm->currentScreenId == ScreenId::Reply) {
        const int id = gm->currentFollowerId;
        if (store->getBoolForKey(saveKey::followerClearNow(id), false) ||
            store->getBoolForKey(saveKey::followerFireNow(id), false)) {
            // Its button has opened the retry dialog since the header was built.
            setShown(headerChild(headerChild(root, "spriteHead"), "spriteRetry"), true);
        }
        if (store->getBoolForKey(saveKey::kHeaderBackBadge, false)) {
            Sounds::playSE(kSeBadge);
            auto badge = engine::Sprite::createWithSpriteFrameName("batch.png");
            badge->setAnchorPoint({0.5f, 1.0f});
            badge->setPosition(kBackBadgePosition);
            badge->setScale(kBackBadgeScale);
            auto mark = engine::Sprite::createWithSpriteFrameName("batch_bikkurimark.png");
            const engine::Size size = badge->getContentSize();
            mark->setPosition(size.width * 0.5f, size.height * 0.5f);
            badge->addChild(std::move(mark));
            root->removeChildByTag(kTagBackBadge);
            root->addChild(std::move(badge), kZBackBadge, kTagBackBadge);
        }
    }
    store->setBoolForKey(saveKey::kHeaderBackBadge, false);
    store->flush();
}

void Common::updateRemainingReply() {
    engine::Node* root = getChildByTag(nodeTag::kHeader);
    engine::Node* status = root != nullptr ? headerChild(root, "spriteStatus") : nullptr;
    if (status == nullptr) {
        return;
    }
    for (int tag = kTagStatusFirst; tag <= kTagStatusLast; ++tag) {
        status->removeChildByTag(tag);
    }
    auto icon = engine::Sprite::createWithSpriteFrameName("mi_fi.png");
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(115, status->getContentSize().height * 0.5f);
    status->addChild(std::move(icon), kZStatusIcon, kTagStatusFirst);
}

void Common::updateRecoveryTime() {
    engine::Node* root = getChildByTag(nodeTag::kHeader);
    engine::Node* status = root != nullptr ? headerChild(root, "spriteStatus") : nullptr;
    if (status != nullptr) {
        status->removeChildByTag(kTagRecoveryTime);
    }
}
