/*
 * Moves one inner panel vertically behind a clipped view, by finger, wheel, animation or jump.
 * Touches reach press(), move() and release() either from the view's own handlers or through
 * interceptTouchEvent() when they began on a widget inside; drag_ records which, so a touch is not
 * handled twice. release() picks coasting, a spring back or rest, and update() then advances that
 * motion frame by frame. The scrolling paths go through scrollTo(), which shows the bar and sends
 * scroll events, while jumps and resizes use setPositionY() and report just ContainerMoved.
 * Positions run from topPosition(), zero or negative, up to 0 at the bottom.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"

namespace engine::ui {

namespace {

// Coasting slows down by e every kInertiaTau seconds (a flick of 1500 points a second
// glides about 500 points); past an edge it stops much sooner.
constexpr float kInertiaTau = 0.35f;
constexpr float kOverscrollTau = 0.05f;
constexpr float kStopSpeed = 15;         // points per second: below this the content rests
// Also limits the glide: speed times kInertiaTau gives about 2800 points at most.
constexpr float kMaxSpeed = 8000;        // points per second
constexpr double kVelocityWindow = 0.1;  // seconds of finger motion the flick speed uses
constexpr float kBounceTime = 0.3f;
constexpr float kOverEdgeFactor = 0.5f;  // past an edge a drag moves the content this much

constexpr float kBarWidth = 6;
constexpr float kBarMargin = 4;
constexpr float kBarMinLength = 40;
constexpr float kBarHold = 0.6f;  // seconds the bar stays after the content stops
constexpr float kBarFade = 0.3f;
constexpr std::uint8_t kBarOpacity = 110;

// Fast at first, then slowing: half the time covers 1 - 0.125 = 0.875 of the way.
float easeOutCubic(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

ScrollView::ScrollView() {
    setAnchorPoint(Vec2(0, 0));
    setTouchEnabled(true);
    setClippingEnabled(true);
    // The view handles its own drags; an outer view must not scroll along.
    setPropagateTouchEvents(false);
    inner_ = addChild(Layout::create());
    // Coasting, springing back, the fading bar and the clock behind the flick speed all advance in
    // update().
    scheduleUpdate();
}

ScrollView::~ScrollView() = default;

// ---- geometry ------------------------------------------------------------------------

float ScrollView::topPosition() const {
    // The inner y at which both tops meet: a view of 300 over content of 1000 gives -700.
    return getContentSize().height - inner_->getContentSize().height;
}

float ScrollView::bottomPosition() const {
    return 0;
}

float ScrollView::clampY(float y) const {
    // std::clamp needs its lower bound not above the upper one. That holds because
    // setContentSize() keeps the inner container at least as tall as the view.
    return std::clamp(y, topPosition(), bottomPosition());
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::setContentSize(Size size) {
    // How far the content's top stands above the view's top; kept across the change.
    const float aboveTop =
        inner_->getPositionY() + inner_->getContentSize().height - getContentSize().height;
    Layout::setContentSize(size);
    // wantedInner_ keeps the size that was asked for, so a view that grows and later shrinks gets
    // the requested inner size back.
    const Size actual(std::max(wantedInner_.width, size.width),
                      std::max(wantedInner_.height, size.height));
    inner_->setContentSize(actual);
    // The view grows from 300 to 400 over content of 1000 resting at its top: aboveTop is 0, so y
    // goes from -700 to -600.
    float y = size.height + aboveTop - actual.height;
    // A drag, a coast or a bounce may be past an edge at this moment, and clamping would make the
    // content snap back in one step.
    if (!drag_.moving && motion_ != Motion::Bounce && motion_ != Motion::Inertia)
        y = clampY(y);
    setPositionY(y);
}

void ScrollView::setInnerContainerSize(Size size) {
    wantedInner_ = size;
    // Named with its class to bypass overrides: ListView's version would ask for another layout
    // while its own layout is calling this.
    ScrollView::setContentSize(getContentSize());
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
    // The position is taken as given, without clamping, so content can be left past an edge until
    // a later tap, drag or resize brings it back.
    stopScrolling();
    const Vec2 old = inner_->getPosition();
    if (position == old)
        return;
    inner_->setPosition(position);
    dispatchEvent(ScrollEventType::ContainerMoved);
}

void ScrollView::setPositionY(float y) {
    if (inner_->getPositionY() == y)
        return;
    inner_->setPositionY(y);
    dispatchEvent(ScrollEventType::ContainerMoved);
}

// ---- jumps and animated scrolls ------------------------------------------------------

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0);
}

void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100);
}

void ScrollView::jumpToPercentVertical(float percent) {
    // A pending layout can change the inner height, and with it the top position used below.
    refreshLayout();
    stopScrolling();
    const float top = topPosition();
    // 0 is the top and 100 the bottom: with the top at -700, 25 percent gives -525.
    setPositionY(top + (bottomPosition() - top) * percent / 100.0f);
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    scrollToPercentVertical(0, time, attenuated);
}

void ScrollView::scrollToBottom(float time, bool attenuated) {
    scrollToPercentVertical(100, time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    refreshLayout();
    if (time <= 0) {
        jumpToPercentVertical(percent);
        return;
    }
    const float top = topPosition();
    startAnimation(top + (bottomPosition() - top) * percent / 100.0f, time, attenuated);
}

void ScrollView::stopScrolling() {
    // Stops without sending ScrollingEnded; finishMotion() is the one that reports an end.
    motion_ = Motion::None;
    velocity_ = 0;
}

float ScrollView::getScrolledPercentVertical() const {
    const float top = topPosition();
    const float range = bottomPosition() - top;
    // Content no taller than the view has no range to divide by and counts as being at the top.
    if (range <= 0)
        return 0;
    return (inner_->getPositionY() - top) / range * 100.0f;
}

void ScrollView::startAnimation(float to, float time, bool attenuated) {
    motion_ = Motion::Animate;
    velocity_ = 0;
    animFrom_ = inner_->getPositionY();
    animTo_ = to;
    animTime_ = time;
    animElapsed_ = 0;
    animAttenuated_ = attenuated;
}

// ---- scrolling -----------------------------------------------------------------------

void ScrollView::dispatchEvent(ScrollEventType type) {
    if (eventCallback_) {
        EventCallback callback = eventCallback_;  // it may replace itself
        callback(this, type);
    }
}

void ScrollView::scrollTo(float y) {
    const float old = inner_->getPositionY();
    if (y == old)
        return;
    // The position is set before the events go out, so callbacks read the new one.
    inner_->setPositionY(y);
    showScrollBar();
    dispatchEvent(ScrollEventType::Scrolling);
    dispatchEvent(ScrollEventType::ContainerMoved);
    // Read after the callbacks, which may have resized the view or its content.
    const float top = topPosition(), bottom = bottomPosition();
    // An arrival comes from inside the range (or from the other edge), not from a
    // spring back over the same edge.
    if (old > top && old <= bottom && y <= top)
        dispatchEvent(ScrollEventType::ScrollToTop);
    // Going from -10 to 5 reports the bottom; springing back from 5 to 0 does not, because old is
    // not below the edge.
    if (old < bottom && old >= top && y >= bottom)
        dispatchEvent(ScrollEventType::ScrollToBottom);
}

void ScrollView::startInertia(float velocity) {
    motion_ = Motion::Inertia;
    velocity_ = velocity;
}

void ScrollView::settle() {
    const float y = inner_->getPositionY();
    const float target = clampY(y);
    // Without bouncing the content rests where it is. Otherwise ScrollingEnded waits until the
    // spring back is over.
    if (!bounce_ || y == target) {
        finishMotion();
        return;
    }
    motion_ = Motion::Bounce;
    velocity_ = 0;
    animFrom_ = y;
    animTo_ = target;
    animTime_ = kBounceTime;
    animElapsed_ = 0;
    // Sent last, so a callback that starts its own scroll replaces the bounce instead of being
    // overwritten by it. A y below the target means the content was pulled down past its top.
    dispatchEvent(y < target ? ScrollEventType::BounceTop : ScrollEventType::BounceBottom);
}

void ScrollView::finishMotion() {
    // Cleared before the event, so a callback can start the next scroll from here.
    motion_ = Motion::None;
    velocity_ = 0;
    dispatchEvent(ScrollEventType::ScrollingEnded);
}

void ScrollView::update(float dt) {
    clock_ += dt;
    // Keeps the last real frame length for releaseVelocity(), even if a frame of length 0 follows.
    if (dt > 0)
        lastDt_ = dt;
    refreshLayout();

    // A drag that began on a widget that has left the scene meanwhile will never hear
    // its end: end it here.
    if (drag_.active && drag_.source &&
        (drag_.sourceLife.expired() || !drag_.source->isRunning())) {
        // The life token was tested before isRunning(), so a destroyed source is not touched. The
        // content then coasts or settles as if the finger had lifted.
        release();
    }

    switch (motion_) {
        case Motion::None:
            break;
        case Motion::Inertia: {
            const float y = inner_->getPositionY();
            const bool past = y < topPosition() || y > bottomPosition();
            float to = y + velocity_ * dt;
            // Without bouncing, a step that would cross an edge lands on it and ends the motion,
            // whatever speed is left.
            if (!bounce_ && clampY(to) != to) {
                scrollTo(clampY(to));
                finishMotion();
                break;
            }
            scrollTo(to);
            // The exponential makes the slowdown independent of the frame rate. At 60 frames a
            // second the speed keeps about 95 percent per frame inside the range and about 72
            // percent past an edge.
            velocity_ *= std::exp(-dt / (past ? kOverscrollTau : kInertiaTau));
            if (std::abs(velocity_) < kStopSpeed)
                settle();
            break;
        }
        case Motion::Bounce:
        case Motion::Animate: {
            animElapsed_ += dt;
            const float t = animTime_ > 0 ? std::min(1.0f, animElapsed_ / animTime_) : 1.0f;
            const bool eased = motion_ == Motion::Bounce || animAttenuated_;
            const float share = eased ? easeOutCubic(t) : t;
            // The last step uses the target itself, so rounding in the formula cannot leave the
            // content just beside an edge.
            scrollTo(t >= 1 ? animTo_ : animFrom_ + (animTo_ - animFrom_) * share);
            if (t >= 1)
                finishMotion();
            break;
        }
    }

    // scrollTo() refills the hold, so the fade starts only once the content has been still for
    // kBarHold seconds.
    if (barHold_ > 0) {
        barHold_ -= dt;
    } else {
        barAlpha_ = std::max(0.0f, barAlpha_ - dt / kBarFade);
    }
}

// ---- touches -------------------------------------------------------------------------

void ScrollView::press(const Touch& touch, Widget* source) {
    if (!canScroll() || !isTouchEnabled() || !isEnabled())
        return;
    refreshLayout();
    stopScrolling();  // a finger on coasting content holds it
    drag_ = Drag{};
    drag_.active = true;
    drag_.touchId = touch.id;
    drag_.source = source;
    if (source)
        drag_.sourceLife = source->lifeToken();
    // Kept in the view's own space, so the drag threshold and the content's movement follow the
    // finger when the view is scaled.
    drag_.start = convertToNodeSpace(touch.location);
    samples_.clear();
}

void ScrollView::move(const Touch& touch) {
    const Vec2 now = convertToNodeSpace(touch.location);
    if (!drag_.moving) {
        if (now.distance(drag_.start) <= kDragThreshold)
            return;
        drag_.moving = true;
        // The touch is a drag, not a tap: whoever it began on lets go of it.
        if (drag_.source) {
            drag_.source->cancelTouch();
        } else {
            cancelTouch();
        }
        dispatchEvent(ScrollEventType::ScrollingBegan);
    }
    // Measured from the previous touch position, not from the start, so the content does not jump
    // by the threshold distance when the drag begins.
    const float dy = now.y - convertToNodeSpace(touch.previousLocation).y;
    const float from = inner_->getPositionY();
    const float top = topPosition(), bottom = bottomPosition();
    float to = from + dy;
    if (!bounce_) {
        to = clampY(to);
    } else if (dy < 0 && to < top) {
        // The part of the step inside the range counts in full, the rest by half: 4 points from
        // the top, a pull of 10 moves 4 + 6 * 0.5 = 7, ending 3 past the edge.
        const float inside = std::max(0.0f, from - top);
        to = from - inside - (-dy - inside) * kOverEdgeFactor;
    } else if (dy > 0 && to > bottom) {
        const float inside = std::max(0.0f, bottom - from);
        to = from + inside + (dy - inside) * kOverEdgeFactor;
    }
    std::erase_if(samples_, [&](const Sample& s) { return s.time < clock_ - kVelocityWindow; });
    // Records how far the content moved, not the finger, so a flick past an edge starts with the
    // damped speed.
    samples_.push_back({clock_, to - from});
    scrollTo(to);
}

void ScrollView::release() {
    if (!drag_.active)
        return;
    const bool wasMoving = drag_.moving;
    // The drag is cleared before any motion starts, so callbacks sent from here already see the
    // view as free.
    drag_ = Drag{};
    if (!wasMoving) {
        // A tap. Content left past an edge (by a jump) springs back now.
        const float y = inner_->getPositionY();
        if (bounce_ && y != clampY(y))
            settle();
        return;
    }
    const float velocity = inertia_ ? releaseVelocity() : 0.0f;
    samples_.clear();
    if (std::abs(velocity) >= kStopSpeed) {
        startInertia(velocity);
    } else {
        settle();
    }
}

float ScrollView::releaseVelocity() const {
    float sum = 0;
    double oldest = clock_;
    bool any = false;
    for (const Sample& s : samples_) {
        // Samples are dropped in move() as new ones arrive, so a finger that stops and then lifts
        // leaves old ones behind. Skipping them here gives speed 0 and no coasting.
        if (s.time < clock_ - kVelocityWindow - 1e-9)
            continue;
        sum += s.dy;
        oldest = std::min(oldest, s.time);
        any = true;
    }
    if (!any)
        return 0;
    // Each sample stands for a frame's worth of motion, hence the extra frame.
    const double span = clock_ - oldest + lastDt_;
    // Three samples of 10 points at 60 frames a second, the last from this frame, span 2/60 + 1/60
    // = 0.05 seconds, giving 600 points a second. Without the extra frame a lone fresh sample
    // would have a span of 0.
    return std::clamp(static_cast<float>(sum / span), -kMaxSpeed, kMaxSpeed);
}

bool ScrollView::onTouchBegan(const Touch& touch) {
    if (drag_.active)
        return false;  // already held through a widget inside (or another finger)
    if (!Layout::onTouchBegan(touch))
        return false;
    // press() ignores the touch when the view cannot scroll, but the touch is claimed all the
    // same.
    press(touch, nullptr);
    return true;
}

void ScrollView::onTouchMoved(const Touch& touch) {
    Layout::onTouchMoved(touch);
    if (drag_.active && !drag_.source && touch.id == drag_.touchId)
        move(touch);
}

void ScrollView::onTouchEnded(const Touch& touch) {
    Layout::onTouchEnded(touch);
    if (drag_.active && !drag_.source && touch.id == drag_.touchId)
        release();
}

void ScrollView::onTouchCancelled(const Touch& touch) {
    Layout::onTouchCancelled(touch);
    // A cancelled touch ends the drag like a lifted finger, so the content can still coast or
    // spring back.
    if (drag_.active && !drag_.source && touch.id == drag_.touchId)
        release();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    if (type == TouchEventType::Began) {
        // The first touch holds the view; a second finger on another widget inside does not take
        // over the drag.
        if (!drag_.active)
            press(touch, sender);
        return;
    }
    if (!drag_.active || drag_.source != sender || touch.id != drag_.touchId)
        return;
    if (type == TouchEventType::Moved) {
        move(touch);
    } else {
        release();
    }
}

bool ScrollView::onMouseWheel(Vec2, float dy) {
    if (!canScroll() || !isTouchEnabled())
        return false;
    refreshLayout();
    // During a drag the wheel is used up without effect, so the two do not fight over the
    // position.
    if (drag_.moving)
        return true;
    stopScrolling();
    const float y = inner_->getPositionY();
    // Wheel away from the player (dy > 0) shows what lies above: the content moves down.
    scrollTo(clampY(y - dy * kWheelStep));
    return true;
}

void ScrollView::onExit() {
    // Leaving the scene drops the drag without coasting or a ScrollingEnded event.
    drag_ = Drag{};
    samples_.clear();
    Layout::onExit();
}

// ---- drawing -------------------------------------------------------------------------

void ScrollView::showScrollBar() {
    barAlpha_ = 1;
    barHold_ = kBarHold;
}

void ScrollView::visit(RenderQueue& queue, const VisitState& parent) {
    refreshLayout();
    // The bar is queued after the panel and its children, so that it lies over them.
    Layout::visit(queue, parent);
    if (!scrollBar_ || barAlpha_ <= 0 || !isVisible())
        return;
    const AffineTransform world = parent.parentToWorld * getNodeToParentTransform();
    const auto opacity = static_cast<std::uint8_t>(getOpacity() * parent.opacity / 255);
    drawScrollBar(queue, world, opacity);
}

void ScrollView::drawScrollBar(RenderQueue& queue, const AffineTransform& world,
                               std::uint8_t opacity) {
    const Size view = getContentSize();
    const float innerHeight = inner_->getContentSize().height;
    if (innerHeight <= view.height || view.height <= 2 * kBarMargin)
        return;
    const float track = view.height - 2 * kBarMargin;
    // The bar's share of the track is the view's share of the content: 292 * 300 / 1000 = 87.6.
    // Long content stops at kBarMinLength, and in a very short view the track itself is the limit.
    const float length =
        std::min(track, std::max(kBarMinLength, track * view.height / innerHeight));
    // Past an edge the percentage leaves 0 to 100; clamping keeps the bar inside its track.
    const float share = std::clamp(getScrolledPercentVertical() / 100.0f, 0.0f, 1.0f);
    const float barTop = view.height - kBarMargin - share * (track - length);
    const float x1 = view.width - kBarMargin, x0 = x1 - kBarWidth;
    const Vec2 points[4] = {world.apply({x0, barTop - length}), world.apply({x1, barTop - length}),
                            world.apply({x0, barTop}), world.apply({x1, barTop})};
    static const int kQuad[6] = {0, 1, 2, 2, 1, 3};
    const auto alpha = static_cast<std::uint8_t>(kBarOpacity * barAlpha_ * opacity / 255.0f);
    queue.addTriangles(points, kQuad, Color4B(0, 0, 0, alpha));
}

}  // namespace engine::ui
