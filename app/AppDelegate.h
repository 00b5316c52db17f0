#pragma once

#include <cstdint>

#include <string>

#include "engine/scene/Application.h"

// The application object: sets the engine up at launch and shows the first screen,
// seeds a new game, and handles the passage to and from the background (reply-arrival
// notifications, and waits shortened by the time spent away). It keeps no state of
// its own: everything lives in the save store, the scenario book and GameManager.
class AppDelegate : public engine::ApplicationDelegate {
  public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Withdraws the notifications of followers 1 to 7.
    virtual void localNotificationCancel();
    // Schedules a notification for every follower whose answer falls due between 08:00
    // and 22:59 Japan time.
    virtual void setLocalNotification();
    // Hour of day in Japan time, offsetSeconds from now.
    virtual int getDateHour(int offsetSeconds);

    bool isWaitReply(int followerId) const;
    // The class id of a packed reply line.
    int getClassId(const std::string& record) const;

    // The ad-configuration request has ended with status (600: not JSON, 601: failed).
    static void loadPravonCallBack(int status);

    // Lowers every waiting follower's wait by elapsed seconds (nothing when elapsed is
    // not positive). Called after the tutorial only.
    void shortenWaits(std::int64_t elapsed);
};
