#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine::ui {

// The phases a widget reports to its touch callback. Canceled: the touch ended outside
// the widget, was taken over by a scroll view it sits in, or was cancelled by the
// dispatcher; no click follows.
enum class TouchEventType { Began, Moved, Ended, Canceled };

// Where a widget's picture comes from: a picture file (Local) or a frame of the
// SpriteFrameCache, loaded from an atlas index (Plist).
enum class TextureResType { Local, Plist };

// A node that takes touches. While it is touch enabled and in the running scene it has
// one touch listener with scene-graph priority (front-most first), registered when it
// enters the scene and removed when it leaves.
//
// A touch is claimed when it begins on the widget (Node::hitTest: the content rectangle
// through the node's scale, every ancestor visible, no clipping ancestor cutting the
// point off), the widget and every widget above it are enabled, and the widget is touch
// enabled. A claimed touch is swallowed by default: listeners behind the widget never
// see it. The widget is highlighted while the finger is on it; a touch that ends on
// it reports Ended and then fires the click callback, one that ends elsewhere reports
// Canceled.
//
// Every phase is also passed up to the nearest ancestor widget (unless propagation is
// turned off), so that a scroll view under a button can take the touch over when the
// finger starts dragging: it calls cancelTouch() on the button, which then reports
// Canceled, never clicks, and keeps passing the rest of the touch up.
//
// Looks: "bright" selects the normal look, not bright the disabled look;
// setEnabled(e) also sets bright to e, so a widget that should stay bright while
// disabled calls setBright(true) afterwards.
//
// Widgets are anchored at their centre (panels and lists at their bottom-left) and
// cascade their opacity and colour to their children by default.
class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    Widget();
    ~Widget() override;

    static std::unique_ptr<Widget> create() { return std::make_unique<Widget>(); }

    // Off by default for plain widgets and panels; buttons, scroll views and edit
    // boxes switch it on.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isPropagateTouchEvents() const { return propagate_; }

    // One callback of each kind; setting another replaces it.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // World positions of the current or last touch.
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }
    bool isTouchInProgress() const { return touching_; }

    // Ends the current touch for this widget as Canceled (no click). The rest of the
    // touch still goes up to the ancestor widgets, which is how a scroll view keeps
    // dragging a list whose drag began on a button. Does nothing without a touch.
    void cancelTouch();

    void onEnter() override;
    void onExit() override;

  protected:
    // Listener callbacks; overrides call the base version.
    virtual bool onTouchBegan(const Touch& touch);
    virtual void onTouchMoved(const Touch& touch);
    virtual void onTouchEnded(const Touch& touch);
    virtual void onTouchCancelled(const Touch& touch);

    // The mouse wheel over the widget (dy > 0: away from the player, "scroll up");
    // true stops the wheel event here. The default lets it go on.
    virtual bool onMouseWheel(Vec2 location, float dy);

    // A descendant widget's touch, passed up (see the class comment). The default
    // passes it further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch);

    // A touch ended on the widget: reports Ended, then fires the click callback.
    // Overrides (an edit box takes focus, a web view follows a link) call it first.
    virtual void onTapped();

    // The look changed: highlighted, bright or enabled was set.
    virtual void onPressStateChanged() {}

    // The nearest ancestor that is a widget, or nullptr.
    Widget* getParentWidget() const;
    void fire(TouchEventType type);

  private:
    void passUp(TouchEventType type, const Touch& touch);
    void updateListener();
    void removeListener();
    bool ancestorsEnabled() const;

    std::shared_ptr<TouchListener> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool touching_ = false;
    bool touchCancelled_ = false;  // taken over: the rest of the touch only passes up
    int touchId_ = -1;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
};

}  // namespace engine::ui
