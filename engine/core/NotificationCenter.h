#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// Named broadcasts on the main thread. Observers are keyed by an opaque owner
// pointer so that an object can remove all of its own at once (a node does so when
// it goes away). An observer may add or remove observers, itself included, while a
// broadcast is running: one removed during the broadcast is not called afterwards.
class NotificationCenter {
  public:
    using Handler = std::function<void(const Value& data)>;

    static NotificationCenter& getInstance();

    void addObserver(const void* owner, const std::string& name, Handler handler);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    bool hasObserver(const void* owner, const std::string& name) const;

    // Calls every observer of name in the order they were added; returns how many ran.
    std::size_t postNotification(const std::string& name, const Value& data = Value());

  private:
    struct Observer {
        std::uint64_t id;
        const void* owner;
        std::string name;
        Handler handler;
        bool removed = false;
    };

    void compact();

    std::vector<Observer> observers_;
    std::uint64_t nextId_ = 1;
    int posting_ = 0;
};

}  // namespace engine
