// The mail bubble: one reply line of the mail conversation as a chat row, the
// follower's mails on the left under its icon, the player's on the right in blue, and
// the row that closes a cleared conversation.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/BookRules.h"
#include "game/CellRules.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/TlLayout.h"

namespace {

using engine::Color4F;
using engine::Size;
using engine::ui::TouchEventType;
using engine::ui::Widget;

// Turns a packed reply entry into a chat row and keeps the list's scrollable height in step with
// it. getMailCell() decodes the entry, decides who speaks, fetches the text from the book and
// stacks the row from the bottom: the caption first, the icon and bubble above it. It returns the
// row without listing it, so the caller has to add each row before asking for the next, or the
// total misses one. appendMailClosingRow() lists its own row and continues from the
// listContentHeight left by the rows before it.
constexpr const char* kFont = "res/font.fnt";
constexpr const char* kWhite = "res/white.png";
constexpr const char* kNotSent = "送信されませんでした";
constexpr const char* kNoMoreMail = "今後、この方にメールを送ることはできません。";
constexpr float kClosingRowHeight = 70;
constexpr int kMailFollower = bookRules::kMailFollower;
constexpr float kBodyWidth = 350;  // on screen, whatever the label's scale
constexpr float kBubbleRadius = 15;
constexpr float kHomeMoveIn = 0.3f;
// Color4F channels run from 0 to 1, hence the divisions.
constexpr Color4F kFollowerBubble{229 / 255.0f, 229 / 255.0f, 229 / 255.0f, 1};
constexpr Color4F kPlayerBubble{61 / 255.0f, 148 / 255.0f, 241 / 255.0f, 1};

// The text of the line's book record; "" (logged with the book path) when the record
// or its text is missing or the class is not one of the mail conversation.
std::string recordText(const book::Book& book, int classId, int chara, int branch, int index) {
    // Neither failure stops the row: getMailCell() goes on and builds it around the empty text.
    if (classId != record::kClassBranchTmeet && classId != record::kClassPlayerReply) {
        engine::logError("mail", "a reply line of class %d has no mail text; its bubble is empty",
                         classId);
        return "";
    }
    const book::RecordRef found = book.record(classId, chara, branch, index);
    if (found.tmeet == nullptr) {
        book::missing(found.path, "the mail bubble is empty");
        return "";
    }
    return found.tmeet->text;
}

}  // namespace

// The row belongs to the caller. The result is nullptr when no TlLayout can be created, and the
// list's height is then left as it was.
std::unique_ptr<TlLayout> Common::getMailCell(std::string entry) {
    const int chara = record::getCharaId(entry);
    const int classId = record::getClassId(entry);
    const int branch = record::getBranchId(entry);
    const int index = record::getTmeetIndex(entry);
    const int screen = GameManager::getInstance()->currentScreenId;
    const float W = engine::Director::getInstance()->getWinSize().width;

    // 0 stands for the player. On the Talk screen a player's reply keeps the entry's follower as
    // speaker, so a reply to the mail follower is drawn there on the left in grey; on other
    // screens it goes to the right in blue.
    int speaker = chara;
    bool notSent = false;
    if (classId == record::kClassPlayerReply) {
        if (screen == ScreenId::Mail) {
            speaker = 0;
            // Judged by the bar as drawn at this moment, which may still be moving towards the
            // stored value. Without a bar no reply counts as unsent.
            notSent = branch == bookRules::kMailDraftSet && fireGaugeBar != nullptr &&
                      fireGaugeBar->getPercentage() < bookRules::kOutcomeThreshold;
        } else if (screen != ScreenId::Talk) {
            speaker = 0;
        }
    }
    std::string text = recordText(*book, classId, chara, branch, index);
    // homu_homu and zoz are used while the store holds no id or name.
    text = strReplace(text, "[ID]", store->getStringForKey(saveKey::kUserId, "homu_homu"));
    text = strReplace(text, "[NAME]", store->getStringForKey(saveKey::kUserName, "zoz"));

    // The rows already listed.
    float listed = 0;
    // Summed afresh on each call. TlLayout rows count with their cellHeight, other items with
    // their content height.
    if (listView != nullptr) {
        for (engine::Node* item : listView->getItems()) {
            auto* row = dynamic_cast<TlLayout*>(item);
            listed += row != nullptr ? row->cellHeight : item->getContentSize().height;
        }
    }

    std::unique_ptr<TlLayout> row = TlLayout::create();
    if (!row) {
        return nullptr;
    }
    // The height depends on the wrapped text, so it starts at 0 and is set once the bubble has
    // been measured.
    row->setContentSize({W, 0});
    row->setAnchorPoint({0.5f, 1});

    auto captionLabel = createWithFont(notSent ? kNotSent : record::getTlDate(entry), kFont, 20);
    captionLabel->setAlignment(engine::TextHAlign::Left);
    captionLabel->setAnchorPoint({0, 0});
    captionLabel->setColor(cellRules::kGrey);
    setLabelHeight(captionLabel.get(), 20);
    engine::Label* caption = row->addChild(std::move(captionLabel), 0, "caption");
    // Read after setLabelHeight(), because the icon, the bubble and the badge are all placed
    // upwards from this value.
    const float captionHeight = caption->getContentSize().height;

    engine::Sprite* badge = nullptr;
    if (notSent) {
        auto sprite = engine::Sprite::createWithSpriteFrameName("batch.png");
        sprite->setAnchorPoint({1, 0});
        auto mark = engine::Sprite::createWithSpriteFrameName("batch_bikkurimark.png");
        const Size size = sprite->getContentSize();
        mark->setPosition(size.width * 0.5f, size.height * 0.5f);
        sprite->addChild(std::move(mark), 0, "mark");
        badge = row->addChild(std::move(sprite), 0, "notSent");
    }

    // Whoever is not the mail follower takes the player's side, a different follower's id
    // included.
    const bool follower = speaker == kMailFollower;
    Size iconSize{0, 0};
    if (follower) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "divizov_icon_%02d.png", kMailFollower);
        auto icon = engine::Sprite::createWithSpriteFrameName(frame);
        icon->setAnchorPoint({0, 0});
        icon->setPosition(15, captionHeight);
        // Noted before the icon is moved into the row; the bubble's position and the row's height
        // need it later. For the player it stays 0 by 0.
        iconSize = icon->getContentSize();
        auto button = engine::ui::Button::create(kWhite, kWhite, kWhite);
        // Fully transparent: the button only takes touches, and the icon beneath is what the
        // player sees.
        button->setOpacity(0);
        button->setColor(engine::Color3B::BLACK);
        button->setAnchorPoint({0.5f, 0.5f});
        button->setPosition(iconSize.width * 0.5f, iconSize.height * 0.5f);
        // The icon's width and height serve as scale factors, so the touch area matches the icon
        // only with a white image of one pixel by one.
        button->setScale(iconSize.width, iconSize.height);
        button->addTouchEventListener([](Widget*, TouchEventType type) {
            if (type != TouchEventType::Ended) {
                return;
            }
            screenSwitch::Switch change = screenSwitch::withPrevious(
                ScreenId::Home, screenSwitch::Transition::moveInRight(kHomeMoveIn));
            change.followerId = kMailFollower;
            screenSwitch::switchTo(change);
        });
        icon->addChild(std::move(button), 0, "iconButton");
        row->addChild(std::move(icon), 0, "icon");
    }

    auto body = createWithFont(text, kFont, 22);
    // The limit is in the label's own units: at a scale of 0.5 it is 700, which shows as 350.
    body->setMaxLineWidth(kBodyWidth / body->getScale());
    body->setAlignment(engine::TextHAlign::Left);
    body->setAnchorPoint({0, 0});
    body->setPosition(10, 10);
    body->setLineHeight(static_cast<float>(getLineHeight(23)));
    setLabelHeight(body.get(), 22);
    if (!follower) {
        body->setColor(engine::Color3B::WHITE);
    }
    const Size bodySize = body->getContentSize();
    // The body sits at 10, 10, so 20 leaves the same margin on both sides. A content width of 500
    // gives 20 + 220 = 240.
    const float w = 20 + bodySize.width * 0.44f;
    const float h = bodySize.height + 20;

    std::unique_ptr<engine::DrawNode> bubble =
        getDrawBox({w, h}, kBubbleRadius, follower ? kFollowerBubble : kPlayerBubble);
    bubble->setAnchorPoint({0, 0});
    auto tail = engine::Sprite::createWithSpriteFrameName(follower ? "mail_hukidasi2.png"
                                                                   : "mail_hukidasi.png");
    float bubbleX = 0;
    if (follower) {
        // The tail's right edge meets the bubble's left edge; on the player's side it is the other
        // way round, at x = w.
        tail->setAnchorPoint({1, 0});
        tail->setPosition(0, 10);
        // The icon starts at 15, so the bubble keeps 20 clear of it, room for the tail: an icon 80
        // wide ends at 95 and the bubble starts at 115.
        bubbleX = iconSize.width + 30 + 5;
        caption->setAnchorPoint({0, 0});
        caption->setPosition(bubbleX, 0);
    } else {
        tail->setAnchorPoint({0, 0});
        tail->setPosition(w, 10);
        // An unsent reply moves further left to make room for the badge. With W at 640 and w at
        // 240 the bubble starts at 370, or at 340 when unsent; the badge's right edge is then at
        // 631.
        bubbleX = W - (w + (notSent ? 60 : 30));
        caption->setAnchorPoint({1, 0});
        caption->setPosition(w + bubbleX - 5, 0);
    }
    if (badge != nullptr) {
        badge->setPosition(W - 9, captionHeight + 8);
    }
    bubble->setPosition(bubbleX, captionHeight + 5);
    bubble->addChild(std::move(tail), 0, "tail");
    bubble->addChild(std::move(body), 0, "body");
    row->addChild(std::move(bubble), 0, "bubble");

    // A short mail must not make the row lower than the icon. With a caption of 20, a bubble of 44
    // and an icon of 80, the follower's row is 80 + 20 + 25 = 125 high and the player's 44 + 20 +
    // 25 = 89.
    const float H = follower ? std::max(h, iconSize.height) : h;
    const float height = H + captionHeight + 25;
    row->setContentSize({W, height});
    // Already counts the new row, although the caller has yet to add it.
    if (listView != nullptr) {
        listView->setInnerContainerSize({listView->getInnerContainerSize().width, listed + height});
    }
    listContentHeight = listed + height;

    row->entry = entry;
    // The id from the entry, not the speaker: a player's reply still carries its follower here.
    row->charaId = chara;
    row->classId = classId;
    row->branchId = branch;
    row->tmeetIndex = index;
    row->postSeconds = record::getTmeetPostSec(entry);
    // The next call adds up this field, so it has to equal the content height set above.
    row->cellHeight = height;
    return row;
}

// Does not check for an earlier closing row, so each call adds one more.
void Common::appendMailClosingRow() {
    if (listView == nullptr) {
        return;
    }
    std::unique_ptr<TlLayout> row = TlLayout::create();
    if (!row) {
        return;
    }
    const float W = engine::Director::getInstance()->getWinSize().width;
    row->setContentSize({W, kClosingRowHeight});
    row->setAnchorPoint({0.5f, 1});
    // Lets a later getMailCell() count this row at its full 70.
    row->cellHeight = kClosingRowHeight;
    auto label = createWithFont(kNoMoreMail, kFont, 22);
    label->setAlignment(engine::TextHAlign::Left);
    label->setAnchorPoint({0, 0});
    label->setPosition(10, 5);
    label->setColor(cellRules::kGrey);
    setLabelHeight(label.get(), 22);
    row->addChild(std::move(label), 0, "closing");
    listView->pushBackCustomItem(std::move(row));
    // Adds to the running total instead of recounting, so the total must already match the listed
    // rows: 500 becomes 570.
    listContentHeight += kClosingRowHeight;
    listView->setInnerContainerSize({listView->getInnerContainerSize().width, listContentHeight});
}
