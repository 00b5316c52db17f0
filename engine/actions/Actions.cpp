/*
 * Implements the concrete actions: property changes that interpolate from the value read at start,
 * one-shot actions, and compositions that drive inner actions. A composition starts its inner
 * actions, maps its own 0..1 time to theirs and stops them. Stopping clears target_, and since an
 * inner update can run a callback or remove the node, the compositions test target_ again after
 * such a call before going on. Apart from RepeatForever, which steps its inner action in seconds,
 * they call the inner update directly.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    // The clamp keeps the result between a and b, so it fits a byte even when t leaves 0..1.
    // Rounding is to nearest: 0 to 255 at 0.5 is 127.5 and gives 128.
    return static_cast<std::uint8_t>(std::lround(lerp(a, b, std::clamp(t, 0.0f, 1.0f))));
}

}  // namespace

// ---- over time ----------------------------------------------------------------------

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_)
        target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

void MoveBy::startWithTarget(Node* target) {
    // The base call must come first, as it reads from_. The goal is worked out anew at each start,
    // so a repeated MoveBy goes on from where the last round ended.
    MoveTo::startWithTarget(target);
    to_ = from_ + delta_;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at construction, so a fade inside a Sequence begins from the opacity the
    // earlier actions left.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_)
        target_->setOpacity(lerpByte(from_, to_, t));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_)
        target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) {
        target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t),
                           lerpByte(from_.b, to_.b, t)});
    }
}

// ---- at once ------------------------------------------------------------------------

void CallFunc::update(float) {
    if (target_ && fn_) {
        // A copy: the function may stop this action, which must not destroy it mid-call.
        std::function<void()> fn = fn_;
        fn();
    }
}

void RemoveSelf::update(float) {
    if (target_)
        target_->removeFromParent();
}

void Show::update(float) {
    if (target_)
        target_->setVisible(true);
}

void Hide::update(float) {
    if (target_)
        target_->setVisible(false);
}

// ---- composition --------------------------------------------------------------------

namespace {

float totalDuration(const std::vector<std::unique_ptr<FiniteTimeAction>>& actions) {
    float sum = 0;
    for (const auto& a : actions)
        sum += a->getDuration();
    return sum;
}

float longestDuration(const std::vector<std::unique_ptr<FiniteTimeAction>>& actions) {
    float longest = 0;
    for (const auto& a : actions)
        longest = std::max(longest, a->getDuration());
    return longest;
}

}  // namespace

Sequence::Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions)), actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
    float start = 0;
    // Start times are running sums: durations of 1, 2 and 0.5 s start at 0, 1 and 3.
    for (const auto& a : actions_) {
        starts_.push_back(start);
        start += a->getDuration();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Just the current action can be running: earlier ones were stopped on finishing, and later
    // ones have not started.
    if (current_ < actions_.size() && currentStarted_)
        actions_[current_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    const float now = t * duration_;
    // One update can pass several actions. With 1 s, an instant and 2 s, t = 0.5 means now = 1.5:
    // the first gets its final 1, the instant fires, and the third starts and gets (1.5 - 1) / 2 =
    // 0.25. At t = 1 all that remain are finished in order, whatever rounding did to now.
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        const float start = starts_[current_], length = a->getDuration();
        // The tolerance absorbs the rounding of float frame times.
        if (t >= 1.0f || now + 1e-6f >= start + length) {
            a->update(1.0f);
            // The action may have stopped this sequence (a callback, a removed node).
            if (!target_)
                return;
            a->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        a->update(length > 0 ? (now - start) / length : 1.0f);
        return;
    }
}

Spawn::Spawn(std::vector<std::unique_ptr<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions)), actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Cleared at each start so that a repeated Spawn runs all its actions again.
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_)
        a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i])
            actions_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i])
            continue;
        const float length = actions_[i]->getDuration();
        // Shorter actions end early and are stopped once: with 1 s and 4 s at t = 0.5, now is 2,
        // so the first gets 1 and the second 0.5.
        const float local = (t >= 1.0f || length <= 0) ? 1.0f : std::min(1.0f, now / length);
        actions_[i]->update(local);
        if (!target_)
            return;
        if (local >= 1.0f) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

Repeat::Repeat(std::unique_ptr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action ? action->getDuration() * static_cast<float>(times) : 0),
      inner_(std::move(action)),
      times_(inner_ ? times : 0) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    if (inner_ && times_ > 0)
        inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round the inner action has been stopped already.
    if (inner_ && completed_ < times_)
        inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!inner_)
        return;
    const float length = inner_->getDuration();
    const float now = t * duration_;
    // Finishes each round that now has passed, giving it its final state before the next one
    // starts. Three rounds of 2 s at now = 5 complete two, and the third gets (5 - 4) / 2 = 0.5
    // below. A zero length runs all its rounds here, so the division below never sees it.
    while (target_ && completed_ < times_ &&
           (t >= 1.0f || length <= 0 || now >= static_cast<float>(completed_ + 1) * length)) {
        inner_->update(1.0f);
        if (!target_)
            return;
        inner_->stop();
        if (++completed_ < times_)
            inner_->startWithTarget(target_);
    }
    if (target_ && completed_ < times_) {
        inner_->update((now - static_cast<float>(completed_) * length) / length);
    }
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_)
        inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_)
        inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_)
        return;
    inner_->step(dt);
    // The step may have run a callback that stopped this action; restarting would bind the inner
    // one to a node again.
    if (!target_ || !inner_->isDone())
        return;
    // Start over, carrying the time that ran past the end into the next round.
    const float over = inner_->getElapsed() - inner_->getDuration();
    inner_->startWithTarget(target_);
    if (over > 0 && inner_->getDuration() > 0) {
        // Whole rounds inside the excess are dropped, not played: 2.3 s over a 1 s action steps
        // the new round by about 0.3 s.
        inner_->step(std::fmod(over, inner_->getDuration()));
    }
}

// ---- easing ---------------------------------------------------------------------------

Ease::Ease(std::unique_ptr<ActionInterval> action, Kind kind, float rate)
    : ActionInterval(action ? action->getDuration() : 0),
      inner_(std::move(action)),
      kind_(kind),
      rate_(rate) {}

void Ease::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_)
        inner_->startWithTarget(target);
}

void Ease::stop() {
    if (inner_)
        inner_->stop();
    ActionInterval::stop();
}

void Ease::update(float t) {
    if (!inner_)
        return;
    float eased = t;
    // Each curve keeps 0 at 0 and 1 at 1 for a positive rate. With rate 2, In turns 0.5 into 0.25
    // and Out turns it into 0.75; InOut joins two half-size curves at 0.5, turning 0.25 into 0.125
    // and 0.75 into 0.875.
    switch (kind_) {
        case Kind::In:
            eased = std::pow(t, rate_);
            break;
        case Kind::Out:
            eased = 1.0f - std::pow(1.0f - t, rate_);
            break;
        case Kind::InOut:
            eased = t < 0.5f ? 0.5f * std::pow(2.0f * t, rate_)
                             : 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), rate_);
            break;
    }
    inner_->update(eased);
}

}  // namespace engine
