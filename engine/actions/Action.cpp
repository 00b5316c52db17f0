/*
 * Binds actions to their node and turns frame times into the 0..1 value passed to update: 0.5 s
 * into a 2 s interval gives 0.25, while a zero duration or an instant gives 1.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1.0f);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace engine
