// The tab footer of the social screens: the five tabs, where each leads, and their
// unread badges.
#include <cstdio>
#include <optional>

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"

namespace {

constexpr const char* kTag = "footer";
constexpr const char* kFooterFile = "res/Footer.csb";
constexpr int kZFooter = 10;

constexpr int kSeTab = 21;
constexpr int kSeNoMail = 23;
constexpr int kSeBadge = 28;

constexpr int kFollowerCount = 7;
constexpr int kMailFollower = 6;
constexpr int kNewsFollowerCount = 6;  // the last follower has no news article

constexpr float kBackSlide = 0.3f;
constexpr float kMailSlide = 0.3f;

// The order of Common::footerTabs.
enum Tab { kTimeline, kTalk, kNews, kMail, kMyPage, kTabCount };
constexpr const char* kTabNames[kTabCount] = {"btnTimeline", "btnTalk", "btnNews", "btnMail",
                                              "btnMypage"};

// The tab of the screen shown; the home screen takes the tab of the screen it was
// entered from. -1: none.
int markedTab(int screen, int previous) {
    if (screen == ScreenId::Home) {
        screen = previous == ScreenId::Reply ? ScreenId::Talk : previous;
    }
    switch (screen) {
        case ScreenId::TimeLine:
        case ScreenId::Detail:
            return kTimeline;
        case ScreenId::Talk:
            return kTalk;
        case ScreenId::News:
        case ScreenId::NewsDetail:
            return kNews;
        case ScreenId::Mail:
            return kMail;
        case ScreenId::MyPage:
            return kMyPage;
        default:
            return -1;
    }
}

// Where tab leads from screen cur entered from prev; nothing when the tap only disables
// the tab. A tab returning to the screen shown before slides in from the left.
std::optional<screenSwitch::Switch> tabSwitch(int tab, int prev, int cur, int follower) {
    using screenSwitch::Transition;
    using screenSwitch::withPrevious;
    const Transition back = Transition::slideInLeft(kBackSlide);
    switch (tab) {
        case kTimeline:
            if (prev == ScreenId::TimeLine && cur == ScreenId::TimeLine) {
                return std::nullopt;
            }
            return withPrevious(
                ScreenId::TimeLine,
                prev == ScreenId::TimeLine && cur == ScreenId::Home ? back : Transition::none());
        case kTalk:
            if (prev == ScreenId::Reply) {
                if (cur == ScreenId::Talk) {
                    return std::nullopt;
                }
                // Back into the conversation left last; my page entered from it (the
                // player's own icon) holds no follower any more, so the list instead.
                if (cur != ScreenId::TimeLine && follower >= 1 && follower <= kFollowerCount) {
                    return withPrevious(ScreenId::Reply, back);
                }
                return withPrevious(ScreenId::Talk);
            }
            return withPrevious(ScreenId::Talk, prev == ScreenId::Talk && cur == ScreenId::Home
                                                    ? back
                                                    : Transition::none());
        case kNews:
            return withPrevious(ScreenId::News);
        case kMyPage:
            return withPrevious(ScreenId::MyPage);
        default:
            return std::nullopt;
    }
}

void pressTab(Common& layer, int tab) {
    engine::KeyValueStore& store = *layer.store;
    engine::ui::Button* button = layer.footerTabs[static_cast<std::size_t>(tab)];
    GameManager* gm = GameManager::getInstance();
    if (tab == kMail) {
        // Open even during the tutorial, if only to say there is no mail yet.
        if (!store.getBoolForKey(saveKey::followerRelease(kMailFollower), false)) {
            Sounds::playSE(kSeNoMail);
            layer.createNotMailDialog();
            return;
        }
        button->setEnabled(false);
        Sounds::playSE(kSeTab);
        screenSwitch::Switch change = screenSwitch::withPrevious(
            ScreenId::Mail, screenSwitch::Transition::slideInRight(kMailSlide));
        change.followerId = kMailFollower;
        change.recordHeaderBack = true;
        screenSwitch::switchTo(change);
        return;
    }
    if (!store.getBoolForKey(saveKey::kTutorialEnd, false)) {
        return;
    }
    // Disabled until the screen is rebuilt, so a second tap is ignored.
    button->setEnabled(false);
    Sounds::playSE(kSeTab);
    if (const auto change =
            tabSwitch(tab, gm->previousScreenId, gm->currentScreenId, gm->currentFollowerId)) {
        screenSwitch::switchTo(*change);
    }
}

// A badge disc on button at dx from its right edge, in place of whatever the button
// carried; nullptr when the footer has no such button.
engine::Node* putBadge(engine::ui::Button* button, float dx) {
    if (button == nullptr) {
        return nullptr;
    }
    button->removeAllChildren();
    auto badge = engine::Sprite::createWithSpriteFrameName("batch.png");
    const engine::Size size = button->getContentSize();
    badge->setPosition(size.width - dx, size.height - 7);
    return button->addChild(std::move(badge));
}

bool putMarkBadge(engine::ui::Button* button, float dx) {
    engine::Node* badge = putBadge(button, dx);
    if (badge == nullptr) {
        return false;
    }
    auto mark = engine::Sprite::createWithSpriteFrameName("batch_bikkurimark.png");
    const engine::Size size = badge->getContentSize();
    mark->setPosition(size.width * 0.5f, size.height * 0.5f);
    badge->addChild(std::move(mark));
    return true;
}

bool putCountBadge(engine::ui::Button* button, float dx, int count) {
    engine::Node* badge = putBadge(button, dx);
    if (badge == nullptr) {
        return false;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    auto label = Common::createWithFont(text, "res/font.fnt", 18);
    label->setColor(engine::Color3B::WHITE);
    label->setAnchorPoint({0.5f, 0.5f});
    const engine::Size size = badge->getContentSize();
    label->setPosition(size.width * 0.5f, size.height * 0.5f - 2);
    badge->addChild(std::move(label));
    return true;
}

}  // namespace

void Common::createFooter() {
    std::unique_ptr<engine::Node> root = engine::LayoutLoader::createNode(kFooterFile);
    if (!root) {
        return;  // the loader has said why
    }
    root->setAnchorPoint({0.5f, 0.0f});
    root->setPosition(engine::Director::getInstance()->getWinSize().width * 0.5f, 0);

    engine::Node* menu = root->getChildByName("spriteMenu");
    if (menu == nullptr) {
        engine::logError(kTag, "%s: no node \"spriteMenu\"; the footer has no tabs", kFooterFile);
    }
    const GameManager* gm = GameManager::getInstance();
    const int marked = markedTab(gm->currentScreenId, gm->previousScreenId);
    for (int tab = 0; tab < kTabCount; ++tab) {
        auto* button =
            menu != nullptr ? menu->getChildByName<engine::ui::Button>(kTabNames[tab]) : nullptr;
        footerTabs[static_cast<std::size_t>(tab)] = button;
        if (button == nullptr) {
            if (menu != nullptr) {
                engine::logError(kTag, "%s: no button \"spriteMenu/%s\"", kFooterFile,
                                 kTabNames[tab]);
            }
            continue;
        }
        button->addClickEventListener([this, tab](engine::ui::Widget*) { pressTab(*this, tab); });
        if (tab == marked) {
            button->setBright(false);
        }
    }
    footer = addChild(std::move(root), kZFooter, nodeTag::kFooter);
    updateFooterBadge(false);
}

void Common::updateFooterBadge(bool withSound) {
    if (getChildByTag(nodeTag::kFooter) == nullptr) {
        return;
    }
    const int screen = GameManager::getInstance()->currentScreenId;
    bool drawn = false;
    // A mark badge of a flag that the tab's own screen clears instead of showing.
    auto markFlag = [&](int tab, const char* key, int ownScreen, float dx) {
        if (!store->getBoolForKey(key, false)) {
            return;
        }
        if (screen == ownScreen) {
            store->setBoolForKey(key, false);
            store->flush();
            return;
        }
        drawn = putMarkBadge(footerTabs[static_cast<std::size_t>(tab)], dx) || drawn;
    };
    auto count = [&](int tab, int n, float dx) {
        if (n > 0) {
            drawn = putCountBadge(footerTabs[static_cast<std::size_t>(tab)], dx, n) || drawn;
        }
    };

    markFlag(kTimeline, saveKey::kTimelineBadge, ScreenId::TimeLine, 35);
    count(kTalk, getTalkMenuBadgeCount(), 40);
    count(kNews, getNewsMenuBadgeCount(), 32);
    markFlag(kMail, saveKey::kMailNoticeBadge, ScreenId::Mail, 30);

    if (withSound && drawn) {
        Sounds::playSE(kSeBadge);
    }
}

int Common::getTalkMenuBadgeCount() const {
    int n = 0;
    for (int id = 1; id <= kFollowerCount; ++id) {
        n += isMenuBadge(id) ? 1 : 0;
    }
    return n;
}

int Common::getNewsMenuBadgeCount() const {
    int n = 0;
    for (int id = 1; id <= kNewsFollowerCount; ++id) {
        n += store->getBoolForKey(saveKey::followerFire(id), false) &&
                     !store->getBoolForKey(saveKey::followerShowNews(id), false)
                 ? 1
                 : 0;
    }
    return n;
}
