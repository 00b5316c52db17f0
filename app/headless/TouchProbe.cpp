/*
 * Predicts which widget a touch would reach, then sends the touch through the director's
 * dispatcher. The prediction gathers the widgets below the input root, sorts them front to back
 * and keeps those that would accept the point. tapNode uses it to refuse a tap that something else
 * would take, tapPoint only to name the handler. Both ask touchBlocker first and build their paths
 * before the press. The prediction has to agree with the dispatcher's own rules, or the reported
 * handler would be wrong.
 */
#include "app/headless/TouchProbe.h"

#include <algorithm>

#include "app/headless/NodePath.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/ui/Widget.h"

namespace headless {

namespace {

// The touch id of the one finger automation uses, as the mouse does in a window.
constexpr int kFinger = 0;

// Walks the whole tree depth first, passing through plain nodes to reach widgets beneath them. The
// starting node itself is not added, even if it is a widget.
void collectWidgets(const engine::Node* node, std::vector<engine::ui::Widget*>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(child))
            out.push_back(widget);
        collectWidgets(child, out);
    }
}

bool wouldClaim(const engine::ui::Widget& widget, engine::Vec2 point) {
    if (!widget.isTouchEnabled() || !widget.isEnabled() || !widget.isRunning() ||
        !widget.isVisibleInTree() || !widget.hitTest(point)) {
        return false;
    }
    // The widget's own state is not enough: a disabled widget at any height above it blocks the
    // claim. Plain nodes in between are passed over, so a button inside a layer inside a disabled
    // panel is still refused.
    for (const engine::Node* p = widget.getParent(); p; p = p->getParent()) {
        auto* above = dynamic_cast<const engine::ui::Widget*>(p);
        if (above && !above->isEnabled())
            return false;
    }
    return true;
}

// Same node, or one above the other in either direction. Two siblings are not related, although
// they share a parent.
bool related(const engine::Node* a, const engine::Node* b, const engine::Node* root) {
    return a == b || isAncestor(a, b, root) || isAncestor(b, a, root);
}

std::string describe(engine::Vec2 p) {
    return engine::formatString("(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y));
}

// Down and up at point. False, after cancelling the touch, when expected (if any) did
// not get it: a listener outside the scene graph swallowed it first.
bool press(engine::Director& director, engine::Vec2 point, engine::ui::Widget* expected) {
    engine::TouchDispatcher& touches = director.getTouchDispatcher();
    touches.touchBegan(kFinger, point);
    // The question must be put between began and ended, while the touch is still in progress on
    // whichever widget took it. A null expected skips it, and press then returns true.
    if (expected && !expected->isTouchInProgress()) {
        touches.cancelAllTouches();
        return false;
    }
    touches.touchEnded(kFinger, point);
    return true;
}

}  // namespace

std::vector<engine::ui::Widget*> claimantsAt(const engine::Node* root, engine::Vec2 point) {
    std::vector<engine::ui::Widget*> widgets;
    if (!root)
        return widgets;
    collectWidgets(root, widgets);
    const DrawOrder order(root);
    // A higher draw order means nearer the front, so the sort is descending.
    std::stable_sort(widgets.begin(), widgets.end(),
                     [&](auto* a, auto* b) { return order.of(a) > order.of(b); });
    std::vector<engine::ui::Widget*> out;
    for (engine::ui::Widget* widget : widgets) {
        if (!wouldClaim(*widget, point))
            continue;
        out.push_back(widget);
        // Only a widget that passed wouldClaim can end the list. With claimants A, B and C from
        // the front, of which B and C swallow, the result is A and B.
        if (widget->isSwallowTouches())
            break;
    }
    return out;
}

bool isOnWindow(engine::Director& director, engine::Vec2 point) {
    const engine::Size size = director.getVisibleSize();
    // The edges count as inside, so a point at exactly the window's width is accepted.
    return point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height;
}

engine::Node* inputRoot(engine::Director& director) {
    if (engine::Node* overlay = director.getOverlay())
        return overlay;
    return director.getRunningScene();
}

// An empty answer also guarantees that there is an overlay or a running scene, so inputRoot does
// not return null afterwards; tapNode relies on this.
std::string touchBlocker(engine::Director& director) {
    if (director.getOverlay())
        return "";  // the overlay takes touches whatever the game below is doing
    engine::Scene* scene = director.getRunningScene();
    if (!scene)
        return "no scene is running";
    if (!director.isAnimating())
        return "the game is in the background (foreground first)";
    if (dynamic_cast<engine::TransitionScene*>(scene) ||
        !director.getTouchDispatcher().isEnabled()) {
        return "a scene transition is running and touches are not delivered (advance first)";
    }
    return "";
}

TapResult tapNode(engine::Director& director, engine::Node& node) {
    TapResult result;
    result.error = touchBlocker(director);
    if (!result.error.empty())
        return result;
    engine::Node* root = inputRoot(director);
    const std::string path = pathOf(root, &node);
    result.nodePath = path;
    if (const engine::Node* hider = hiddenBy(&node, root)) {
        result.error = "\"" + path + "\" is hidden: \"" + pathOf(root, hider) + "\" is not visible";
        return result;
    }
    result.point = worldCentre(node);
    if (!isOnWindow(director, result.point)) {
        result.error =
            "the centre of \"" + path + "\" " + describe(result.point) + " is outside the window";
        return result;
    }
    // Every clipping ancestor is tested, not just the nearest: a point inside an inner list may
    // still be cut off by an outer panel. The walk starts at the parent, so the node's own
    // clipping plays no part.
    for (const engine::Node* p = node.getParent(); p; p = p->getParent()) {
        if (p->isClippingEnabled() && !worldBox(*p).containsPoint(result.point)) {
            result.error = "the centre of \"" + path + "\" is cut off by the clipping of \"" +
                           pathOf(root, p) + "\" (scroll it into view)";
            return result;
        }
    }
    // A finger on the node reaches the node's own widgets, and through the node what is
    // drawn behind it (a row's text lies on the row's tap area); a widget drawn in front
    // that swallows the touch covers it.
    const DrawOrder order(root);
    for (engine::ui::Widget* widget : claimantsAt(root, result.point)) {
        if (related(widget, &node, root) || order.of(widget) < order.of(&node)) {
            result.handler = widget;
            result.handlerPath = pathOf(root, widget);
            break;
        }
        // A claimant in front that does not swallow lets the touch travel on, so the search moves
        // to the next one. If none qualifies, handler stays null and the press goes ahead without
        // an expected widget.
        if (widget->isSwallowTouches()) {
            result.error = "\"" + path + "\" is covered at " + describe(result.point) + " by \"" +
                           pathOf(root, widget) + "\" (" + typeName(*widget) + ")";
            return result;
        }
    }
    if (!press(director, result.point, result.handler)) {
        // The listeners have already run by now, so the message uses the path stored earlier
        // rather than following the handler pointer.
        result.error = "the touch at " + describe(result.point) + " did not reach \"" +
                       result.handlerPath + "\": a listener outside the scene took it first";
        return result;
    }
    result.ok = true;
    return result;
}

TapResult tapPoint(engine::Director& director, engine::Vec2 point) {
    TapResult result;
    result.point = point;
    result.error = touchBlocker(director);
    if (!result.error.empty())
        return result;
    if (!isOnWindow(director, point)) {
        result.error = describe(point) + " is outside the window";
        return result;
    }
    const std::vector<engine::ui::Widget*> claimants = claimantsAt(inputRoot(director), point);
    if (!claimants.empty()) {
        // This is the front-most claimant. If it does not swallow the touch, widgets behind it may
        // receive it as well, but only this one is named.
        result.handler = claimants.front();
        result.handlerPath = pathOf(inputRoot(director), result.handler);
    }
    // With no expected widget the result carries no information, so it is dropped: a tap on an
    // empty spot inside the window still counts as ok.
    press(director, point, nullptr);
    result.ok = true;
    return result;
}

}  // namespace headless
