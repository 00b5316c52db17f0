/*
 * Delivers named notifications to registered handlers, in order of registration. Removal marks an
 * observer, and compact() erases the marked ones once no post is running, so handlers can add,
 * remove and post freely. The list and the counter have no lock, so calls must not overlap across
 * threads.
 */
#include "engine/core/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter instance;
    return instance;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Handler handler) {
    // Duplicates are kept: an owner registered twice for a name is called twice, and one
    // removeObserver() drops both.
    observers_.push_back(Observer{nextId_++, owner, name, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    for (Observer& o : observers_) {
        if (o.owner == owner && o.name == name)
            o.removed = true;
    }
    compact();
}

void NotificationCenter::removeAllObservers(const void* owner) {
    for (Observer& o : observers_) {
        if (o.owner == owner)
            o.removed = true;
    }
    compact();
}

bool NotificationCenter::hasObserver(const void* owner, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(), [&](const Observer& o) {
        return !o.removed && o.owner == owner && o.name == name;
    });
}

std::size_t NotificationCenter::postNotification(const std::string& name, const Value& data) {
    // Observers are found again by id on every step, since handlers may change the list.
    std::vector<std::uint64_t> ids;
    // An observer added by a handler is not in this list, so it first hears the next post.
    for (const Observer& o : observers_) {
        if (!o.removed && o.name == name)
            ids.push_back(o.id);
    }
    // A count, not a flag, because a handler may post again; the inner post must not compact the
    // list for the outer one.
    ++posting_;
    std::size_t called = 0;
    for (std::uint64_t id : ids) {
        auto it = std::find_if(observers_.begin(), observers_.end(),
                               [id](const Observer& o) { return o.id == id; });
        // An earlier handler may have removed this observer during the same post.
        if (it == observers_.end() || it->removed)
            continue;
        Handler handler = it->handler;  // the observer may remove itself while running
        handler(data);
        ++called;
    }
    --posting_;
    compact();
    return called;
}

void NotificationCenter::compact() {
    if (posting_ > 0)
        return;
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const Observer& o) { return o.removed; }),
                     observers_.end());
}

}  // namespace engine
