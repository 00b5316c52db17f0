/*
 * Loads my page from a layout file, places the player's profile on it and connects its buttons by
 * their child paths. A layout that cannot be loaded leaves a working page with only header and
 * footer, and a missing button is logged and skipped while the others still work. The three
 * switches live in store as bools that count as on until saved otherwise; attachButtons draws
 * their first state, and each tap flips the stored value and redraws the pill.
 */
#include "screens/TmMyPageScene.h"

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Widget.h"
#include "game/SaveKeys.h"
#include "game/Sounds.h"
#include "platform/Host.h"
#include "platform/HostCalls.h"

namespace {

using engine::ui::TouchEventType;
using engine::ui::Widget;

constexpr const char* kTag = "mypage";
constexpr const char* kLayoutFile = "res/MyPageScene.csb";
constexpr const char* kFont = "res/font.fnt";
constexpr const char* kBoldFont = "res/font_bold.fnt";
constexpr const char* kShareImage = "shareimg.jpg";

constexpr int kSeTap = 20;
constexpr int kShareMicroblog = 0;
constexpr int kShareMessenger = 2;
constexpr int kNameSize = 33;
constexpr int kIdSize = 22;
constexpr engine::Color3B kIdColor{140, 140, 140};
constexpr float kMargin = 50;
constexpr float kIconTop = 220;  // the icon's centre, below the layout's top

// A switch tile's state in words: an "ON" or "OFF" pill in its top-right corner, the
// tile itself bright or greyed as before.
constexpr engine::Size kPillSize{50, 26};
constexpr engine::Color4F kPillOn{0.12f, 0.55f, 0.95f, 1};
constexpr engine::Color4F kPillOff{0.45f, 0.45f, 0.45f, 1};
constexpr const char* kPillName = "switchState";

// Replaces the pill rather than editing it: the old one is removed by name first, so repeated taps
// leave one pill on the tile. Its position keeps a 12 unit gap to the tile's right and top edges;
// on a tile 200 by 150 it sits at x = 200 - 50 - 12 = 138 and y = 150 - 26 - 12 = 112.
void showSwitchState(Widget* button, bool on) {
    button->setBright(on);
    button->removeChildByName(kPillName);
    const engine::Size tile = button->getContentSize();
    auto pill = Common::getDrawBox(kPillSize, kPillSize.height / 2, on ? kPillOn : kPillOff);
    pill->setPosition(tile.width - kPillSize.width - 12, tile.height - kPillSize.height - 12);
    auto label = Common::createWithFont(on ? "ON" : "OFF", kBoldFont, 15);
    label->setColor(engine::Color3B::WHITE);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(kPillSize.width / 2, kPillSize.height / 2);
    label->setName("labelState");
    pill->addChild(std::move(label));
    button->addChild(std::move(pill), 1, kPillName);
}

// The node at a path of child names separated by "/", or nullptr.
engine::Node* nodeAt(engine::Node* node, std::string_view path) {
    // Each pass looks up one name and drops it from the path. "layoutSounds/btnBgm" first finds
    // layoutSounds, then btnBgm; with no slash left, substr(0, npos) takes the whole rest and the
    // path becomes empty, which ends the loop. A missing child makes node null and ends it too,
    // and an empty path returns the starting node.
    while (node != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        node = node->getChildByName(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node;
}

}  // namespace

std::unique_ptr<engine::Scene> TmMyPageScene::createScene() {
    return createScreenScene<TmMyPageScene>();
}

bool TmMyPageScene::init() {
    if (!Common::init()) {
        return false;
    }
    createHeader();
    createFooter();
    std::unique_ptr<engine::Node> layout = engine::LayoutLoader::createNode(kLayoutFile);
    if (layout == nullptr) {
        engine::logError(kTag, "%s cannot be loaded: my page shows only its bars", kLayoutFile);
        // Still a success: returning false here would report the whole scene as failed, although
        // the header and footer are already in place.
        return true;
    }
    positionFillDefference(layout.get());
    addProfile(layout.get());
    attachButtons(layout.get());
    // The layout is filled before this move, because the local pointer is null afterwards;
    // screenRoot keeps the pointer that addChild returns.
    screenRoot = addChild(std::move(layout));
    return true;
}

void TmMyPageScene::addProfile(engine::Node* layout) {
    char frame[32];
    // Two digits with a leading zero: icon 3 gives "myicon_big_03.png".
    std::snprintf(frame, sizeof frame, "myicon_big_%02d.png", getUserIcon());
    engine::Sprite* icon =
        layout->addChild(engine::Sprite::createWithSpriteFrameName(frame), 0, "userIcon");
    icon->setAnchorPoint({0, 0.5f});
    icon->setPosition(kMargin, layout->getContentSize().height - kIconTop);

    auto name =
        createWithFont(store->getStringForKey(saveKey::kUserName, "zoz"), kBoldFont, kNameSize);
    name->setAnchorPoint({0, 0});
    // The name's bottom edge lies one margin below the icon. In a layout 1000 high the icon's
    // centre is at 780, so an icon 200 high puts the name at 780 - 100 - 50 = 630.
    name->setPosition(kMargin,
                      icon->getPositionY() - icon->getContentSize().height * 0.5f - kMargin);
    engine::Label* nameLabel = layout->addChild(std::move(name), 0, "userName");

    auto id =
        createWithFont("@" + store->getStringForKey(saveKey::kUserId, "homu_homu"), kFont, kIdSize);
    id->setColor(kIdColor);
    id->setAnchorPoint({0, 0});
    // The id follows the name, so it moves with the name's length: a content width of 150 gives x
    // = 50 + 99 + 10 = 159. The label must therefore be placed after the name has its text.
    id->setPosition(nameLabel->getPositionX() + nameLabel->getContentSize().width * 0.66f + 10,
                    nameLabel->getPositionY() + 7);
    layout->addChild(std::move(id), 0, "userId");
}

void TmMyPageScene::attachButtons(engine::Node* layout) {
    auto find = [layout](const char* path) -> Widget* {
        // dynamic_cast gives null both for a missing node and for a node that is not a Widget, so
        // either case is logged here and skipped by the callers.
        auto* widget = dynamic_cast<Widget*>(nodeAt(layout, path));
        if (widget == nullptr) {
            engine::logError(kTag, "%s has no button %s", kLayoutFile, path);
        }
        return widget;
    };
    // The first six buttons react when a touch on them ends, the others on a click; all
    // play the tap sound first.
    auto onTouchEnded = [&find](const char* path, std::function<void(Widget*)> action) {
        if (Widget* button = find(path)) {
            // The listener outlives this method, so it owns action by move. find is a local
            // captured by reference and is used only while the buttons are being connected, never
            // inside a listener.
            button->addTouchEventListener(
                [action = std::move(action)](Widget* sender, TouchEventType type) {
                    if (type == TouchEventType::Ended) {
                        Sounds::playSE(kSeTap);
                        action(sender);
                    }
                });
        }
    };
    auto onClick = [&find](const char* path, std::function<void()> action) {
        if (Widget* button = find(path)) {
            button->addClickEventListener([action = std::move(action)](Widget*) {
                Sounds::playSE(kSeTap);
                action();
            });
        }
    };

    onTouchEnded("btnHowTo", [this](Widget*) { createHelpDialog(); });
    onTouchEnded("btnProfile", [this](Widget*) { createProfilePage(true); });
    onTouchEnded("layoutSounds/btnBgm", [this](Widget* button) { toggleBgm(button); });
    onTouchEnded("layoutSounds/btnSe",
                 [this](Widget* button) { toggleSwitch(saveKey::kSeOn, button); });
    onTouchEnded("layoutSounds/btnNotice", [this](Widget* button) {
        // The flip comes first, so the read below sees the new state and permission is asked for
        // only when the switch has just been turned on. Without a host the setting is still saved.
        toggleSwitch(saveKey::kNoticeOn, button);
        platform::Host* host = platform::Host::get();
        if (host && store->getBoolForKey(saveKey::kNoticeOn, true))
            host->askNotificationPermission();
    });
    onTouchEnded("btnCredit", [this](Widget*) { createCreditDialog(); });
    onClick("btnTwitter", [this] { share(kShareMicroblog); });
    onClick("btnLine", [this] { share(kShareMessenger); });
    onClick("btnReview", [this] {
        const std::string url = getReviewPageUrl(*book);
        // An empty address means there is no review page to open; the tap then only plays its
        // sound.
        if (!url.empty()) {
            OpenUrl::show(url);
        }
    });
    onClick("btnInquiry", [this] { createUserReportDialog(); });

    const std::pair<const char*, const char*> switches[] = {
        {"layoutSounds/btnBgm", saveKey::kBgmOn},
        {"layoutSounds/btnSe", saveKey::kSeOn},
        {"layoutSounds/btnNotice", saveKey::kNoticeOn}};
    // Draws the state the page opens with. find has already logged any missing button, so this
    // lookup skips it quietly. The default of true must match the one in toggleBgm and
    // toggleSwitch, or an unsaved switch would show one state and flip from the other.
    for (const auto& [path, key] : switches) {
        if (auto* button = dynamic_cast<Widget*>(nodeAt(layout, path))) {
            showSwitchState(button, store->getBoolForKey(key, true));
        }
    }
}

// The music switch has its own method because the running music must follow the setting: turning
// it off stops the music at once, turning it on calls setBgm after the key is stored.
void TmMyPageScene::toggleBgm(Widget* button) {
    if (store->getBoolForKey(saveKey::kBgmOn, true)) {
        Sounds::stopBgm();
        store->setBoolForKey(saveKey::kBgmOn, false);
        showSwitchState(button, false);
    } else {
        store->setBoolForKey(saveKey::kBgmOn, true);
        showSwitchState(button, true);
        setBgm();
    }
    store->flush();
}

void TmMyPageScene::toggleSwitch(const char* key, Widget* button) {
    // A key that was never saved reads as on, so the first tap stores false and shows OFF.
    const bool on = !store->getBoolForKey(key, true);
    store->setBoolForKey(key, on);
    showSwitchState(button, on);
    store->flush();
}

void TmMyPageScene::share(int target) {
    // The share text is optional in the book, so it is checked before it is dereferenced.
    if (!book->shareBase) {
        engine::logError("book", "share.base is missing: the share button shares nothing");
        return;
    }
    ext::AppShare::showShareDialog(*book->shareBase, target, kShareImage);
}
