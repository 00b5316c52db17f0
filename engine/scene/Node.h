#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Action;
class RenderQueue;
class Scene;

// What a parent hands down to its children while the tree is drawn.
struct VisitState {
    AffineTransform parentToWorld;
    std::uint8_t opacity = 255;  // the parent's displayed opacity, if it cascades
    Color3B color;               // the parent's displayed colour, if it cascades
};

// An element of the scene graph. A parent owns its children (as unique_ptr); everything
// else holds plain pointers that stay valid until the node is removed. Positions are in
// the parent's space, origin bottom-left, y up; the position is where the anchor point
// (a fraction of the content size) sits. Rotation is in degrees, clockwise.
//
// Removing a node with cleanup stops its actions, timers and touch listeners at once
// (for its whole subtree); its memory is released at the end of the frame, so a
// callback that removes its own node can still return safely.
class Node {
  public:
    static constexpr int kInvalidTag = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // ---- tree ------------------------------------------------------------------------
    // Adds child (which must have no parent) and returns it as the type it was given.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder = 0, int tag = kInvalidTag) {
        T* raw = child.get();
        addChildNode(std::unique_ptr<Node>(std::move(child)), localZOrder, tag);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int localZOrder, const std::string& name) {
        T* raw = addChild(std::move(child), localZOrder, kInvalidTag);
        raw->setName(name);
        return raw;
    }
    void addChildNode(std::unique_ptr<Node> child, int localZOrder, int tag);

    // Removes this node from its parent; with cleanup its actions, timers and listeners
    // stop (see the class comment). Does nothing without a parent.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    // Takes a child out of the tree without cleanup and hands it to the caller, e.g. to
    // move it under another parent.
    std::unique_ptr<Node> detachChild(Node* child);

    Node* getParent() const { return parent_; }
    // Children in drawing order: ascending local z-order, equal z in the order added.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    // The first direct child with this tag or name, or nullptr.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    template <class T>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // Depth-first search of the whole subtree (this node excluded) by name.
    Node* findDescendantByName(std::string_view name) const;
    // The scene this node is in, or nullptr while it is not in one.
    Scene* getScene() const;
    bool isRunning() const { return running_; }

    // ---- properties ------------------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    // Own opacity times that of every cascading ancestor.
    std::uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // Children are drawn (and touched) only inside this node's content rectangle.
    // How the node follows a change of the window's height (the view keeps the design
    // width, so only the visible height changes): None stays where it is, as the bottom
    // edge does; Top moves with the top edge; Middle moves by half the change; Stretch
    // keeps its bottom edge and grows or shrinks with the top edge. Applied by the
    // director to the scenes and the overlay on show (followHeightChange).
    // Cover scales the node vertically, never below 1, so that its content height covers
    // the whole visible height (a backdrop centred in the window).
    enum class HeightFollow : std::uint8_t { None, Top, Middle, Stretch, Cover };
    void setHeightFollow(HeightFollow follow) { heightFollow_ = follow; }
    HeightFollow getHeightFollow() const { return heightFollow_; }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    // ---- geometry --------------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;
    // True when the world point lies in the content rectangle, this node and all its
    // ancestors are visible, and no clipping ancestor cuts the point off.
    bool hitTest(Vec2 world) const;
    // Whether this node and every ancestor is visible.
    bool isVisibleInTree() const;

    // ---- lifecycle -------------------------------------------------------------------
    // Called when the node joins a running scene / when the scene's entry transition has
    // finished / when the scene's exit transition starts / when it leaves the scene.
    // Overrides call the base version.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and touch listeners of this node and its subtree.
    virtual void cleanup();

    // ---- actions and timers ----------------------------------------------------------
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    void schedule(SchedulerFunc fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(SchedulerFunc fn, float interval, const std::string& key);
    void scheduleOnce(SchedulerFunc fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Pausing stops this node's actions and timers from advancing (not its children's).
    void pause();
    void resume();

    // Expires when the node is destroyed: lets a task posted for later skip itself.
    std::weak_ptr<const void> lifeToken() const { return lifeToken_; }

    // ---- drawing ---------------------------------------------------------------------
    // Draws the subtree: children with negative z, this node, the other children.
    virtual void visit(RenderQueue& queue, const VisitState& parent);
    // Draws this node alone; transform maps its space to world space.
    virtual void draw(RenderQueue& queue, const AffineTransform& transform,
                      const VisitState& displayed);

  protected:
    // Called whenever the transform-relevant state changes (position, scale ...).
    virtual void onTransformChanged() {}

  private:
    void sortChildren() const;
    void forEachChild(const std::function<void(Node*)>& fn);
    void markOrderDirty() { orderDirty_ = true; }
    std::unique_ptr<Node> takeChild(Node* child);

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    mutable std::vector<Node*> ordered_;
    mutable bool orderDirty_ = false;
    std::uint64_t orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    int localZOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    bool clipping_ = false;
    HeightFollow heightFollow_ = HeightFollow::None;
    bool running_ = false;

    std::shared_ptr<const int> lifeToken_;
};

// Applies a change of the window's visible height by dh points to root and its whole
// subtree, each node by its HeightFollow. A node's rule is relative to its parent, whose
// own rule has been applied already.
void followHeightChange(Node& root, float dh);
// The vertical scale of a Cover node for the window's visible height now.
void coverVisibleHeight(Node& node);

}  // namespace engine
