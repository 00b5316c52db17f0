/*
 * Defines changes to a node that run over time or at once, and wrappers that chain, combine,
 * repeat or re-time other actions. The create functions return a unique_ptr, which is moved into a
 * wrapper such as Sequence, so an animation is one tree that frees its parts with it. An action is
 * started on a node with startWithTarget and then driven by update(t), while RepeatForever is
 * driven by step(dt). Wrappers also override stop, since they may have an inner action to end.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

// ---- over time --------------------------------------------------------------------------

class MoveTo : public ActionInterval {
  public:
    MoveTo(float duration, Vec2 to) : ActionInterval(duration), to_(to) {}
    static std::unique_ptr<MoveTo> create(float d, Vec2 to) {
        return std::make_unique<MoveTo>(d, to);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 from_, to_;
};

// Reuses MoveTo's update and differs in how it starts. The constructor hands the offset to the
// base as to_, so to_ is no destination until startWithTarget has run.
class MoveBy : public MoveTo {
  public:
    MoveBy(float duration, Vec2 delta) : MoveTo(duration, delta), delta_(delta) {}
    static std::unique_ptr<MoveBy> create(float d, Vec2 by) {
        return std::make_unique<MoveBy>(d, by);
    }
    void startWithTarget(Node* target) override;

  private:
    // Kept apart from to_ so that the offset outlasts a start and the action can run again, as
    // inside a Repeat: an offset of 10 from x = 5 leads to 15, and a second round to 25.
    Vec2 delta_;
};

class FadeTo : public ActionInterval {
  public:
    FadeTo(float duration, std::uint8_t to) : ActionInterval(duration), to_(to) {}
    static std::unique_ptr<FadeTo> create(float d, std::uint8_t to) {
        return std::make_unique<FadeTo>(d, to);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    std::uint8_t from_ = 255, to_;
};

// A factory without state: the result is a plain FadeTo towards 255, the top of the uint8_t range.
// No start value of 0 is passed along.
struct FadeIn {
    static std::unique_ptr<FadeTo> create(float d) { return std::make_unique<FadeTo>(d, 255); }
};
struct FadeOut {
    static std::unique_ptr<FadeTo> create(float d) { return std::make_unique<FadeTo>(d, 0); }
};

class ScaleTo : public ActionInterval {
  public:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), toX_(sx), toY_(sy) {}
    static std::unique_ptr<ScaleTo> create(float d, float s) {
        return std::make_unique<ScaleTo>(d, s, s);
    }
    static std::unique_ptr<ScaleTo> create(float d, float sx, float sy) {
        return std::make_unique<ScaleTo>(d, sx, sy);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

class TintTo : public ActionInterval {
  public:
    TintTo(float duration, Color3B to) : ActionInterval(duration), to_(to) {}
    static std::unique_ptr<TintTo> create(float d, Color3B to) {
        return std::make_unique<TintTo>(d, to);
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B from_, to_;
};

class DelayTime : public ActionInterval {
  public:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    static std::unique_ptr<DelayTime> create(float d) { return std::make_unique<DelayTime>(d); }
    void update(float) override {}
};

// ---- at once ----------------------------------------------------------------------------

class CallFunc : public ActionInstant {
  public:
    // The callable lives as long as the action, so whatever it captures by reference must still
    // exist when update runs. std::function needs a copyable callable, which rules out a lambda
    // that captures a unique_ptr.
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static std::unique_ptr<CallFunc> create(std::function<void()> fn) {
        return std::make_unique<CallFunc>(std::move(fn));
    }
    void update(float) override;

  private:
    std::function<void()> fn_;
};

// Removes the node from its parent, with cleanup.
class RemoveSelf : public ActionInstant {
  public:
    static std::unique_ptr<RemoveSelf> create() { return std::make_unique<RemoveSelf>(); }
    void update(float) override;
};

class Show : public ActionInstant {
  public:
    static std::unique_ptr<Show> create() { return std::make_unique<Show>(); }
    void update(float) override;
};

class Hide : public ActionInstant {
  public:
    static std::unique_ptr<Hide> create() { return std::make_unique<Hide>(); }
    void update(float) override;
};

// ---- composition --------------------------------------------------------------------

// Runs its actions one after the other; the time left over when one ends goes to the
// next, so a sequence ends exactly at the sum of its durations.
class Sequence : public ActionInterval {
  public:
    explicit Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> actions);
    // Accepts a mix of action types: each pointer converts to the base type as it is pushed, and
    // the comma fold pushes from left to right, so argument order is running order. A braced list
    // would have to copy the pointers, which unique_ptr forbids.
    template <class... A>
    static std::unique_ptr<Sequence> create(std::unique_ptr<A>... actions) {
        std::vector<std::unique_ptr<FiniteTimeAction>> list;
        (list.push_back(std::move(actions)), ...);
        return std::make_unique<Sequence>(std::move(list));
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<std::unique_ptr<FiniteTimeAction>> actions_;
    std::vector<float> starts_;  // start time of each action
    std::size_t current_ = 0;    // first action not yet finished
    // Needed beside current_, because index 0 alone cannot tell a first action that is running
    // from one yet to be started.
    bool currentStarted_ = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    explicit Spawn(std::vector<std::unique_ptr<FiniteTimeAction>> actions);
    template <class... A>
    static std::unique_ptr<Spawn> create(std::unique_ptr<A>... actions) {
        std::vector<std::unique_ptr<FiniteTimeAction>> list;
        (list.push_back(std::move(actions)), ...);
        return std::make_unique<Spawn>(std::move(list));
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<std::unique_ptr<FiniteTimeAction>> actions_;
    // Children can end before the whole does: next to a 3 second action, one of 1 second is over
    // after a third of the time.
    std::vector<bool> finished_;
};

// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
  public:
    // One inner object serves all the rounds, with no copy per round, so it has to be able to
    // start afresh after it has ended.
    Repeat(std::unique_ptr<FiniteTimeAction> action, unsigned times);
    static std::unique_ptr<Repeat> create(std::unique_ptr<FiniteTimeAction> a, unsigned times) {
        return std::make_unique<Repeat>(std::move(a), times);
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::unique_ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public Action {
  public:
    explicit RepeatForever(std::unique_ptr<ActionInterval> action) : inner_(std::move(action)) {}
    static std::unique_ptr<RepeatForever> create(std::unique_ptr<ActionInterval> a) {
        return std::make_unique<RepeatForever>(std::move(a));
    }
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    // Works on elapsed time instead of update's fraction, because an endless action has no total
    // duration to take a fraction of.
    void step(float dt) override;

  private:
    std::unique_ptr<ActionInterval> inner_;
};

// ---- easing ---------------------------------------------------------------------------

// Runs an action on a curved time scale: t^rate (in), 1-(1-t)^rate (out), or both halves.
class Ease : public ActionInterval {
  public:
    // With rate 2 at t = 0.25, In gives 0.0625 and Out gives 0.4375. Both map 0 to 0 and 1 to 1
    // for a positive rate, so easing changes the pace but not the end points.
    enum class Kind { In, Out, InOut };
    Ease(std::unique_ptr<ActionInterval> action, Kind kind, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::unique_ptr<ActionInterval> inner_;
    Kind kind_;
    float rate_;
};

struct EaseIn {
    static std::unique_ptr<Ease> create(std::unique_ptr<ActionInterval> a, float rate) {
        return std::make_unique<Ease>(std::move(a), Ease::Kind::In, rate);
    }
};
struct EaseOut {
    static std::unique_ptr<Ease> create(std::unique_ptr<ActionInterval> a, float rate) {
        return std::make_unique<Ease>(std::move(a), Ease::Kind::Out, rate);
    }
};
struct EaseInOut {
    static std::unique_ptr<Ease> create(std::unique_ptr<ActionInterval> a, float rate) {
        return std::make_unique<Ease>(std::move(a), Ease::Kind::InOut, rate);
    }
};

}  // namespace engine
