/*
 * Plays the change between two scenes, owning both meanwhile. Once entered, each update turns
 * elapsed time into a progress t from 0 to 1 and places the scenes by it; visit works out the same
 * t for drawing. The effects override only these two steps.
 */
#include "engine/scene/Transition.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"
#include "engine/scene/Director.h"

namespace engine {

TransitionScene::TransitionScene(float duration, std::unique_ptr<Scene> in)
    : duration_(std::max(0.0f, duration)), in_(std::move(in)) {}

TransitionScene::~TransitionScene() = default;

void TransitionScene::setOutScene(std::unique_ptr<Scene> out) {
    out_ = std::move(out);
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher().setEnabled(false);
    if (out_)
        out_->onExitTransitionDidStart();
    if (in_)
        in_->onEnter();
    // Places both scenes before a first draw could show the new one at its final position.
    layout(0);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_)
        return;
    elapsed_ += dt;
    // A duration of 0 gives t = 1, so the first update already ends the transition.
    const float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    layout(t);
    if (t >= 1.0f) {
        // Set before the director is called, so that a further update returns at once and the
        // transition finishes only once.
        finished_ = true;
        unscheduleUpdate();
        Director::getInstance()->finishTransition(this);
    }
}

void TransitionScene::visit(RenderQueue& queue, const VisitState& parent) {
    const float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    drawScenes(queue, parent, t);
}

void TransitionScene::drawScenes(RenderQueue& queue, const VisitState& parent, float) {
    if (out_)
        out_->visit(queue, parent);
    if (in_)
        in_->visit(queue, parent);
}

void TransitionFade::drawScenes(RenderQueue& queue, const VisitState& parent, float t) {
    // First half: the colour covers the old scene; second half: it uncovers the new one.
    Scene* shown = t < 0.5f ? out_.get() : in_.get();
    if (shown)
        shown->visit(queue, parent);
    // Cover peaks at t = 0.5, hiding the swap of scenes; t = 0.25 gives 0.5 and an alpha of 128.
    const float cover = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
    const auto alpha =
        static_cast<std::uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255.0f));
    const Size size = Director::getInstance()->getVisibleSize();
    const Vec2 points[4] = {{0, 0}, {size.width, 0}, {0, size.height}, {size.width, size.height}};
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    queue.addTriangles(points, kQuad, Color4B(color_, alpha));
}

// With width 800 and From::Left, t = 0.25 puts the new scene at -600 and the old one at 200, so
// they stay edge to edge.
void TransitionSlideIn::layout(float t) {
    const float width = Director::getInstance()->getVisibleSize().width;
    const float sign = from_ == From::Left ? -1.0f : 1.0f;
    if (in_)
        in_->setPosition(sign * width * (1.0f - t), 0);
    if (out_)
        out_->setPosition(-sign * width * t, 0);
}

void TransitionMoveInR::layout(float t) {
    const float width = Director::getInstance()->getVisibleSize().width;
    if (in_)
        in_->setPosition(width * (1.0f - t), 0);
}

}  // namespace engine
