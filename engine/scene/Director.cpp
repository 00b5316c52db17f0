/*
 * Owns the running, pending and overlay screens and drives them through each frame: swap, timers,
 * overlay tick, draw, release. replaceScene only parks a scene in next_, and mainLoop swaps it in
 * at the start of a later frame. When the new scene is a transition, the old one is handed to it,
 * and finishTransition later takes both back. Screens that leave go through retire, so they stay
 * alive until purgeRetired and may end themselves from their own code. Window and design sizes
 * feed one scale, which the view transform, touch conversion and visible height share.
 */
#include "engine/scene/Director.h"

#include <climits>
#include <initializer_list>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"
#include "engine/scene/Transition.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes may still be released during static destruction.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    // Actions advance before every timer of the frame.
    scheduler_.scheduleUpdate([this](float dt) { actionManager_.update(dt); }, &actionManager_,
                              INT_MIN);
    updateVisibleSize();
}

void Director::setRenderer(std::unique_ptr<Renderer> renderer) {
    ownedRenderer_ = std::move(renderer);
    useRenderer(ownedRenderer_.get());
}

// Null stops drawing but keeps the last frame size, so layout and point conversion go on working.
void Director::useRenderer(Renderer* renderer) {
    renderer_ = renderer;
    if (renderer_)
        setFrameSize(renderer_->outputSize());
}

void Director::setDesignResolution(Size design) {
    design_ = design;
    updateVisibleSize();
}

void Director::setFrameSize(Size pixels) {
    // An empty size keeps the previous one; a zero width would give a scale of 0, and the view
    // transform could not be inverted.
    if (pixels.width <= 0 || pixels.height <= 0)
        return;
    frame_ = pixels;
    updateVisibleSize();
}

// With a 640 x 1136 design in a 1280 x 1800 window the scale is 2, so the visible height is 900
// and the screens are told of a change of -236.
void Director::updateVisibleSize() {
    const float scale = getContentScale();
    const float before = visible_.height;
    visible_ = Size(design_.width, scale > 0 ? frame_.height / scale : design_.height);
    // What is on show, or about to be, follows the new height at once.
    const float dh = visible_.height - before;
    // A resize that keeps the aspect ratio changes the scale alone, so nothing has to move.
    if (dh == 0)
        return;
    for (Node* scene : std::initializer_list<Node*>{running_.get(), next_.get(), overlay_.get()}) {
        if (!scene)
            continue;
        followHeightChange(*scene, dh);
        // A transition holds its two scenes outside its children: a window resized while
        // it runs must move them too, or the new screen keeps the old height.
        if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
            if (Scene* in = transition->getInScene())
                followHeightChange(*in, dh);
            if (Scene* out = transition->getOutScene())
                followHeightChange(*out, dh);
        }
    }
}

float Director::getContentScale() const {
    return design_.width > 0 ? frame_.width / design_.width : 1.0f;
}

// Scales and flips y: at scale 2 in a window 1800 pixels high, design point (10, 900) lands on
// pixel (20, 0) and the origin on (0, 1800).
AffineTransform Director::getViewTransform() const {
    const float s = getContentScale();
    return AffineTransform{s, 0, 0, -s, 0, frame_.height};
}

Vec2 Director::convertToGL(Vec2 pixels) const {
    return getViewTransform().inverse().apply(pixels);
}

Vec2 Director::convertToUI(Vec2 point) const {
    return getViewTransform().apply(point);
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene)
        return;
    // With a scene already on show this becomes a replacement and waits for the next frame's swap.
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    touchDispatcher_.setRoot(running_.get());
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene)
        return;
    if (!running_) {
        runWithScene(std::move(scene));
        return;
    }
    // The last request before the swap wins. The scene it displaces was never entered, so it is
    // retired without exit calls.
    if (next_)
        retire(std::move(next_));
    next_ = std::move(scene);
}

// Called only with next_ set. Returning early leaves next_ in place, so the swap is tried again on
// each animated frame.
void Director::setNextScene() {
    // A transition in progress finishes first; the pending scene follows it.
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get()); t && !t->isFinished())
        return;
    touchDispatcher_.cancelAllTouches();
    std::unique_ptr<Scene> old = std::move(running_);
    running_ = std::move(next_);
    if (auto* transition = dynamic_cast<TransitionScene*>(running_.get())) {
        // The old scene gets no exit calls here, since it is still needed for the transition;
        // finishTransition makes them. Until then no scene is the touch root.
        transition->setOutScene(std::move(old));
        touchDispatcher_.setRoot(nullptr);
        running_->onEnter();
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        retire(std::move(old));
    }
    touchDispatcher_.setRoot(running_.get());
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
    sceneSettled_ = true;
}

// Only the running transition may finish, so a repeated call finds another scene in running_ and
// does nothing.
void Director::finishTransition(TransitionScene* transition) {
    if (!transition || transition != running_.get())
        return;
    // Both scenes are taken out first, so that they do not depend on the transition's lifetime.
    std::unique_ptr<Scene> in = transition->takeInScene();
    std::unique_ptr<Scene> out = transition->takeOutScene();
    if (out) {
        out->onExit();
        out->cleanup();
        retire(std::move(out));
    }
    transition->onExit();
    transition->cleanup();
    // Retired, not destroyed, because the transition may be the caller.
    retire(std::move(running_));
    running_ = std::move(in);
    touchDispatcher_.setEnabled(true);
    touchDispatcher_.setRoot(running_.get());
    if (running_) {
        running_->setPosition(0, 0);
        running_->onEnterTransitionDidFinish();
    }
    sceneSettled_ = true;
}

void Director::mainLoop(float dt) {
    if (!animating_ && !overlay_)
        return;
    if (animating_) {
        if (next_)
            setNextScene();
        // Pausing holds back only the scheduler, and with it the actions; a pending scene is still
        // swapped in.
        if (!paused_)
            scheduler_.update(dt);
    }
    if (overlay_)
        overlay_->tick(dt);
    drawScene();
    ++frames_;
    purgeRetired();
    if (sceneSettled_) {
        // A new scene runs alone and has been drawn once: the pictures that neither it
        // nor the screens before it since the last switch drew give back their memory.
        sceneSettled_ = false;
        TextureCache::getInstance().releaseUndrawn();
    }
}

void Director::drawScene() {
    if (!renderer_)
        return;
    renderer_->beginFrame(clearColor_);
    queue_.begin(renderer_, getViewTransform());
    if (running_)
        running_->visit(queue_, VisitState{});
    // Visited after the scene, so it is drawn on top.
    if (overlay_)
        overlay_->visit(queue_, VisitState{});
    queue_.end();
    renderer_->endFrame();
}

void Director::showOverlay(std::unique_ptr<Overlay> overlay) {
    if (!overlay)
        return;
    // The previous overlay gets its exit calls before the new one takes over the modal root.
    hideOverlay();
    touchDispatcher_.cancelAllTouches();
    overlay_ = std::move(overlay);
    touchDispatcher_.setModalRoot(overlay_.get());
    overlay_->onEnter();
    overlay_->onEnterTransitionDidFinish();
}

void Director::hideOverlay() {
    if (!overlay_)
        return;
    touchDispatcher_.setModalRoot(nullptr);
    overlay_->onExitTransitionDidStart();
    overlay_->onExit();
    overlay_->cleanup();
    retire(std::move(overlay_));
}

void Director::retire(std::unique_ptr<Node> node) {
    if (node)
        retired_.push_back(std::move(node));
}

void Director::purgeRetired() {
    // Releasing a node may retire others (its destructor's cleanup), so loop.
    while (!retired_.empty()) {
        // Moving the list out first lets destructors call retire safely: their nodes go into
        // retired_, not into the vector being emptied, and the next pass takes them.
        std::vector<std::unique_ptr<Node>> batch = std::move(retired_);
        retired_.clear();
        batch.clear();
    }
}

// Releases everything at once instead of at the end of a frame, so a scene or overlay must not
// call this from its own handlers. The renderer, sizes and frame count are kept.
void Director::reset() {
    touchDispatcher_.cancelAllTouches();
    hideOverlay();
    if (next_)
        retire(std::move(next_));
    if (running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        running_->cleanup();
        retire(std::move(running_));
    }
    touchDispatcher_.removeAllListeners();
    touchDispatcher_.setRoot(nullptr);
    touchDispatcher_.setEnabled(true);
    purgeRetired();
    paused_ = false;
    animating_ = true;
}

}  // namespace engine
