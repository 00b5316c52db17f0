#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Director;
class Node;
namespace ui {
class Widget;
}
}  // namespace engine

// Touches as the automation commands give them: through the director's real touch
// dispatcher, in world design points, with a check beforehand of what the finger would
// reach.
namespace headless {

// The widgets that would claim a touch beginning at point, in the order the dispatcher
// asks them (front-most first), up to and including the first that swallows it. A
// widget claims a touch when it is touch enabled, in the running scene, shown, enabled
// with every widget above it, and hit (Node::hitTest). Listeners that belong to no node
// (the screen layer's own, which never swallows) are not among them.
std::vector<engine::ui::Widget*> claimantsAt(const engine::Node* root, engine::Vec2 point);

struct TapResult {
    bool ok = false;
    std::string error;
    engine::Vec2 point;
    // The widget that took the touch; nullptr when it went to the listeners that belong
    // to no node (a screen's full-window touch handling).
    engine::ui::Widget* handler = nullptr;
    // Paths of the node tapped and of the handler, taken before the touch (whose
    // handlers may take the nodes out of the scene).
    std::string nodePath;
    std::string handlerPath;
};

// Touches down and up at the centre of node. Fails, without touching anything, when no
// scene takes touches (none running, or a transition in progress), when node is hidden,
// off the window or cut off by a clipping ancestor, or when the touch would first reach
// a widget that is neither node, one of its ancestors, one of its descendants nor drawn
// behind it (the error names that covering widget).
TapResult tapNode(engine::Director& director, engine::Node& node);
// Touches down and up at point; the result names the widget that took it.
TapResult tapPoint(engine::Director& director, engine::Vec2 point);
// Whether point lies inside the window (the visible design area).
bool isOnWindow(engine::Director& director, engine::Vec2 point);
// What the player sees and touches: the overlay while one is shown (the video), else
// the running scene (nullptr when none runs).
engine::Node* inputRoot(engine::Director& director);
// Why touches cannot be given now ("" when they can).
std::string touchBlocker(engine::Director& director);

}  // namespace headless
