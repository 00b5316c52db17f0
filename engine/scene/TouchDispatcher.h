#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Node;

// One finger (on desktop: the left mouse button) in world design points.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

// Receives touches one by one. onTouchBegan claims a touch by returning true; only a
// claimed touch reaches the other callbacks. A swallowing listener that claims a touch
// keeps it from every listener after it.
class TouchListener {
  public:
    static std::shared_ptr<TouchListener> create() { return std::make_shared<TouchListener>(); }

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;
    // The mouse wheel over the listener's node (scene-graph listeners only): dy > 0 is
    // a scroll up. Returning true stops the wheel event there.
    std::function<bool(Vec2 location, float dy)> onMouseWheel;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

  private:
    friend class TouchDispatcher;
    bool swallow_ = false;
    bool enabled_ = true;
    std::vector<int> claimed_;  // ids of the touches this listener holds
};

// Routes touches to listeners in this order: fixed priorities below 0 (lowest first),
// then listeners bound to nodes (front-most node first, as drawn), then fixed priorities
// above 0. A node's listeners take part only while the node is in the running scene and
// visible; hit testing is the listener's own business (Node::hitTest).
class TouchDispatcher {
  public:
    void addListenerWithSceneGraphPriority(std::shared_ptr<TouchListener> listener, Node* node);
    // priority must not be 0 (that value stands for scene-graph order).
    void addListenerWithFixedPriority(std::shared_ptr<TouchListener> listener, int priority);
    void removeListener(const TouchListener* listener);
    void removeListenersForNode(const Node* node);
    void removeAllListeners();
    std::size_t listenerCount() const { return entries_.size(); }

    // While disabled (during a scene transition) touches are dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The root whose node order decides scene-graph priority (the running scene).
    void setRoot(Node* root) { root_ = root; }
    // While set, only listeners of nodes under this root take part, in its draw order;
    // fixed-priority listeners are left out too (a screen laid over the scene).
    void setModalRoot(Node* root) { modalRoot_ = root; }

    // Input, in world design points.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    // Cancels every touch in progress: each listener holding one gets onTouchCancelled.
    void cancelAllTouches();
    void mouseWheel(Vec2 location, float dy);
    bool isTouchActive(int id) const;

  private:
    struct Entry {
        std::shared_ptr<TouchListener> listener;
        Node* node;    // scene-graph listeners
        int priority;  // fixed listeners
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> ordered() const;
    void finish(int id, Vec2 location, bool cancelled);

    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<Touch> touches_;
    Node* root_ = nullptr;
    Node* modalRoot_ = nullptr;
    bool enabled_ = true;
};

}  // namespace engine
