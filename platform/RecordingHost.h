#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Host.h"

namespace platform {

// A host that only records what the game asked of it: the notifications now scheduled
// and every call in order. Headless runs and tests install it.
class RecordingHost : public Host {
  public:
    struct Notification {
        int id = 0;
        int delaySeconds = 0;
        std::string text;
    };
    // One call: its name as the host interface spells it ("trackEvent", "showOpenUrl",
    // "showLocalNotification" ...) and its arguments as text.
    struct Call {
        std::string name;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };

    explicit RecordingHost(int apiLevel = 1, std::string versionNo = "1.0.0",
                           std::string uniqueId = "headless");

    void showLocalNotification(const std::string& text, int delaySeconds, int id) override;
    void cancelLocalNotification(int id) override;
    int getApiLevel() override;
    void showOpenUrl(const std::string& url) override;
    void showOpenMail(const std::string& address, const std::string& subject) override;
    void showShareDialog(const std::string& text, const std::string& package,
                         const std::string& imageFile) override;
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label) override;
    std::string getVersionNo() override;
    std::string getUniqueId() override;
    void setInBackground(bool inBackground) override;
    float dataArrived() override { return dataArrived_; }
    // What dataArrived reports from now on (1 unless set): a test's stand-in for data
    // still on its way.
    void setDataArrived(float share) { dataArrived_ = share; }

    // Scheduled and not cancelled, by id.
    const std::map<int, Notification>& notifications() const { return notifications_; }
    // Every call since the last take, oldest first.
    std::vector<Call> takeCalls();
    bool inBackground() const { return inBackground_; }

  private:
    int apiLevel_;
    std::string versionNo_;
    std::string uniqueId_;
    bool inBackground_ = false;
    float dataArrived_ = 1;
    std::map<int, Notification> notifications_;
    std::vector<Call> calls_;
};

}  // namespace platform
