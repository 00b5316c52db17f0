#pragma once

#include <string>

#include "platform/Config.h"
#include "platform/Host.h"

namespace platform {

// The host of the game in a browser tab. Every call goes to the page's script
// (app/web/page.js, Module.lumoraHost):
// - reply notices through the browser's Notification API, on the page's timers, shown
//   only while the page is hidden and withdrawn when it is shown; they need the page
//   alive (there is no push server);
// - links and mail in a new tab, for http, https and mailto addresses only;
// - sharing through the browser's share sheet where it has one, else the network's
//   web share page;
// - analytics events kept in the browser's local storage (nothing leaves the page);
// - an installation id kept beside the save, in the persisted file system;
// - the arrival of the data fetched after the first frame, for the loading bar.
class WebHost : public Host {
  public:
    static constexpr int kApiLevel = 1;

    // saveDir: the persisted folder the installation id is kept in.
    WebHost(const Config& config, std::string saveDir);

    void showLocalNotification(const std::string& text, int delaySeconds, int id) override;
    void cancelLocalNotification(int id) override;
    void askNotificationPermission() override;
    // The share of the data package fetched after the first frame that is in (page.js,
    // Module.lumoraRest); 1 on a page without it.
    float dataArrived() override;
    int getApiLevel() override;
    void showOpenUrl(const std::string& url) override;
    void showOpenMail(const std::string& address, const std::string& subject) override;
    void showShareDialog(const std::string& text, const std::string& package,
                         const std::string& imageFile) override;
    void trackEvent(const std::string& category, const std::string& action,
                    const std::string& label) override;
    std::string getVersionNo() override;
    std::string getUniqueId() override;

  private:
    void open(const std::string& url);

    std::string socialPageUrl_;
    std::string saveDir_;
    std::string installationId_;
};

}  // namespace platform
