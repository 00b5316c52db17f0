#pragma once

#include <memory>

namespace engine {

class Node;

// Something that changes a node over time. Actions are owned by the action manager
// while they run; a node's actions stop when the node is cleaned up, and an action that
// was stopped never touches its node again.
class Action {
  public:
    static constexpr int kInvalidTag = -1;

    virtual ~Action() = default;

    // Binds the action to a node and starts it from the beginning.
    virtual void startWithTarget(Node* target);
    // Unbinds the action from its node.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds.
    virtual void step(float dt) = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;

  private:
    int tag_ = kInvalidTag;
};

// An action with a known duration; update(t) sets its state at time t in 0..1.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    // Sets the state at normalised time t (0 start, 1 end).
    virtual void update(float t) = 0;

  protected:
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
};

// Runs over its duration; the first step after starting already moves it forward.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(elapsed_); }

  protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    double elapsed_ = 0;  // double, so that many small frame times add up exactly enough
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

  protected:
    ActionInstant() : FiniteTimeAction(0) {}

  private:
    bool done_ = false;
};

}  // namespace engine
