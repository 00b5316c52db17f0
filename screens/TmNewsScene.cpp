/*
 * Shows a list with an optional hint row followed by an article row for each follower from 1 to 6
 * that has flamed. init reads the saved flags once and getNewsCell builds each row from the book's
 * texts and the saved player icon. Row 0 is the hint and has no tap area; the other rows carry
 * their news id into the article screen through the switch's followerId. A text missing from the
 * book is logged and leaves its row without words.
 */
#include "screens/TmNewsScene.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "game/BookRules.h"
#include "game/GameManager.h"
#include "game/GameRandom.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"

namespace {

using engine::ui::TouchEventType;
using engine::ui::Widget;

constexpr const char* kBoldFont = "res/font_bold.fnt";
constexpr const char* kWhite = "res/white.png";

constexpr int kHintRow = 0;
constexpr int kLastNews = 6;
constexpr int kPlayerNews = 6;  // the article about the player: the row shows the player's icon
constexpr int kAllFlamedHint = 3;
constexpr int kLastRandomHint = 2;

constexpr float kRowHeight = 130;
constexpr float kTextMargin = 125;  // the text box is this much narrower than the window
// Icon, text and divider are drawn above the tap area, so its black press shade darkens the row's
// background and does not cover them.
constexpr int kZContent = 5;
constexpr int kZTapArea = 1;
constexpr std::uint8_t kPressedOpacity = 30;
constexpr float kSwitchSeconds = 0.3f;

// The row's icon: the hint mark, the player's own icon on the article about the player,
// else the follower's.
std::string iconFrame(int newsId, int userIcon) {
    // News 3 gives "divizov_icon_03.png", while news 6 with player icon 2 gives
    // "divizov_icon_my_02.png".
    if (newsId == kHintRow) {
        return "hints_icon.png";
    }
    char name[48];
    if (newsId == kPlayerNews) {
        std::snprintf(name, sizeof name, "divizov_icon_my_%02d.png", userIcon);
    } else {
        std::snprintf(name, sizeof name, "divizov_icon_%02d.png", newsId);
    }
    return name;
}

// The book's text list[index]; "" after an error naming the entry.
std::string bookEntry(const std::vector<std::string>& texts, const char* list, int index) {
    const std::string* text = book::item(texts, index);
    if (text == nullptr) {
        engine::logError("book", "settings.plist has no text %s[%d]: the news row shows none", list,
                         index);
        return "";
    }
    return *text;
}

}  // namespace

std::unique_ptr<engine::Scene> TmNewsScene::createScene() {
    return createScreenScene<TmNewsScene>();
}

bool TmNewsScene::init() {
    if (!Common::init()) {
        return false;
    }
    createHeader();
    createFooter();
    createScreenListView(0);
    // The hint row stays until the mail follower's normal end has been seen; follower 7
    // has no article.
    if (!store->getBoolForKey(saveKey::showNormalEndDialog(bookRules::kMailFollower), false)) {
        listView->pushBackCustomItem(getNewsCell(kHintRow));
    }
    // Rows follow the ids, not the order in which the followers flamed.
    for (int id = 1; id <= kLastNews; ++id) {
        if (store->getBoolForKey(saveKey::followerFire(id), false)) {
            listView->pushBackCustomItem(getNewsCell(id));
        }
    }
    return true;
}

std::unique_ptr<engine::ui::Layout> TmNewsScene::getNewsCell(int newsId) {
    const float W = engine::Director::getInstance()->getWinSize().width;
    auto row = engine::ui::Layout::create();
    row->setContentSize({W, kRowHeight});
    row->setAnchorPoint({0.5f, 1});

    engine::Sprite* iconSprite =
        row->addChild(engine::Sprite::createWithSpriteFrameName(
                          iconFrame(newsId, store->getIntegerForKey(saveKey::kUserIcon, 1))),
                      kZContent, "icon");
    iconSprite->setAnchorPoint({1, 0.5f});
    // Half of kRowHeight, so the icon is centred vertically; its right edge stays 10 from the
    // window's right side.
    iconSprite->setPosition(W - 10, 65);

    std::string text;
    if (newsId == kHintRow) {
        // A random one of the first hints until followers 1 to 5 have all flamed.
        bool allFlamed = true;
        // Follower 6 is left out of this test, so the last hint can appear while that follower has
        // not flamed yet.
        for (int f = 1; f <= 5; ++f) {
            allFlamed = allFlamed && store->getBoolForKey(saveKey::followerFire(f), false);
        }
        text = bookEntry(book->hints, "hints",
                         allFlamed ? kAllFlamedHint : gameRandom::uniform(0, kLastRandomHint));
    } else {
        // News ids start at 1 and the book's list at 0: article 1 reads news[0] and article 6
        // reads news[5].
        text = bookEntry(book->news, "news", newsId - 1);
    }
    auto label = createWithFont(text, kBoldFont, 22);
    // The wrap width is set in the label's unscaled units, so it is divided by the scale. In a
    // window 640 wide the text may take 515 on screen; at a scale of 0.5 the limit must be 1030.
    label->setMaxLineWidth((W - kTextMargin) / label->getScale());
    label->setAnchorPoint({0, 1});
    label->setPosition(10, 115);
    row->addChild(std::move(label), kZContent, "text");

    if (newsId != kHintRow) {
        auto button = engine::ui::Button::create(kWhite, kWhite, kWhite);
        // The row's width and height are used as scale factors, so the image has to measure one by
        // one for the tap area to match the row.
        button->setScale(W, kRowHeight);
        button->setAnchorPoint({0.5f, 0});
        button->setPosition(W * 0.5f, 0);
        button->setColor(engine::Color3B::BLACK);
        // Fully transparent at rest; the listener raises the opacity only while a finger presses
        // the row.
        button->setOpacity(0);
        // newsId is captured by value, because the listener runs long after getNewsCell has
        // returned.
        button->addTouchEventListener([newsId](Widget* sender, TouchEventType type) {
            switch (type) {
                case TouchEventType::Began:
                    sender->setOpacity(kPressedOpacity);
                    return;
                case TouchEventType::Canceled:
                    sender->setOpacity(0);
                    return;
                case TouchEventType::Ended:
                    // Only a completed tap leaves the switch and opens the article. A cancelled
                    // touch just removes the shade, and other events such as a move change
                    // nothing.
                    break;
                default:
                    return;
            }
            sender->setOpacity(0);
            screenSwitch::Switch change = screenSwitch::withPrevious(
                ScreenId::NewsDetail, screenSwitch::Transition::moveInRight(kSwitchSeconds));
            // The article screen receives its news id in the follower field; without this line it
            // would not know which row was tapped.
            change.followerId = newsId;
            screenSwitch::switchTo(change);
        });
        row->addChild(std::move(button), kZTapArea, "tapArea");
    }

    engine::Sprite* line =
        row->addChild(engine::Sprite::createWithSpriteFrameName("line.jpg"), kZContent, "line");
    line->setAnchorPoint({0.5f, 0});
    line->setPosition(W * 0.5f, 0);
    return row;
}
