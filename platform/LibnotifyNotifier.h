#pragma once

#include <map>
#include <string>

#include "platform/NotificationScheduler.h"

struct _NotifyNotification;

namespace platform {

// Notifications through the desktop's notification service (libnotify over D-Bus).
// Without a service (no session bus, no notification daemon) each show fails and
// nothing is shown; the first failure is logged, the rest stay quiet.
class LibnotifyNotifier final : public Notifier {
  public:
    explicit LibnotifyNotifier(std::string appName);
    ~LibnotifyNotifier() override;

    LibnotifyNotifier(const LibnotifyNotifier&) = delete;
    LibnotifyNotifier& operator=(const LibnotifyNotifier&) = delete;

    bool show(int id, const std::string& text) override;
    void withdraw(int id) override;

  private:
    void reportUnavailable(const char* reason);

    std::string appName_;
    bool initialised_ = false;
    bool reported_ = false;
    std::map<int, _NotifyNotification*> shown_;
};

}  // namespace platform
