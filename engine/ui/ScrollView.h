#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Layout.h"

namespace engine::ui {

enum class ScrollDirection { None, Vertical };

enum class ScrollEventType {
    ScrollToTop,     // a scrolling move reached the top edge from below it
    ScrollToBottom,  // a scrolling move reached the bottom edge from above it
    Scrolling,       // the content moved by a drag, inertia, a bounce, the wheel or scrollTo*
    BounceTop,       // the content, pulled past the top edge, starts springing back
    BounceBottom,    // the same at the bottom edge
    ContainerMoved,  // the inner container's position changed, for whatever reason
    ScrollingBegan,  // a drag started moving the content
    ScrollingEnded,  // the content came to rest after a drag, inertia, bounce or scrollTo*
};

// A clipped view onto a larger inner container that the player drags vertically.
//
// Geometry: children go into getInnerContainer(), a panel anchored at its bottom-left
// inside the view (it is the view's own child: remove content from it, not from the
// view). It is at least as large as the view. Its vertical position y runs
// from view height - inner height (the top of the content at the top of the view: "at
// the top", 0 %) to 0 (its bottom at the bottom of the view: "at the bottom", 100 %).
// Resizing the inner container keeps its top edge where it was, so rows appended at
// the end do not move what is shown.
//
// Motion: a drag moves the content with the finger once it has moved more than
// kDragThreshold points; past an edge it follows at half speed when bounce is on and
// stops at the edge when it is off. On release the content coasts on (inertia) and
// slows down; with bounce on, content past an edge springs back. The mouse wheel moves
// it kWheelStep points per notch, without going past an edge. Time is that of the
// director's scheduler: the view updates every frame while it is in the running scene.
//
// A drag that begins on a widget inside the view (a button in a row) reaches the view
// through Widget's touch propagation: once it moves past the threshold the view cancels
// the widget's touch (it reports Canceled and does not click) and scrolls.
//
// Jumps (jumpTo*, setInnerContainerPosition) move the content at once, stopping any
// motion; they report ContainerMoved only. The optional scroll bar (on by default) is a
// thin bar at the right edge, shown while the content moves.
class ScrollView : public Layout {
  public:
    using EventCallback = std::function<void(ScrollView* sender, ScrollEventType type)>;

    static constexpr float kDragThreshold = 10;  // points the finger moves before a drag
    static constexpr float kWheelStep = 60;      // points per wheel notch

    ScrollView();
    ~ScrollView() override;

    static std::unique_ptr<ScrollView> create() { return std::make_unique<ScrollView>(); }

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_; }
    // At least the view's size in both directions.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const;

    // The view's own size; the inner container grows with it if smaller.
    void setContentSize(Size size) override;

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }

    void jumpToTop();
    void jumpToBottom();
    // 0: top, 100: bottom.
    void jumpToPercentVertical(float percent);
    // Animated over time seconds; attenuated: slowing down towards the end, else at an
    // even speed. A time of 0 or less jumps.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    // Stops inertia, bouncing and animated scrolls where they are.
    void stopScrolling();
    // Where the content is, 0 (top) to 100 (bottom); outside while past an edge; 0 when
    // the content is no taller than the view.
    float getScrolledPercentVertical() const;

    bool isDragging() const { return drag_.moving; }
    // A finger is down on the view or on a widget inside it (it may not have moved yet).
    bool isTouchHeld() const { return drag_.active; }
    // Dragging, coasting, bouncing or running an animated scroll.
    bool isScrolling() const { return drag_.moving || motion_ != Motion::None; }

    // One callback; setting another replaces it.
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    void update(float dt) override;
    void visit(RenderQueue& queue, const VisitState& parent) override;
    void onExit() override;

  protected:
    bool onTouchBegan(const Touch& touch) override;
    void onTouchMoved(const Touch& touch) override;
    void onTouchEnded(const Touch& touch) override;
    void onTouchCancelled(const Touch& touch) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;
    bool onMouseWheel(Vec2 location, float dy) override;

    // Brings the content up to date before it is measured, moved or drawn (a list view
    // lays out its items here).
    virtual void refreshLayout() {}

    void dispatchEvent(ScrollEventType type);
    float topPosition() const;     // y at the top
    float bottomPosition() const;  // y at the bottom (0)

  private:
    enum class Motion { None, Inertia, Bounce, Animate };
    struct Drag {
        bool active = false;  // a touch is held on the view or on a widget inside it
        bool moving = false;  // past the threshold: the content follows the finger
        int touchId = -1;
        Widget* source = nullptr;  // the widget the touch began on (nullptr: the view)
        std::weak_ptr<const void> sourceLife;
        Vec2 start;  // in the view's space
    };
    struct Sample {
        double time;
        float dy;
    };

    void press(const Touch& touch, Widget* source);
    void move(const Touch& touch);
    void release();
    // Moves the content to y as part of a scroll: Scrolling, ContainerMoved, arrivals.
    void scrollTo(float y);
    void setPositionY(float y);
    void startInertia(float velocity);
    // Springs back when past an edge (with bounce on), else comes to rest.
    void settle();
    void startAnimation(float to, float time, bool attenuated);
    void finishMotion();
    float releaseVelocity() const;
    float clampY(float y) const;
    bool canScroll() const { return direction_ != ScrollDirection::None; }
    void showScrollBar();
    void drawScrollBar(RenderQueue& queue, const AffineTransform& world, std::uint8_t opacity);

    Layout* inner_ = nullptr;
    Size wantedInner_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounce_ = false;
    bool inertia_ = true;
    bool scrollBar_ = true;
    EventCallback eventCallback_;

    Drag drag_;
    std::vector<Sample> samples_;
    double clock_ = 0;
    float lastDt_ = 1.0f / 60.0f;

    Motion motion_ = Motion::None;
    float velocity_ = 0;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0, animElapsed_ = 0;
    bool animAttenuated_ = false;

    float barAlpha_ = 0;  // 0..1
    float barHold_ = 0;   // seconds the bar stays fully shown
};

}  // namespace engine::ui
