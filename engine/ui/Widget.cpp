/*
 * Follows one touch at a time from the dispatcher and turns it into highlights, reports and
 * clicks. The listener exists only while the widget is touch enabled and running, and
 * updateListener() keeps it so. Each touch handler passes its phase to the ancestors before acting
 * on it, since one of them may call cancelTouch() in response. The handler therefore tests
 * touchCancelled_ after passUp() and stays silent if it is set.
 */
#include "engine/ui/Widget.h"

#include "engine/scene/Director.h"

namespace engine::ui {

Widget::Widget() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Widget::~Widget() {
    // The listener's callbacks hold this, so it must not outlive the widget.
    removeListener();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    updateListener();
}

// A touch already held goes on; onTouchEnded() tests enabled_ again, so a widget disabled
// meanwhile reports Canceled instead of clicking.
void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    bright_ = enabled;
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    // onTouchMoved() calls this on every move; only real changes reach onPressStateChanged().
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_)
        listener_->setSwallowTouches(swallow);
}

void Widget::onEnter() {
    Node::onEnter();
    // Has to follow Node::onEnter(), as no listener is registered unless isRunning() holds.
    updateListener();
}

void Widget::onExit() {
    removeListener();
    touching_ = false;
    touchCancelled_ = false;
    setHighlighted(false);
    Node::onExit();
}

// Brings the listener in line with the current state; calling it again without a change does
// nothing.
void Widget::updateListener() {
    if (!touchEnabled_ || !isRunning()) {
        removeListener();
        return;
    }
    if (listener_)
        return;
    listener_ = TouchListener::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
    listener_->onMouseWheel = [this](Vec2 location, float dy) {
        // Wheel events do not pass through onTouchBegan(), so the enabled tests are made here for
        // every override.
        return enabled_ && ancestorsEnabled() && onMouseWheel(location, dy);
    };
    Director::getInstance()->getTouchDispatcher().addListenerWithSceneGraphPriority(listener_,
                                                                                    this);
}

void Widget::removeListener() {
    if (!listener_)
        return;
    Director::getInstance()->getTouchDispatcher().removeListener(listener_.get());
    listener_.reset();
    // Left set, touching_ would make onTouchBegan() refuse all later touches.
    if (touching_) {
        // The touch will not come back to this widget.
        touching_ = false;
        touchCancelled_ = false;
        setHighlighted(false);
    }
}

bool Widget::ancestorsEnabled() const {
    for (Widget* w = getParentWidget(); w; w = w->getParentWidget()) {
        if (!w->enabled_)
            return false;
    }
    return true;
}

Widget* Widget::getParentWidget() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p))
            return w;
    }
    return nullptr;
}

void Widget::fire(TouchEventType type) {
    if (touchCallback_) {
        // A copy: the callback may replace itself.
        TouchCallback callback = touchCallback_;
        callback(this, type);
    }
}

void Widget::passUp(TouchEventType type, const Touch& touch) {
    if (!propagate_)
        return;
    if (Widget* parent = getParentWidget())
        parent->interceptTouchEvent(type, this, touch);
}

// Keeps the original sender on the way up, so the ancestor that takes over knows which widget to
// cancel.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
    if (!propagate_)
        return;
    if (Widget* parent = getParentWidget())
        parent->interceptTouchEvent(type, sender, touch);
}

bool Widget::onTouchBegan(const Touch& touch) {
    // While one finger is held, a second one is refused.
    if (touching_ || !touchEnabled_ || !enabled_ || !isRunning() || !ancestorsEnabled() ||
        !hitTest(touch.location)) {
        return false;
    }
    // Set before passUp(), because cancelTouch() ignores a widget without a touch.
    touching_ = true;
    touchCancelled_ = false;
    touchId_ = touch.id;
    touchBegan_ = touchMoved_ = touch.location;
    passUp(TouchEventType::Began, touch);
    // Still claims the touch when an ancestor took it over at once; otherwise its later phases
    // would not arrive here to be passed up.
    if (touchCancelled_)
        return true;
    setHighlighted(true);
    fire(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(const Touch& touch) {
    if (!touching_ || touch.id != touchId_)
        return;
    touchMoved_ = touch.location;
    passUp(TouchEventType::Moved, touch);
    if (touchCancelled_)
        return;
    // Sliding off the widget removes the highlight and sliding back restores it.
    setHighlighted(hitTest(touch.location));
    fire(TouchEventType::Moved);
}

void Widget::onTouchEnded(const Touch& touch) {
    if (!touching_ || touch.id != touchId_)
        return;
    touchEnded_ = touch.location;
    passUp(TouchEventType::Ended, touch);
    // Cleared after passUp(), so an ancestor can still cancel at this point, but before the
    // callbacks, which may see the touch as finished.
    touching_ = false;
    // cancelTouch() has already reported Canceled; going on would report a second outcome.
    if (touchCancelled_) {
        touchCancelled_ = false;
        return;
    }
    const bool inside = enabled_ && hitTest(touch.location);
    setHighlighted(false);
    if (inside) {
        onTapped();
    } else {
        fire(TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(const Touch& touch) {
    if (!touching_ || touch.id != touchId_)
        return;
    touchEnded_ = touch.location;
    passUp(TouchEventType::Canceled, touch);
    touching_ = false;
    if (touchCancelled_) {
        touchCancelled_ = false;
        return;
    }
    setHighlighted(false);
    fire(TouchEventType::Canceled);
}

bool Widget::onMouseWheel(Vec2, float) {
    return false;
}

void Widget::onTapped() {
    fire(TouchEventType::Ended);
    // Read after Ended is reported, so a click callback set by the touch callback is the one that
    // runs.
    if (clickCallback_) {
        ClickCallback callback = clickCallback_;
        callback(this);
    }
}

// touching_ stays set so that later phases keep going up; the flag makes a second call do nothing,
// so Canceled is reported once.
void Widget::cancelTouch() {
    if (!touching_ || touchCancelled_)
        return;
    touchCancelled_ = true;
    setHighlighted(false);
    fire(TouchEventType::Canceled);
}

}  // namespace engine::ui
