/*
 * Shows the home page of the current follower: a list above the footer, filled by reloadHomePage
 * and filled again when that follower posts, with a fixed back arrow over it. homeListScrolled
 * works from the list's offset: it keeps a first offset as its base, pins a cover at the top once
 * the list has moved far enough from it, and scales the profile icon. Taps on the ending and on
 * the arrow lead to other screens or open a dialog.
 */
#include "screens/TmHomeScene.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/GameManager.h"
#include "game/HomeRules.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"

namespace {

constexpr int kSeButton = 20;
constexpr int kTrueEndFollower = 7;
constexpr float kBackSlide = 0.3f;
constexpr float kIconRestore = 0.1f;
constexpr float kPinnedCoverShown = 74;  // points of the pinned cover left showing at the top
// The pinned cover lies over the list, and the arrow over both.
constexpr int kZList = 5;
constexpr int kZPinnedCover = 6;
constexpr int kZBackArrow = 10;

}  // namespace

std::unique_ptr<engine::Scene> TmHomeScene::createScene() {
    return createScreenScene<TmHomeScene>();
}

bool TmHomeScene::init() {
    if (!Common::init()) {
        return false;
    }
    createFooter();
    createBackArrow();

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    listViewHeight = window.height - screenBars::kFooterHeight;
    auto list = engine::ui::ListView::create();
    list->setDirection(engine::ui::ScrollDirection::Vertical);
    list->setScrollBarEnabled(false);
    list->setBounceEnabled(false);
    list->setContentSize({window.width, listViewHeight});
    list->setInnerContainerSize({window.width, listViewHeight});
    list->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    list->setBackGroundColor({166, 166, 166});
    list->setBackGroundColorOpacity(0);
    list->setAnchorPoint({0, 1});
    list->setPosition(0, window.height);
    list->setHeightFollow(engine::Node::HeightFollow::Stretch);
    listView = addChild(std::move(list), kZList, nodeTag::kListView);

    reloadHomePage();
    observePosts([this](const gameEvents::Post& post) {
        // The follower is looked up at each post, so the test uses the one current then, not the
        // one at init.
        if (post.byFollower && post.charaId == GameManager::getInstance()->currentFollowerId) {
            reloadHomePage();
        }
    });
    return true;
}

void TmHomeScene::createBackArrow() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    auto arrow = engine::Sprite::createWithSpriteFrameName("return_home.png");
    arrow->setColor(engine::Color3B::WHITE);
    arrow->setAnchorPoint({0, 1});
    arrow->setPosition(15, window.height - 15);
    arrow->setHeightFollow(engine::Node::HeightFollow::Top);
    const engine::Size size = arrow->getContentSize();

    // A one-point picture scaled over the arrow with a margin.
    auto button = engine::ui::Button::create("res/white.png");
    button->setOpacity(0);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(size.width * 0.5f, size.height * 0.5f);
    // The size serves as the scale because the picture measures one point: an arrow of 40 by 30
    // gets a touch area of 60 by 55, reaching 10 points past it left and right and 12.5 above and
    // below.
    button->setScale(size.width + 20, size.height + 25);
    button->addClickEventListener([](engine::ui::Widget*) {
        const int previous = GameManager::getInstance()->previousScreenId;
        switch (previous) {
            case ScreenId::TimeLine:
            case ScreenId::Reply:
            case ScreenId::Talk:
            case ScreenId::Mail:
            case ScreenId::Detail:
                screenSwitch::switchTo(screenSwitch::withPrevious(
                    previous, screenSwitch::Transition::slideInLeft(kBackSlide)));
                break;
            // Any other previous screen leaves the tap without effect.
            default:
                break;
        }
    });
    arrow->addChild(std::move(button), 0, "btnBack");
    addChild(std::move(arrow), kZBackArrow, "backArrow");
}

// Follower 7 has the cases turned round: flaming opens the dialog and not flaming leads to
// TrueEnding, while for the others flaming leads to FireEnding and not flaming opens the dialog.
void TmHomeScene::homeEndingTapped(bool flamingEnd) {
    Sounds::playSE(kSeButton);
    const int f = GameManager::getInstance()->currentFollowerId;
    if (f == kTrueEndFollower) {
        if (flamingEnd) {
            createNormalEndDialog(f, false);
        } else {
            screenSwitch::switchTo(screenSwitch::toEnding(ScreenId::TrueEnding));
        }
    } else if (flamingEnd) {
        screenSwitch::switchTo(screenSwitch::toEnding(ScreenId::FireEnding));
    } else {
        createNormalEndDialog(f, false);
    }
}

void TmHomeScene::homeListScrolled(HomeScroll event) {
    if (!homePageReady) {
        return;
    }
    const float y = listView->getInnerContainerPosition().y;
    // Zero stands for no base yet: the first offset other than 0 becomes the base, and the cover
    // is tested from the next event on.
    if (homeBaseOffset == 0) {
        homeBaseOffset = y;
    } else {
        // The tagged child is itself the record of the pinned state, so no second cover is added
        // while one is there.
        const bool pinned = getChildByTag(nodeTag::kHomeCover) != nullptr;
        if (!pinned && y - homeBaseOffset >= homeRules::kCoverPinDistance) {
            const engine::Size window = engine::Director::getInstance()->getWinSize();
            auto cover = engine::Sprite::createWithSpriteFrameName(engine::formatString(
                "cover_%02d.png", GameManager::getInstance()->currentFollowerId));
            cover->setAnchorPoint({0, 0});
            // The anchor is the bottom edge: in a window 1136 high it sits at 1062, so the lowest
            // 74 points show and the rest lies above the window.
            cover->setPosition(0, window.height - kPinnedCoverShown);
            cover->setHeightFollow(engine::Node::HeightFollow::Top);
            addChild(std::move(cover), kZPinnedCover, nodeTag::kHomeCover);
        } else if (pinned && y - homeBaseOffset <= homeRules::kCoverPinDistance) {
            removeChildByTag(nodeTag::kHomeCover);
        }
    }
    if (-0.0001f < y && y < 0.0001f) {
        return;
    }

    // The big icon of the profile, the page's second item.
    engine::Node* profile = listView->getItem(1);
    engine::Node* icon = profile != nullptr ? profile->getChildByName("icon") : nullptr;
    if (icon == nullptr) {
        return;
    }
    if (event == HomeScroll::ReachedTop) {
        icon->runAction(engine::ScaleTo::create(kIconRestore, 1.0f));
    } else if (event == HomeScroll::Moved) {
        icon->setScale(
            homeRules::iconScaleAfterMove(icon->getScale(), homeLastOffset, y, homeBaseOffset));
        // Updated on Moved events only, so the next one measures its step from the last move.
        homeLastOffset = y;
    }
}
