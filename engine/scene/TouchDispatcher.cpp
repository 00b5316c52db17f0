/*
 * Delivers touches and wheel events to registered listeners. Each event sorts a fresh list with
 * ordered(), so changes in the node tree count from the next event on. touchBegan() records the
 * touch and offers it down the list; a listener that accepts gets the id in its claimed_ list, and
 * touchMoved() and finish() deliver by those ids. Callbacks may add or remove listeners, because
 * the loops run over copied lists of shared entries and check the removed flag before each call.
 */
#include "engine/scene/TouchDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Node.h"

namespace engine {

namespace {

// Numbers every node of the tree in drawing order.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // Children with a negative local z are drawn before their parent, the others after it. A
    // parent P with child A at z -1 and child B at z 0 gives A = 0, P = 1, B = 2. The first loop
    // stops at the first child not below 0, so the numbers hold only if the negative ones come
    // first in the list.
    const std::vector<Node*>& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i], order, next);
}

bool contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void TouchDispatcher::addListenerWithSceneGraphPriority(std::shared_ptr<TouchListener> listener,
                                                        Node* node) {
    if (!listener || !node)
        return;
    // The entry shares ownership of the listener but not of the node, which is kept as a plain
    // pointer.
    entries_.push_back(std::make_shared<Entry>(Entry{std::move(listener), node, 0}));
}

void TouchDispatcher::addListenerWithFixedPriority(std::shared_ptr<TouchListener> listener,
                                                   int priority) {
    // Priority 0 is ignored without a message, like a null listener.
    if (!listener || priority == 0)
        return;
    entries_.push_back(std::make_shared<Entry>(Entry{std::move(listener), nullptr, priority}));
}

void TouchDispatcher::removeListener(const TouchListener* listener) {
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
        if (e->listener.get() != listener)
            return false;
        // An event being delivered still holds this entry in its own list; the flag makes it skip
        // the listener from now on.
        e->removed = true;
        return true;
    });
}

// Fixed-priority entries store a null node, so a null argument would match all of them.
void TouchDispatcher::removeListenersForNode(const Node* node) {
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
        if (e->node != node)
            return false;
        e->removed = true;
        return true;
    });
}

void TouchDispatcher::removeAllListeners() {
    for (auto& e : entries_)
        e->removed = true;
    entries_.clear();
}

std::vector<std::shared_ptr<TouchDispatcher::Entry>> TouchDispatcher::ordered() const {
    std::unordered_map<const Node*, int> order;
    int next = 0;
    // A modal root replaces the running scene: nodes outside it get no number and are therefore
    // left out below.
    if (Node* numbered = modalRoot_ ? modalRoot_ : root_)
        numberInDrawOrder(numbered, order, next);

    std::vector<std::shared_ptr<Entry>> before, graph, after;
    for (const auto& e : entries_) {
        // The lookup in order comes first, so the node pointer is followed only after it was found
        // in the tree.
        if (e->node) {
            // Only nodes of the running scene, shown and running, take part.
            if (order.count(e->node) && e->node->isRunning() && e->node->isVisibleInTree()) {
                graph.push_back(e);
            }
        } else if (modalRoot_) {
            continue;
        } else if (e->priority < 0) {
            before.push_back(e);
        } else {
            after.push_back(e);
        }
    }
    // Stable sorting keeps listeners of equal priority, and several listeners of one node, in the
    // order they were added.
    auto byPriority = [](const auto& a, const auto& b) { return a->priority < b->priority; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // The highest number was drawn last and lies in front, so it comes first: B, P, A in the
    // example above.
    std::stable_sort(graph.begin(), graph.end(),
                     [&](const auto& a, const auto& b) { return order[a->node] > order[b->node]; });
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    // An id already in progress is ignored until its touch has ended or been cancelled.
    if (!enabled_ || isTouchActive(id))
        return;
    Touch touch{id, location, location, location};
    // Recorded even if no listener claims it, so its position is tracked and isTouchActive()
    // answers true.
    touches_.push_back(touch);
    for (const auto& e : ordered()) {
        // Checked at each step and not once up front, because an earlier callback may have removed
        // or disabled this listener.
        if (e->removed || !e->listener->enabled_ || !e->listener->onTouchBegan)
            continue;
        std::shared_ptr<TouchListener> l = e->listener;  // may be removed by its own callback
        if (l->onTouchBegan(touch)) {
            l->claimed_.push_back(id);
            if (l->swallow_)
                break;
        }
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    if (it == touches_.end())
        return;
    it->previousLocation = it->location;
    it->location = location;
    // A copy, since a callback may end or begin touches and so change touches_ under the iterator.
    const Touch touch = *it;
    for (const auto& e : ordered()) {
        std::shared_ptr<TouchListener> l = e->listener;
        // Only the claim counts here: a listener disabled after claiming the touch still receives
        // its moves.
        if (e->removed || !contains(l->claimed_, id))
            continue;
        if (l->onTouchMoved)
            l->onTouchMoved(touch);
        if (l->swallow_)
            break;
    }
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
    finish(id, location, false);
}

void TouchDispatcher::finish(int id, Vec2 location, bool cancelled) {
    auto it =
        std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    if (it == touches_.end())
        return;
    Touch touch = *it;
    touch.previousLocation = touch.location;
    touch.location = location;
    // Removed before the callbacks run, so isTouchActive() is already false in them and ending the
    // same id again from inside one does nothing.
    touches_.erase(it);
    // Every holder hears the end, including one whose node left the scene meanwhile.
    std::vector<std::shared_ptr<Entry>> holders;
    // Taken from entries_ because ordered() leaves out hidden or detached nodes, whose listeners
    // may still hold the touch.
    for (const auto& e : entries_) {
        if (contains(e->listener->claimed_, id))
            holders.push_back(e);
    }
    std::vector<std::shared_ptr<Entry>> order = ordered();
    // Holders missing from the ordered list are given its end position, so they come last and keep
    // their order of registration.
    std::stable_sort(holders.begin(), holders.end(), [&](const auto& a, const auto& b) {
        auto pa = std::find(order.begin(), order.end(), a),
             pb = std::find(order.begin(), order.end(), b);
        return pa < pb;
    });
    for (const auto& e : holders) {
        std::shared_ptr<TouchListener> l = e->listener;
        std::erase(l->claimed_, id);
        if (e->removed)
            continue;
        // A cancellation goes on past swallowing listeners, so each remaining holder can reset its
        // state.
        if (cancelled) {
            if (l->onTouchCancelled)
                l->onTouchCancelled(touch);
        } else {
            if (l->onTouchEnded)
                l->onTouchEnded(touch);
            if (l->swallow_)
                break;
        }
    }
    // Clears the claims of holders the loop did not reach after a break; a leftover id would match
    // a later touch with the same number.
    for (const auto& e : holders)
        std::erase(e->listener->claimed_, id);
}

void TouchDispatcher::cancelAllTouches() {
    // finish() erases from touches_, so the loop needs its own copy.
    std::vector<Touch> active = touches_;
    for (const Touch& t : active)
        finish(t.id, t.location, true);
}

// The wheel has no claims. Unlike touches, it is hit-tested here, and a listener that returns
// false passes it on to the next node under the pointer.
void TouchDispatcher::mouseWheel(Vec2 location, float dy) {
    if (!enabled_)
        return;
    for (const auto& e : ordered()) {
        if (e->removed || !e->node || !e->listener->enabled_ || !e->listener->onMouseWheel)
            continue;
        if (!e->node->hitTest(location))
            continue;
        std::shared_ptr<TouchListener> l = e->listener;
        if (l->onMouseWheel(location, dy))
            break;
    }
}

bool TouchDispatcher::isTouchActive(int id) const {
    return std::any_of(touches_.begin(), touches_.end(),
                       [id](const Touch& t) { return t.id == id; });
}

}  // namespace engine
