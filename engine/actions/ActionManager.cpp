/*
 * Owns the running actions in one list and steps them in the order they were added. Removal has
 * two stages: an entry is marked and its action stopped at once, then sweep erases the marked
 * entries. While update runs, sweep does nothing, so an action that removes itself or others from
 * a callback is not destroyed under its own call. Lookups and counts skip marked entries.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

Action* ActionManager::addAction(std::unique_ptr<Action> action, Node* target, bool paused) {
    if (!action || !target)
        return nullptr;
    Action* raw = action.get();
    // Stored before it starts, so the manager already owns the action when startWithTarget runs.
    entries_.push_back(std::make_unique<Entry>(Entry{std::move(action), target, paused}));
    raw->startWithTarget(target);
    return raw;
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_) {
        if (!e->removed && e->action.get() == action) {
            e->removed = true;
            e->action->stop();
        }
    }
    sweep();
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto& e : entries_) {
        if (!e->removed && e->target == target && e->action->getTag() == tag) {
            e->removed = true;
            e->action->stop();
            break;
        }
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto& e : entries_) {
        if (!e->removed && e->target == target) {
            e->removed = true;
            e->action->stop();
        }
    }
    sweep();
}

void ActionManager::removeAllActions() {
    for (auto& e : entries_) {
        if (!e->removed) {
            e->removed = true;
            e->action->stop();
        }
    }
    sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_) {
        if (!e->removed && e->target == target && e->action->getTag() == tag) {
            return e->action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [target](const auto& e) { return !e->removed && e->target == target; }));
}

void ActionManager::pauseTarget(const Node* target) {
    // Touches just the entries present now; an action added later follows the paused argument of
    // addAction.
    for (auto& e : entries_) {
        if (e->target == target)
            e->paused = true;
    }
}

void ActionManager::resumeTarget(const Node* target) {
    for (auto& e : entries_) {
        if (e->target == target)
            e->paused = false;
    }
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Actions added during the step start on the next frame.
    const std::size_t count = entries_.size();
    // Indexed rather than iterated: a callback may add actions and reallocate entries_. Each Entry
    // has its own heap block, so e stays valid.
    for (std::size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->removed || e->paused)
            continue;
        e->action->step(dt);
        // A step may have removed this entry, and then its action has been stopped already.
        if (!e->removed && e->action->isDone()) {
            e->removed = true;
            e->action->stop();
        }
    }
    updating_ = false;
    sweep();
}

void ActionManager::sweep() {
    if (updating_)
        return;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
        entries_.end());
}

}  // namespace engine
