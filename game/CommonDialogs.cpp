/*
 * Builds the game's pop-up dialogs from layout files and wires their buttons. Each dialog takes
 * the same path: loadDialog gives a DialogParts holding the node tree, its timeline and the panel,
 * the create method adds content and button handlers, and showDialog then moves the tree into this
 * layer. Handlers must be attached before that last step, because parts gives up its root there. A
 * layout that fails to load ends the create method early with nothing shown, while a missing
 * button is only logged. Between dialogs, state is carried by the key-value store, the current
 * screen id and helpPage.
 */
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/WebView.h"
#include "engine/ui/Widget.h"
#include "game/Common.h"
#include "game/DataFault.h"
#include "game/DataFiles.h"
#include "game/GameManager.h"
#include "game/SaveKeys.h"
#include "game/ScreenSwitch.h"
#include "game/Sounds.h"
#include "platform/Config.h"
#include "platform/HostCalls.h"
#include "platform/Pravon.h"

namespace {

constexpr const char* kTag = "dialog";
constexpr const char* kFont = "res/font.fnt";
constexpr const char* kArrowHelpFile = "res/ArrowHelp.csb";
constexpr const char* kPrivacyPage = dataFiles::kPrivacyPage;

constexpr int kSeTap = 20;
constexpr int kSeClose = 22;
constexpr int kSeProfile = 24;

// Pages are numbered 0 to 5, so the help dialog has six.
constexpr int kLastHelpPage = 5;

// The child name of parent, or nullptr after an error naming file and the node.
engine::Node* childNamed(const std::string& file, engine::Node* parent, const std::string& name) {
    engine::Node* child = parent != nullptr ? parent->getChildByName(name) : nullptr;
    if (child == nullptr) {
        engine::logError(kTag, "%s: no node \"%s\"", file.c_str(), name.c_str());
    }
    return child;
}

// Accepts null so that a lookup through childNamed can be passed straight in: the error is already
// logged there, and the rest of the page turn still goes on.
void setShown(engine::Node* node, bool shown) {
    if (node != nullptr) {
        node->setVisible(shown);
    }
}

// Zero-pads the number to two digits, so page 3 gives "spriteHelp03".
std::string helpPageName(int page) {
    char name[32];
    std::snprintf(name, sizeof name, "spriteHelp%02d", page);
    return name;
}

// One arrow press of the help dialog: hides the page shown, moves page one step (the
// arrow at either end is hidden, the one leaving an end shown again) and shows the
// new page.
void turnHelpPage(int& page, engine::Node* panel, engine::Node* left, engine::Node* right,
                  bool forward, const std::string& file) {
    // The old page is hidden before page changes, since its node name is derived from the number.
    setShown(childNamed(file, panel, helpPageName(page)), false);
    if (forward) {
        // Going forward from page 4 lands on 5 and hides the right arrow; from page 0 it lands on
        // 1 and shows the left one. A press on page 5 stays on 5, so the page is hidden and shown
        // again and the number never leaves the range.
        if (page >= kLastHelpPage - 1) {
            page = kLastHelpPage;
            setShown(right, false);
        } else {
            ++page;
            setShown(left, true);
        }
    } else {
        // The mirror case: back from page 1 lands on 0 and hides the left arrow, back from page 5
        // lands on 4 and shows the right one again.
        if (page <= 1) {
            page = 0;
            setShown(left, false);
        } else {
            --page;
            setShown(right, true);
        }
    }
    setShown(childNamed(file, panel, helpPageName(page)), true);
}

// The user-report web view shows the privacy page only: a link inside it (or any other
// navigation) is refused.
bool isPrivacyPage(const std::string& url) {
    return url.find(kPrivacyPage) != std::string::npos;
}

}  // namespace

// DialogParts is handed on by move, so the node tree and the timeline have one owner at a time.
Common::DialogParts::DialogParts() = default;
Common::DialogParts::DialogParts(DialogParts&&) noexcept = default;
Common::DialogParts& Common::DialogParts::operator=(DialogParts&&) noexcept = default;
Common::DialogParts::~DialogParts() = default;

// Gives parts without a root on failure, which callers test with !parts before touching panel. On
// success panel is a plain pointer into the tree that root owns, so it is usable only as long as
// that tree lives.
Common::DialogParts Common::loadDialog(const std::string& layoutFile) {
    DialogParts parts;
    parts.file = layoutFile;
    std::unique_ptr<engine::Node> root = engine::LayoutLoader::createNode(layoutFile);
    if (!root) {
        return parts;  // the loader has said why
    }
    positionFillDefference(root.get());
    parts.timeline = engine::LayoutLoader::createTimeline(layoutFile);
    engine::Node* bg = childNamed(layoutFile, root.get(), "bg");
    // When bg is missing childNamed has already logged it, so the second lookup is skipped and
    // only one node is named as missing.
    parts.panel = bg != nullptr ? childNamed(layoutFile, bg, "spriteDialog") : nullptr;
    if (parts.panel == nullptr) {
        engine::logError(kTag, "%s: the dialog is not shown", layoutFile.c_str());
        dataFault::report(layoutFile, layoutFile + ": the dialog has no panel bg/spriteDialog");
        // Returns fresh empty parts instead of the half-filled ones; the loaded tree is still held
        // by the local root and is destroyed here.
        return DialogParts();
    }
    parts.root = std::move(root);
    return parts;
}

// Takes over the parts and returns the node now owned by this layer, or null for empty parts.
// Moving the unique_ptr does not move the node itself, so root and panel pointers captured earlier
// by handlers still point at the same nodes.
engine::Node* Common::showDialog(DialogParts parts) {
    if (!parts) {
        return nullptr;
    }
    engine::Node* root = parts.root.get();
    if (parts.timeline) {
        // The raw pointer is taken first because parts.timeline is null once it has been moved
        // into runAction.
        engine::LayoutTimeline* show = parts.timeline.get();
        root->runAction(std::move(parts.timeline));
        show->play("show", false);
    }
    return addChild(std::move(parts.root), nodeZ::kDialog, nodeTag::kDialog);
}

void Common::onButton(const std::string& file, engine::Node* node, const std::string& name,
                      std::function<void()> handler) {
    // A missing node and a node that is not a widget both end as null here, so they share one
    // error message. The dialog is still shown, with that button doing nothing.
    auto* button = dynamic_cast<engine::ui::Widget*>(
        node != nullptr ? node->findDescendantByName(name) : nullptr);
    if (button == nullptr) {
        engine::logError(kTag, "%s: no button \"%s\"", file.c_str(), name.c_str());
        return;
    }
    button->addClickEventListener(
        [handler = std::move(handler)](engine::ui::Widget*) { handler(); });
}

void Common::onCloseButton(const DialogParts& parts) {
    // The handler captures the root node, not parts, which is gone by the time the button is
    // tapped.
    engine::Node* root = parts.root.get();
    onButton(parts.file, parts.panel, "btnClose", [this, root] {
        Sounds::playSE(kSeClose);
        hideDialog(root);
    });
}

// Shows text centred across the panel, 43 above its middle: on a panel 400 high the label's centre
// is at 243.
void Common::createNormalDialog(const std::string& text, int size) {
    DialogParts parts = loadDialog("res/DialogNormal.csb");
    if (!parts) {
        return;
    }
    const engine::Size panel = parts.panel->getContentSize();
    auto label = createWithFont(text, kFont, size);
    label->setHorizontalAlignment(engine::TextHAlign::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(panel.width * 0.5f, panel.height * 0.5f + 43);
    label->setLineHeight(static_cast<float>(getLineHeight(25)));
    parts.panel->addChild(std::move(label));

    engine::Node* root = parts.root.get();
    // The screen is checked when the button is tapped, not when the dialog opens. On the credits
    // roll hideDialog is not called, so the message is left to the screen change.
    onButton(parts.file, parts.panel, "btnClose", [this, root] {
        Sounds::playSE(kSeClose);
        // On the credits roll the message is the last word: it leads to the timeline.
        if (GameManager::getInstance()->currentScreenId == ScreenId::EndRoll) {
            screenSwitch::switchTo(
                screenSwitch::to(ScreenId::TimeLine, screenSwitch::Transition::fade(0.5f)));
        } else {
            hideDialog(root);
        }
    });
    showDialog(std::move(parts));
}

void Common::createHelpDialog() {
    DialogParts parts = loadDialog("res/DialogHelp.csb");
    if (!parts) {
        return;
    }
    // Nothing here sets which page is visible before the first arrow press, so this start value
    // relies on the layout opening with page 0 shown and the others hidden.
    helpPage = 0;
    engine::Node* panel = parts.panel;
    // The arrows come from a layout of their own. If it fails to load, the dialog still opens with
    // its first page and its close button.
    if (std::unique_ptr<engine::Node> arrows = engine::LayoutLoader::createNode(kArrowHelpFile)) {
        engine::Node* left = childNamed(kArrowHelpFile, arrows.get(), "spriteLeft");
        engine::Node* right = childNamed(kArrowHelpFile, arrows.get(), "spriteRight");
        setShown(left, false);
        const engine::Size size = panel->getContentSize();
        arrows->setAnchorPoint({0.5f, 0.5f});
        arrows->setPosition(size.width * 0.5f, size.height * 0.5f);
        // A copy, because the arrow handlers outlive parts and need the name for their error
        // messages.
        const std::string file = parts.file;
        // Makes one handler per direction. Both work on the same helpPage member through this, so
        // left and right presses count from the same page.
        auto turn = [this, panel, left, right, file](bool forward) {
            return [this, panel, left, right, file, forward] {
                Sounds::playSE(kSeTap);
                turnHelpPage(helpPage, panel, left, right, forward, file);
            };
        };
        onButton(kArrowHelpFile, arrows.get(), "btnLeft", turn(false));
        onButton(kArrowHelpFile, arrows.get(), "btnRight", turn(true));
        engine::Node* pair = panel->addChild(std::move(arrows));
        if (auto timeline = engine::LayoutLoader::createTimeline(kArrowHelpFile)) {
            engine::LayoutTimeline* show = timeline.get();
            pair->runAction(std::move(timeline));
            show->play("show", true);
        }
    }
    onCloseButton(parts);
    showDialog(std::move(parts));
}

void Common::createTutorial00() {
    DialogParts parts = loadDialog("res/DialogTutorial00.csb");
    if (!parts) {
        return;
    }
    engine::Node* root = parts.root.get();
    // The second page is created before this one is hidden, so for a moment two dialogs carry the
    // same tag. Passing root makes hideDialog act on this one.
    onButton(parts.file, parts.panel, "btnClose", [this, root] {
        Sounds::playSE(kSeClose);
        createTutorial01();
        hideDialog(root);
    });
    showDialog(std::move(parts));
}

void Common::createTutorial01() {
    DialogParts parts = loadDialog("res/DialogTutorial01.csb");
    if (!parts) {
        return;
    }
    engine::Node* root = parts.root.get();
    onButton(parts.file, parts.panel, "btnClose", [this, root] {
        Sounds::playSE(kSeClose);
        // The reply bar's arrow waits for the last tutorial page to close, so that it
        // does not show through behind the dialogs.
        if (engine::Node* arrow =
                replyBar != nullptr ? replyBar->getChildByTag(nodeTag::kTutorialArrow) : nullptr) {
            arrow->setVisible(true);
        }
        hideDialog(root);
    });
    showDialog(std::move(parts));
}

void Common::createTmeetNotice() {
    DialogParts parts = loadDialog("res/DialogTmeetNotice.csb");
    if (!parts) {
        return;
    }
    engine::Node* root = parts.root.get();
    onButton(parts.file, parts.panel, "btnClose", [this, root] {
        Sounds::playSE(kSeClose);
        // Points at the timeline's first tmeet until the screen is left: up at its icon,
        // from the empty margin below the icon, so that it covers none of the text.
        std::unique_ptr<engine::Node> arrow = getArrow(0);
        arrow->setPosition(60, engine::Director::getInstance()->getWinSize().height -
                                   screenBars::kHeaderHeight - 190);
        arrow->setHeightFollow(engine::Node::HeightFollow::Top);
        // The arrow is added to this layer and not to the dialog, so hiding the dialog leaves it
        // in place.
        addChild(std::move(arrow), nodeZ::kTutorialArrow, nodeTag::kTutorialArrow);
        hideDialog(root);
    });
    showDialog(std::move(parts));
}

void Common::createNotMailDialog() {
    DialogParts parts = loadDialog("res/DialogNotMail.csb");
    if (!parts) {
        return;
    }
    onCloseButton(parts);
    showDialog(std::move(parts));
}

void Common::createCreditDialog() {
    DialogParts parts = loadDialog("res/DialogCredit.csb");
    if (!parts) {
        return;
    }
    // Opening the page does not close the dialog; that is left to btnClose.
    onButton(parts.file, parts.panel, "btnTwitter", [] {
        Sounds::playSE(kSeTap);
        OpenUrl::show(platform::Config::get().socialPageUrl);
    });
    onCloseButton(parts);
    showDialog(std::move(parts));
}

void Common::createUserReportDialog() {
    DialogParts parts = loadDialog("res/DialogUserReport.csb");
    if (!parts) {
        return;
    }
    const engine::Size panel = parts.panel->getContentSize();
    auto web = engine::ui::WebView::create();
    web->setAnchorPoint({0.5f, 1.0f});
    // Leaves 20 free on each side: a panel 600 wide gets a view 560 wide, centred at 300, with its
    // top edge 20 below the panel's.
    web->setContentSize({panel.width - 40, 480});
    web->setPosition(panel.width * 0.5f, panel.height - 20);
    web->setScalesPageToFit(true);
    // Set before loadFile, so the check is already in place for the first load.
    web->setOnShouldStartLoading(
        [](engine::ui::WebView*, const std::string& url) { return isPrivacyPage(url); });
    web->loadFile(kPrivacyPage);
    parts.panel->addChild(std::move(web));

    onButton(parts.file, parts.panel, "btnReport", [] {
        Sounds::playSE(kSeTap);
        // The first literal is wrapped in std::string because two bare literals cannot be joined
        // with +.
        const std::string subject =
            std::string("【Lumora") + "Android" + Pravon::getVersionNo() + "】お問い合わせ";
        OpenUrl::showMail(platform::Config::get().supportMail, subject, "", "");
    });
    onCloseButton(parts);
    showDialog(std::move(parts));
}

void Common::createProfileDialog(int followerId) {
    DialogParts parts = loadDialog("res/DialogProfile.csb");
    if (!parts) {
        return;
    }
    Sounds::playSE(kSeProfile);
    // Marks this follower's card as shown once the layout has loaded, without waiting for it to be
    // closed. A layout that fails to load returns earlier and leaves the flag unset.
    store->setBoolForKey(saveKey::followerProfileDialog(followerId), true);
    store->flush();

    engine::Node* panel = parts.panel;
    const engine::Size size = panel->getContentSize();
    char frame[32];
    // Follower 3 uses the frames "chara_name_03.png" and, below, "chara_03.png".
    std::snprintf(frame, sizeof frame, "chara_name_%02d.png", followerId);
    auto name = engine::Sprite::createWithSpriteFrameName(frame);
    name->setAnchorPoint({0.5f, 0.5f});
    name->setPosition(size.width * 0.5f, size.height - 30);
    panel->addChild(std::move(name));

    std::snprintf(frame, sizeof frame, "chara_%02d.png", followerId);
    auto portrait = engine::Sprite::createWithSpriteFrameName(frame);
    portrait->setAnchorPoint({0.5f, 1.0f});
    // Anchored at its top edge, so the portrait hangs down from 70 below the panel's top whatever
    // its height.
    portrait->setPosition(size.width * 0.5f, size.height - 70);
    panel->addChild(std::move(portrait));

    const book::Follower* follower = book->follower(followerId);
    if (follower != nullptr && follower->profile) {
        auto text = createWithFont(*follower->profile, kFont, 20);
        text->setHorizontalAlignment(engine::TextHAlign::Center);
        text->setAnchorPoint({0.5f, 0.5f});
        text->setPosition(size.width * 0.5f, size.height * 0.5f - 155);
        panel->addChild(std::move(text));
    } else {
        // Follower ids start at 1 and the profile list at 0, so follower 3 is reported as
        // profile[2]. The card is still shown, without text.
        engine::logError(kTag,
                         "the book's \"profile\" has no text profile[%d], none for follower %d; "
                         "the profile card shows no text",
                         followerId - 1, followerId);
    }

    engine::Node* root = parts.root.get();
    onButton(parts.file, panel, "btnClose", [this, root] {
        // Until the tutorial is over, the first card leads into the tutorial pages.
        if (store->getBoolForKey(saveKey::kTutorialEnd, false)) {
            Sounds::playSE(kSeClose);
        } else {
            Sounds::playSE(kSeTap);
            // Starts the chain from this card to createTutorial00, whose close button opens
            // createTutorial01, whose close button reveals the reply bar's arrow.
            createTutorial00();
        }
        hideDialog(root);
    });
    showDialog(std::move(parts));
}
