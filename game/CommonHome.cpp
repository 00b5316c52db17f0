// A follower's home page: the cover, the profile with its ending buttons, and the
// follower's posts newest first, or the block text or the no-posts row instead.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "game/BookText.h"
#include "game/CellRules.h"
#include "game/Common.h"
#include "game/GameManager.h"
#include "game/HomeRules.h"
#include "game/SaveKeys.h"
#include "game/TlLayout.h"

namespace {

using engine::Node;
using engine::ui::Button;

// Rebuilds the scrolling home page of the current follower as a stack of list rows: a cover, a
// profile panel, and then posts, a no-posts row or nothing. reloadHomePage() drives it: it empties
// the list, reads the follower's flags from the store and its texts from the scenario book, and
// leaves the post rows to sortHomeList(), which appends and so has to run after the cover and the
// profile are in. homePageReady is false for the whole rebuild. Taps on a reached ending and
// scroll events leave through homeEndingTapped() and homeListScrolled(), whose bodies here do
// nothing.
constexpr const char* kFont = "res/font.fnt";
constexpr const char* kBoldFont = "res/font_bold.fnt";
constexpr const char* kNoPosts = "まだ投稿はありません";
// Gets the no-posts row whatever its flaming flag says; only being blocked comes before that.
constexpr int kMailFollower = 6;
constexpr int kLockedFollower = 2;  // the follower whose name carries a lock once cleared
constexpr float kTextX = 20;
constexpr float kTextWidth = 620;  // on screen, whatever the label's scale
constexpr float kNoPostsHeight = 120;

// Fills the follower's name into the block text. Without that text in the book the gap is reported
// and the caller builds the profile around an empty label.
std::string blockText(const book::Book& book, const std::string& name) {
    if (!book.blockHome) {
        book::missing("other_text.block_home",
                      "the home page of a blocking follower shows no text");
        return "";
    }
    return bookText::fillFormat(*book.blockHome, name);
}

// The caller owns the panel until it moves it into the list.
std::unique_ptr<engine::ui::Layout> whitePanel(engine::Size size) {
    auto panel = engine::ui::Layout::create();
    panel->setContentSize(size);
    panel->setBackGroundColorType(engine::ui::BackGroundColorType::Solid);
    panel->setBackGroundColor(engine::Color3B::WHITE);
    return panel;
}

// An ending button: live once the ending has been reached, else disabled under its lock
// but drawn bright.
std::unique_ptr<Button> endingButton(Common& layer, const char* frame, const char* lockFrame,
                                     bool reached, bool flamingEnd) {
    auto button = Button::create(frame, "", "", engine::ui::TextureResType::Plist);
    if (reached) {
        // The listener holds the layer by reference, so the button must not outlive it.
        button->addClickEventListener(
            [&layer, flamingEnd](engine::ui::Widget*) { layer.homeEndingTapped(flamingEnd); });
    } else {
        button->setEnabled(false);
        // Comes after setEnabled(), so that the look is decided here and not by the disabled
        // state.
        button->setBright(true);
        auto lock = engine::Sprite::createWithSpriteFrameName(lockFrame);
        lock->setAnchorPoint({0, 0});
        button->addChild(std::move(lock), 0, "lock");
    }
    return button;
}

}  // namespace

// Gets true from the flaming ending's button and false from the normal one's. A locked button has
// no listener, so its taps do not arrive here.
void Common::homeEndingTapped(bool) {}

void Common::homeListScrolled(HomeScroll) {}

// Starts from an emptied list, so a second call replaces the page instead of adding to it. Rows
// are pushed from top to bottom, each one complete by then.
void Common::reloadHomePage() {
    if (listView == nullptr) {
        return;
    }
    homePageReady = false;
    // Detached before the rows go, so that neither the removal nor the refill reports scrolling.
    // Only the branch that lists posts attaches a listener again.
    listView->addEventListener(nullptr);
    listView->removeAllItems();
    const int f = GameManager::getInstance()->currentFollowerId;
    const float W = engine::Director::getInstance()->getWinSize().width;

    auto coverSprite =
        engine::Sprite::createWithSpriteFrameName(engine::formatString("cover_%02d.png", f));
    coverSprite->setAnchorPoint({0, 0});
    coverSprite->setPosition(0, 0);
    // The panel takes its size from the sprite, so this must come before the sprite is moved into
    // it.
    auto cover = whitePanel(coverSprite->getContentSize());
    cover->addChild(std::move(coverSprite), 0, "cover");
    listView->pushBackCustomItem(std::move(cover));

    // The profile, laid out for a height of 250 from its bottom.
    const float top = homeRules::kProfileHeight;
    // Positions count from the panel's bottom. At a height of 250 the icon stands at 160, the name
    // at 95, the top of the handle at 85 and the top of the text at 35, before any raise.
    auto profile = whitePanel({W, top});
    auto* icon = profile->addChild(
        engine::Sprite::createWithSpriteFrameName(engine::formatString("home_icon_%02d.png", f)), 0,
        "icon");
    icon->setAnchorPoint({0.5f, 0});
    icon->setPosition(15 + icon->getContentSize().width * 0.5f, top - 90);

    // The two buttons read followerClear and followerFire. The lock and the posts below read
    // followerClearNow and followerFireNow, which are separate keys, so the flaming button can be
    // live while posts are listed.
    Button* normalEnd = profile->addChild(
        endingButton(*this, "button_nomalend.png", "button_nomalend_lock.png",
                     store->getBoolForKey(saveKey::followerClear(f), false), false),
        0, "btnNormalEnd");
    normalEnd->setAnchorPoint({1, 1});
    // Anchored by its right edge at 435, with the flaming button anchored by its left edge at 445,
    // so the gap of 10 holds whatever the widths of the frames.
    normalEnd->setPosition(435, top - 15);
    Button* flamingEnd =
        profile->addChild(endingButton(*this, "button_enzyouend.png", "button_enzyouend_lock.png",
                                       store->getBoolForKey(saveKey::followerFire(f), false), true),
                          0, "btnFlamingEnd");
    flamingEnd->setAnchorPoint({0, 1});
    flamingEnd->setPosition(normalEnd->getPositionX() + 10, top - 15);

    const std::string nameText = bookText::followerText(*book, bookText::FollowerText::Name, f);
    auto* name = profile->addChild(createWithFont(nameText, kBoldFont, 30), 0, "name");
    name->setAlignment(engine::TextHAlign::Left, engine::TextVAlign::Bottom);
    name->setAnchorPoint({0, 0});
    name->setPosition(kTextX, icon->getPositionY() - 65);
    name->setLineHeight(static_cast<float>(getLineHeight(31)));

    // Stays nullptr unless the name carries a lock; the raise loop below checks for that.
    Node* lock = nullptr;
    if (f == kLockedFollower && store->getBoolForKey(saveKey::followerClearNow(f), false)) {
        auto sprite = engine::Sprite::createWithSpriteFrameName("lock_home.png");
        sprite->setAnchorPoint({0, 0});
        // Measured from the end of the name, so the label has to exist first: a content width of
        // 200 puts the lock at 20 + 120 + 10 = 150.
        sprite->setPosition(kTextX + name->getContentSize().width * 0.6f + 10,
                            name->getPositionY() + 2);
        lock = profile->addChild(std::move(sprite), 0, "lock");
    }

    auto* account = profile->addChild(
        createWithFont(bookText::followerText(*book, bookText::FollowerText::Handle, f), kFont, 22),
        0, "id");
    account->setAnchorPoint({0, 1});
    account->setPosition(kTextX, name->getPositionY() - 10);
    account->setLineHeight(static_cast<float>(getLineHeight(23)));
    account->setColor(cellRules::kGrey);

    // The profile text, or the block text in its place; a longer text raises the parts
    // above it.
    const bool blocked = store->getBoolForKey(saveKey::followerBlock(f), false);
    // Being blocked leaves no row at all below the profile; the flaming flag or the mail
    // follower's id leads to the no-posts row instead.
    const bool listsPosts =
        !blocked && !store->getBoolForKey(saveKey::followerFireNow(f), false) && f != kMailFollower;
    auto text = createWithFont(
        blocked ? blockText(*book, nameText)
                : bookText::followerText(*book, bookText::FollowerText::HomeProfile, f),
        kFont, 24);
    // The limit is in the label's own units, before scaling: at a scale of 0.5 it is 1240, which
    // shows as 620.
    text->setMaxLineWidth(kTextWidth / text->getScale());
    text->setAnchorPoint({0, 1});
    // The same line height with posts or without, so that the text always ends above
    // the separator.
    text->setLineHeight(static_cast<float>(getLineHeight(25)));
    if (blocked) {
        text->setColor(cellRules::kGrey);
    }
    // Counted only now, because the wrap width decides the number of lines. lineStep is the height
    // of a line on screen: 50 at a scale of 0.5 gives 25.
    const int lines = text->getStringNumLines();
    const float lineStep = text->getLineHeight() * text->getScale();
    profile->setContentSize({W, homeRules::profileHeight(lines, lineStep)});
    // The panel's height has changed but its children still count from the bottom, so each placed
    // part is lifted by hand. The text is left out of the loop: it is placed afterwards, from the
    // raised handle.
    const float raise = homeRules::profileRaise(lines, lineStep);
    for (Node* part :
         std::initializer_list<Node*>{icon, normalEnd, flamingEnd, name, lock, account}) {
        if (part != nullptr) {
            part->setPositionY(part->getPositionY() + raise);
        }
    }
    text->setPosition(kTextX, account->getPositionY() - 50);
    profile->addChild(std::move(text), 0, "profileText");

    if (!blocked) {
        // A blocked page ends with the profile, so there is nothing below to separate.
        auto separator = engine::Sprite::createWithSpriteFrameName("line.jpg");
        separator->setAnchorPoint({0.5f, 0});
        separator->setPosition(W * 0.5f, 0);
        profile->addChild(std::move(separator), 0, "separator");
    }
    listView->pushBackCustomItem(std::move(profile));

    if (listsPosts) {
        // The posts go in before the listener is attached, so that filling the list is not
        // reported as scrolling.
        sortHomeList();
        listView->addEventListener(
            [this](engine::ui::ScrollView*, engine::ui::ScrollEventType type) {
                homeListScrolled(
                    type == engine::ui::ScrollEventType::ScrollToTop      ? HomeScroll::ReachedTop
                    : type == engine::ui::ScrollEventType::ContainerMoved ? HomeScroll::Moved
                                                                          : HomeScroll::Other);
            });
    } else if (!blocked) {
        auto noPosts = whitePanel({W, kNoPostsHeight});
        auto label = createWithFont(kNoPosts, kFont, 40);
        label->setHorizontalAlignment(engine::TextHAlign::Center);
        label->setColor(cellRules::kGrey);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(W * 0.5f, kNoPostsHeight * 0.5f);
        noPosts->addChild(std::move(label), 0, "text");
        listView->pushBackCustomItem(std::move(noPosts));
    }
    homePageReady = true;
}

// Builds all cells before listing any, since the sort key, postSeconds, is a field of the finished
// cell. It removes nothing: run on a page that already lists posts, it would add them a second
// time.
void Common::sortHomeList() {
    if (listView == nullptr) {
        return;
    }
    const int f = GameManager::getInstance()->currentFollowerId;
    std::vector<std::unique_ptr<TlLayout>> cells;
    for (std::string& entry : homeRules::homeEntries(*store, *book, f)) {
        // An entry that yields no cell is skipped, and the others are still listed.
        if (std::unique_ptr<TlLayout> cell = getTimeLineCell(std::move(entry))) {
            cells.push_back(std::move(cell));
        }
    }
    homeRules::sortNewestFirst(
        cells, [](const std::unique_ptr<TlLayout>& cell) { return cell->postSeconds; });
    for (std::unique_ptr<TlLayout>& cell : cells) {
        listView->pushBackCustomItem(std::move(cell));
    }
}
