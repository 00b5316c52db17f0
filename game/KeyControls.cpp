/*
 * Turns key-down events into synthetic taps on named buttons or into list scrolling. The target is
 * the overlay while one is up, otherwise the running scene's Common layer, and nothing during a
 * transition. Buttons are looked up by name afresh for each key, the last one drawn winning, and
 * are tapped through the touch dispatcher, so no node pointer is kept between keys. The names
 * listed here must match those the screens give their nodes; when none matches, the key does
 * nothing and handle returns false.
 */
#include "game/KeyControls.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "engine/render/Window.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "game/Common.h"

namespace keyControls {

namespace {

using engine::WindowKey;

// The keyboard's presses use a finger of their own, apart from the mouse's (0).
constexpr int kKeyFinger = 7;
constexpr float kPageShare = 0.9f;  // of the list's height per PageUp / PageDown
constexpr float kScrollSeconds = 0.2f;

// The order of these two has no effect, as findFront takes whichever is drawn last; kMainNames
// below is tried in order.
constexpr std::array<std::string_view, 2> kCloseNames = {"btnClose", "btnNo"};
// A dialog's main buttons, the first found winning.
constexpr std::array<std::string_view, 6> kMainNames = {"btnOk",    "btnMovie", "btnYes",
                                                        "btnStart", "btnClose", "btnOpen"};

// Whether a tap could land on node: it and all its ancestors must be visible, since a hidden
// parent hides its children, and its centre must lie in the window.
bool shownOnScreen(const engine::Node& node) {
    for (const engine::Node* n = &node; n != nullptr; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    // Only widgets have an enabled state to check; a plain node passes on visibility and position
    // alone.
    if (const auto* widget = dynamic_cast<const engine::ui::Widget*>(&node)) {
        if (!widget->isEnabled() || !widget->isTouchEnabled())
            return false;
    }
    const engine::Size size = node.getContentSize();
    const engine::Rect box =
        node.getNodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
    // The centre decides because press taps there: a button partly past the edge still counts
    // while its centre is inside, borders included.
    const engine::Vec2 centre(box.origin.x + box.size.width * 0.5f,
                              box.origin.y + box.size.height * 0.5f);
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    return centre.x >= 0 && centre.y >= 0 && centre.x <= window.width && centre.y <= window.height;
}

// The front-most node named one of names below root, shown on screen: later in drawing
// order wins, as it is drawn over the others.
void frontMost(engine::Node& root, std::span<const std::string_view> names, engine::Node*& best) {
    // Each match overwrites best, so the last one visited stays. A child is tested before its own
    // children, so a matching descendant beats a matching ancestor. A hidden child is skipped with
    // its whole subtree.
    for (engine::Node* child : root.getChildren()) {
        if (!child->isVisible())
            continue;
        if (std::find(names.begin(), names.end(), child->getName()) != names.end() &&
            shownOnScreen(*child))
            best = child;
        frontMost(*child, names, best);
    }
}

engine::Node* findFront(engine::Node& root, std::span<const std::string_view> names) {
    engine::Node* best = nullptr;
    frontMost(root, names, best);
    return best;
}

// A finger down and up at the node's centre.
void press(engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::Rect box =
        node.getNodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
    const engine::Vec2 centre(box.origin.x + box.size.width * 0.5f,
                              box.origin.y + box.size.height * 0.5f);
    engine::TouchDispatcher& touches = engine::Director::getInstance()->getTouchDispatcher();
    // Down and up at one point, with no move between them, make a tap rather than a drag. The
    // dispatcher decides who receives it, and press reports nothing back, so callers return true
    // once a button was found. The node is not read after this point, so the tap may remove it.
    touches.touchBegan(kKeyFinger, centre);
    touches.touchEnded(kKeyFinger, centre);
}

// The screen layer on show, or nullptr during a transition or without one.
Common* shownLayer() {
    engine::Director* director = engine::Director::getInstance();
    if (director->getOverlay() != nullptr)
        return nullptr;
    engine::Scene* scene = director->getRunningScene();
    // While screens change, the running scene is the TransitionScene itself, so keys are dropped
    // instead of reaching a screen that is coming or going.
    if (scene == nullptr || dynamic_cast<engine::TransitionScene*>(scene) != nullptr)
        return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<Common*>(child))
            return layer;
    }
    return nullptr;
}

// The dialog (a direct child of the layer at the dialog's depth or above) holding node.
engine::Node* dialogOf(Common& layer, engine::Node* node) {
    // Climbs until the ancestor is a direct child of the layer, then judges that ancestor's
    // z-order alone. A button nested in a panel inside a dialog therefore yields the dialog, not
    // the panel. The result is nullptr for a node in the screen's own part or outside the layer.
    for (engine::Node* n = node; n != nullptr; n = n->getParent()) {
        if (n->getParent() == &layer)
            return n->getLocalZOrder() >= nodeZ::kDialog ? n : nullptr;
    }
    return nullptr;
}

bool pressFront(engine::Node& layer, std::span<const std::string_view> names) {
    engine::Node* node = findFront(layer, names);
    if (node == nullptr)
        return false;
    press(*node);
    return true;
}

// A close button counts only inside a dialog; when the front-most one belongs to the screen
// itself, the header's back button is pressed instead.
bool back(Common& layer) {
    engine::Node* close = findFront(layer, kCloseNames);
    if (close != nullptr && dialogOf(layer, close) != nullptr) {
        press(*close);
        return true;
    }
    static constexpr std::array<std::string_view, 1> kBack = {"btnBack"};
    return pressFront(layer, kBack);
}

// Works in two searches: the first finds any main button, only to learn which dialog it sits in,
// and the second tries the names in order within that dialog. With btnMovie and btnClose in one
// dialog, the first search may return btnClose, yet btnMovie is pressed because it stands earlier
// in kMainNames.
bool mainButton(Common& layer) {
    // The front-most dialog's main button; without a dialog, the screen's own.
    engine::Node* any = findFront(layer, kMainNames);
    if (any == nullptr)
        return false;
    engine::Node* scope = dialogOf(layer, any);
    if (scope == nullptr)
        scope = &layer;
    for (std::string_view name : kMainNames) {
        const std::array<std::string_view, 1> one = {name};
        if (engine::Node* button = findFront(*scope, one)) {
            press(*button);
            return true;
        }
    }
    return false;
}

// index must be 0 to 2, as it is used unchecked to pick the name; handle passes only these.
bool pickReply(Common& layer, int index) {
    if (layer.choicePanel == nullptr || !layer.isChoicePanelOpen())
        return false;
    static constexpr std::array<std::string_view, 3> kChoices = {"btnChoice00", "btnChoice01",
                                                                 "btnChoice02"};
    const std::array<std::string_view, 1> one = {kChoices[static_cast<std::size_t>(index)]};
    return pressFront(*layer.choicePanel, one);
}

bool scroll(Common& layer, WindowKey key) {
    auto* list = dynamic_cast<engine::ui::ListView*>(layer.getChildByTag(nodeTag::kListView));
    if (list == nullptr || !list->isVisible())
        return false;
    const engine::Size view = list->getContentSize();
    // The height hidden from view, which is the distance that 0 to 100 percent covers.
    const float span = list->getInnerContainerSize().height - view.height;
    // Leaving here also keeps the division by span below away from zero.
    if (span <= 0)
        return true;  // nothing to scroll
    const float now = list->getScrolledPercentVertical();
    // In points, positive towards the bottom of the list.
    float step = 0;
    switch (key) {
        case WindowKey::Up:
            step = -engine::ui::ScrollView::kWheelStep;
            break;
        case WindowKey::Down:
            step = engine::ui::ScrollView::kWheelStep;
            break;
        case WindowKey::PageUp:
            step = -view.height * kPageShare;
            break;
        case WindowKey::PageDown:
            step = view.height * kPageShare;
            break;
        case WindowKey::Home:
            list->scrollToTop(kScrollSeconds, true);
            return true;
        case WindowKey::End:
            list->scrollToBottom(kScrollSeconds, true);
            return true;
        default:
            return false;
    }
    // Converts points to percent of the hidden height. With a view of 500 and an inner height of
    // 1500, PageDown is 450 points of 1000, or 45 percent; from 70 that gives 115, clamped to 100.
    // The step is added to the position the list reports now, not to an earlier key's target.
    const float target = std::clamp(now + step / span * 100.0f, 0.0f, 100.0f);
    list->scrollToPercentVertical(
        target,
        key == WindowKey::Up || key == WindowKey::Down ? kScrollSeconds * 0.5f : kScrollSeconds,
        true);
    return true;
}

}  // namespace

bool handle(const engine::WindowEvent& event) {
    // Key releases are ignored, so that one press makes one tap.
    if (event.type != engine::WindowEventType::KeyDown)
        return false;
    // The video has the window: once it has played, Esc, Backspace, Enter and Space
    // close it with its close button, as a tap would.
    if (engine::Overlay* overlay = engine::Director::getInstance()->getOverlay()) {
        const bool closes = event.key == WindowKey::Escape || event.key == WindowKey::Backspace ||
                            event.key == WindowKey::Return || event.key == WindowKey::Space;
        static constexpr std::array<std::string_view, 1> kClose = {"btnClose"};
        // Returns in every case while the overlay is up, so no key reaches the screen beneath it.
        return closes && !event.repeat && pressFront(*overlay, kClose);
    }
    Common* layer = shownLayer();
    if (layer == nullptr)
        return false;
    switch (event.key) {
        case WindowKey::Escape:
        case WindowKey::Backspace:
            // Keys that press a button once ignore auto-repeat; otherwise holding Escape could
            // close a dialog and then go on to leave the screen. The arrows, paging keys, Home and
            // End accept repeats.
            return !event.repeat && back(*layer);
        case WindowKey::Return:
        case WindowKey::Space:
            return !event.repeat && mainButton(*layer);
        case WindowKey::Digit1:
        case WindowKey::Digit2:
        case WindowKey::Digit3:
            // Relies on the three digits being consecutive in WindowKey: Digit3 minus Digit1 is 2,
            // which picks btnChoice02.
            return !event.repeat && pickReply(*layer, static_cast<int>(event.key) -
                                                          static_cast<int>(WindowKey::Digit1));
        case WindowKey::Left: {
            static constexpr std::array<std::string_view, 1> kLeft = {"btnLeft"};
            return pressFront(*layer, kLeft);
        }
        case WindowKey::Right: {
            static constexpr std::array<std::string_view, 1> kRight = {"btnRight"};
            return pressFront(*layer, kRight);
        }
        case WindowKey::Up:
        case WindowKey::Down:
        case WindowKey::PageUp:
        case WindowKey::PageDown:
        case WindowKey::Home:
        case WindowKey::End:
            return scroll(*layer, event.key);
        // Reported as not handled, so that the caller can still act on it.
        case WindowKey::F11:
            return false;
    }
    return false;
}

void install() {
    // handle keeps no state and looks up the scene at each key, so this can run before a scene
    // exists.
    engine::Application::setKeyHandler(handle);
}

}  // namespace keyControls
