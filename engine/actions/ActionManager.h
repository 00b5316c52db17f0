#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Node;

// Steps every running action once per frame. Actions removed while the manager is
// stepping (by a callback, or because their node was cleaned up) are stopped at once
// and deleted after the step, so nothing runs on a node after its cleanup.
class ActionManager {
  public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts action on target and keeps it until it is done or removed.
    Action* addAction(std::unique_ptr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

  private:
    struct Entry {
        std::unique_ptr<Action> action;
        const Node* target;
        bool paused;
        bool removed = false;
    };
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    bool updating_ = false;
};

}  // namespace engine
