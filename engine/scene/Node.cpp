/*
 * Keeps a tree of elements that own their children, and works out for each its place, opacity and
 * colour from its ancestors when it is drawn or hit-tested. Adding a child under a running parent
 * enters it at once; otherwise it enters when the parent does. Removal runs the exit callbacks
 * first, then the optional cleanup, and only then unlinks the child and hands it to the director.
 * Timers, actions and touch listeners live in the director's services, keyed by the node's
 * address, so cleanup and the destructor both clear them there. Drawing goes over a sorted copy of
 * the child list that is rebuilt when marked dirty.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/render/RenderQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

namespace {

// Shared by all nodes and never reset, so a child added again gets a higher number and goes behind
// its siblings of equal z.
std::uint64_t nextArrival = 1;

// Treats 255 as 1.0 and rounds to nearest: 128 by 128 is (16384 + 127) / 255 = 64. Multiplying by
// 255 gives the value back unchanged, and 0 stays 0.
std::uint8_t multiplyOpacity(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color3B multiplyColor(Color3B a, Color3B b) {
    return {multiplyOpacity(a.r, b.r), multiplyOpacity(a.g, b.g), multiplyOpacity(a.b, b.b)};
}

}  // namespace

// Only the token's lifetime matters, not its value. The node holds the one lasting strong
// reference, so the weak pointers from lifeToken() expire with it.
Node::Node() : lifeToken_(std::make_shared<const int>(0)) {}

Node::~Node() {
    // Children go first, so that their own destructors still see their parent.
    children_.clear();
    // These raw pointers dangle once the children are destroyed.
    ordered_.clear();
    Director* director = Director::getInstance();
    // Needed even after removal, since a node removed without cleanup or detached still has
    // entries under this address.
    director->getScheduler().unscheduleAllForTarget(this);
    director->getActionManager().removeAllActionsFromTarget(this);
    director->getTouchDispatcher().removeListenersForNode(this);
}

// ---- tree ----------------------------------------------------------------------------

void Node::addChildNode(std::unique_ptr<Node> child, int localZOrder, int tag) {
    if (!child || child->parent_)
        return;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->localZOrder_ = localZOrder;
    // Without a tag argument the child keeps the tag it was given before it was added.
    if (tag != kInvalidTag)
        raw->tag_ = tag;
    raw->orderOfArrival_ = nextArrival++;
    children_.push_back(std::move(child));
    markOrderDirty();
    // Both callbacks run back to back, as there is no transition to wait for. Under a parent that
    // isn't running, the child is entered later by the parent's own onEnter.
    if (running_) {
        raw->onEnter();
        raw->onEnterTransitionDidFinish();
    }
}

std::unique_ptr<Node> Node::takeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end())
        return nullptr;
    // Ownership moves out first, so that erase destroys an empty pointer and not the node.
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // ordered_ still lists the removed child. The size check in sortChildren would miss a removal
    // followed by an addition, so the flag is needed.
    markOrderDirty();
    owned->parent_ = nullptr;
    return owned;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this)
        return;
    // The exit callbacks run while the child is still linked, so handlers can reach their parent
    // and scene.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Decides only whether timers, actions and listeners stop now; either way the child leaves the
    // tree and is retired.
    if (cleanup)
        child->cleanup();
    std::unique_ptr<Node> owned = takeChild(child);
    // Released at the end of the frame: the caller may be one of its callbacks.
    Director::getInstance()->retire(std::move(owned));
}

// Timers and actions are kept, paused by onExit, and resume when the node enters a running parent
// again. Unlike removeChild this does not defer destruction: dropping the returned pointer
// destroys the node at once.
std::unique_ptr<Node> Node::detachChild(Node* child) {
    if (!child || child->parent_ != this)
        return nullptr;
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    return takeChild(child);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // removeChild erases from children_, so the loop needs its own list. A child already removed
    // by another's exit handler no longer has this parent and is ignored.
    std::vector<Node*> all;
    for (auto& c : children_)
        all.push_back(c.get());
    for (Node* c : all)
        removeChild(c, cleanup);
}

// The reference is to the cached list, which a later call may rebuild. Callers that add or remove
// children while looping must copy it first.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return ordered_;
}

void Node::sortChildren() const {
    if (!orderDirty_ && ordered_.size() == children_.size())
        return;
    ordered_.clear();
    for (const auto& c : children_)
        ordered_.push_back(c.get());
    // Children with (z, arrival) of (1, 5), (0, 7) and (0, 6) come out as (0, 6), (0, 7), (1, 5).
    std::stable_sort(ordered_.begin(), ordered_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_)
            return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    orderDirty_ = false;
}

Node* Node::getChildByTag(int tag) const {
    // Untagged children all carry kInvalidTag, so a search for it would match the first of them.
    // Among duplicates the child added earliest wins, whatever its z.
    if (tag == kInvalidTag)
        return nullptr;
    for (const auto& c : children_) {
        if (c->tag_ == tag)
            return c.get();
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (const auto& c : children_) {
        if (c->name_ == name)
            return c.get();
    }
    return nullptr;
}

// A child is checked before its own subtree, and that subtree before the next sibling, in drawing
// order. With duplicate names the first met on this walk is returned.
Node* Node::findDescendantByName(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (Node* c : getChildren()) {
        if (c->name_ == name)
            return c;
        if (Node* found = c->findDescendantByName(name))
            return found;
    }
    return nullptr;
}

// Climbs to the topmost node; the cast gives nullptr when that root is not a Scene, as in a
// detached subtree. A Scene without a parent returns itself.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- properties ----------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    position_ = position;
    onTransformChanged();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    onTransformChanged();
}

// The anchor point stays at the position, so the edges move: widening an unscaled node from 100 to
// 200 with anchor x 0.5 shifts its left edge 50 to the left.
void Node::setContentSize(Size size) {
    contentSize_ = size;
    onTransformChanged();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    onTransformChanged();
}

void Node::setScaleX(float sx) {
    setScale(sx, scaleY_);
}
void Node::setScaleY(float sy) {
    setScale(scaleX_, sy);
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    onTransformChanged();
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_)
        return;
    // The arrival number is kept, so among siblings of equal z the node still sorts by when it was
    // added.
    localZOrder_ = z;
    if (parent_)
        parent_->markOrderDirty();
}

std::uint8_t Node::getDisplayedOpacity() const {
    std::uint8_t value = opacity_;
    // Stops at the first ancestor that doesn't cascade, as visit does by passing on 255. Rounding
    // runs from the node upwards here but from the root down in visit, so results can differ by a
    // step: 1 under 128 under 128 gives 1 here and 0 there.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) {
        value = multiplyOpacity(value, p->opacity_);
    }
    return value;
}

Color3B Node::getDisplayedColor() const {
    Color3B value = color_;
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        value = multiplyColor(value, p->color_);
    }
    return value;
}

// ---- geometry ------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // translate(position) * rotate(clockwise) * scale * translate(-anchor in points)
    const float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    // The angle was negated because y points up: at 90 degrees cs is 0 and sn is -1, so the node's
    // x axis points down, a clockwise turn.
    const float cs = std::cos(radians), sn = std::sin(radians);
    const Vec2 ap = getAnchorPointInPoints();
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // Chosen so that the anchor lands on the position. At position (100, 50), size 40 by 20,
    // anchor (0.5, 0.5) and scale 2, ap is (20, 10) and the origin goes to (60, 30).
    t.tx = position_.x - (t.a * ap.x + t.c * ap.y);
    t.ty = position_.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent is multiplied on the left, so the node's own transform applies first. Nothing is
    // cached; the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, contentSize_.width, contentSize_.height));
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_)
            return false;
    }
    return true;
}

bool Node::hitTest(Vec2 world) const {
    if (!isVisibleInTree())
        return false;
    Vec2 local = convertToNodeSpace(world);
    if (!Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(local))
        return false;
    // Each clipping ancestor is tested in its own space, so its rotation counts. Siblings lying on
    // top are not considered.
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->clipping_)
            continue;
        Vec2 inParent = p->convertToNodeSpace(world);
        if (!Rect(0, 0, p->contentSize_.width, p->contentSize_.height).containsPoint(inParent)) {
            return false;
        }
    }
    return true;
}

// ---- lifecycle -----------------------------------------------------------------------

void Node::forEachChild(const std::function<void(Node*)>& fn) {
    // A copy, since a handler may add or remove children; one removed meanwhile is skipped.
    const std::vector<Node*> children = getChildren();
    for (Node* c : children) {
        // Reading a removed child is possible because removeChild leaves it with the director
        // until the end of the frame. Children added meanwhile are not in the copy; addChildNode
        // enters them itself.
        if (c->parent_ == this)
            fn(c);
    }
}

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their handlers is entered by
    // addChildNode.
    running_ = true;
    Director::getInstance()->getScheduler().resumeTarget(this);
    Director::getInstance()->getActionManager().resumeTarget(this);
    forEachChild([](Node* c) { c->onEnter(); });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild([](Node* c) { c->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChild([](Node* c) { c->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // Cleared first, so that timers or actions added by exit handlers start out paused and new
    // children are not entered.
    running_ = false;
    // A node out of the running scene keeps its timers and actions, paused.
    Director::getInstance()->getScheduler().pauseTarget(this);
    Director::getInstance()->getActionManager().pauseTarget(this);
    forEachChild([](Node* c) { c->onExit(); });
}

void Node::cleanup() {
    Director* director = Director::getInstance();
    director->getScheduler().unscheduleAllForTarget(this);
    director->getActionManager().removeAllActionsFromTarget(this);
    director->getTouchDispatcher().removeListenersForNode(this);
    // Walks the live list, unlike forEachChild, so an override of cleanup must not add or remove
    // siblings.
    for (const auto& c : children_)
        c->cleanup();
}

// ---- actions and timers --------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    // An action given to a node outside the running scene is added paused, and onEnter resumes it.
    return Director::getInstance()->getActionManager().addAction(std::move(action), this,
                                                                 !running_);
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager().removeAllActionsFromTarget(this);
}

// The action is looked up by pointer alone; this node is not checked as its target.
void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

void Node::schedule(SchedulerFunc fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Scheduler& s = Director::getInstance()->getScheduler();
    s.schedule(std::move(fn), this, interval, repeat, delay, key);
    if (!running_)
        s.pauseTarget(this);
}

void Node::schedule(SchedulerFunc fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, Scheduler::kRepeatForever, -1.0f, key);
}

void Node::scheduleOnce(SchedulerFunc fn, float delay, const std::string& key) {
    schedule(std::move(fn), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler().isScheduled(key, this);
}

void Node::scheduleUpdate() {
    Scheduler& s = Director::getInstance()->getScheduler();
    // Capturing this is sound because the destructor unschedules the node.
    s.scheduleUpdate([this](float dt) { update(dt); }, this, 0);
    if (!running_)
        s.pauseTarget(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

void Node::update(float) {}

// Leaves running_ alone, so the next onEnter ends the pause.
void Node::pause() {
    Director::getInstance()->getScheduler().pauseTarget(this);
    Director::getInstance()->getActionManager().pauseTarget(this);
}

void Node::resume() {
    Director::getInstance()->getScheduler().resumeTarget(this);
    Director::getInstance()->getActionManager().resumeTarget(this);
}

// ---- drawing -------------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const VisitState& parent) {
    if (!visible_)
        return;
    const AffineTransform world = parent.parentToWorld * getNodeToParentTransform();
    VisitState displayed;
    displayed.parentToWorld = world;
    displayed.opacity = multiplyOpacity(opacity_, parent.opacity);
    displayed.color = multiplyColor(color_, parent.color);

    // The node draws with its own displayed values, while its children start from opaque white
    // where it doesn't cascade. The transform is always passed on.
    VisitState forChildren = displayed;
    if (!cascadeOpacity_)
        forChildren.opacity = 255;
    if (!cascadeColor_)
        forChildren.color = Color3B::WHITE;

    // Pushed before the node's own draw, which is therefore clipped too. The clip is the
    // axis-aligned bounds of the rectangle, so a rotated node clips to a larger area than its own.
    if (clipping_) {
        queue.pushClip(world.applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height)));
    }
    const std::vector<Node*>& children = getChildren();
    std::size_t i = 0;
    // The list is sorted by z, so this stops at the first child at 0 or above and the later loop
    // goes on from there: z of -1, 0 and 2 draw as -1, the node, 0, 2.
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) {
        children[i]->visit(queue, forChildren);
    }
    draw(queue, world, displayed);
    for (; i < children.size(); ++i)
        children[i]->visit(queue, forChildren);
    if (clipping_)
        queue.popClip();
}

void Node::draw(RenderQueue&, const AffineTransform&, const VisitState&) {}

void coverVisibleHeight(Node& node) {
    const float height = node.getContentSize().height;
    // Skips a node without height, avoiding a division by zero. A height of 640 in a visible 800
    // scales by 1.25; in a visible 500 the scale stays at 1.
    if (height > 0)
        node.setScaleY(std::max(1.0f, Director::getInstance()->getVisibleSize().height / height));
}

// The same dh goes to every level unscaled, and moves add up: with dh 100, a Top child of an
// unscaled Top parent rises 200 in all. Cover ignores dh and reads the director's visible height,
// which must already be the new one.
void followHeightChange(Node& root, float dh) {
    switch (root.getHeightFollow()) {
        case Node::HeightFollow::None:
            break;
        case Node::HeightFollow::Top:
            root.setPositionY(root.getPositionY() + dh);
            break;
        case Node::HeightFollow::Middle:
            root.setPositionY(root.getPositionY() + dh * 0.5f);
            break;
        case Node::HeightFollow::Cover:
            coverVisibleHeight(root);
            break;
        case Node::HeightFollow::Stretch: {
            // The bottom edge stays: the anchor's share of the change moves the position.
            Size size = root.getContentSize();
            size.height = std::max(0.0f, size.height + dh);
            root.setContentSize(size);
            // With anchor y 0.5 and dh 100, a height of 400 becomes 500 and the position rises by
            // 50, which keeps the bottom edge of an unscaled node in place.
            root.setPositionY(root.getPositionY() + root.getAnchorPoint().y * dh);
            break;
        }
    }
    // A copy: a node's setContentSize may add or remove children (a list lays out).
    const std::vector<Node*> children = root.getChildren();
    for (Node* child : children)
        followHeightChange(*child, dh);
}

}  // namespace engine
