#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Config.h"
#include "platform/Host.h"
#include "platform/NotificationScheduler.h"

namespace platform {

// Starts a program found on PATH with an argument vector (argv[0] names the program),
// never through a shell; false when it could not be started.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

// The host of the desktop game:
// - local notifications through the desktop's notification service, on a timer thread
//   of their own, shown only while the game is in the background;
// - links and mail through "xdg-open", for http, https and mailto addresses only;
// - sharing through the target network's web share page in the browser;
// - analytics events appended as JSON lines to a local file (nothing leaves the machine);
// - an installation id kept beside the save data.
// Apart from the notifications, every call comes from the main thread.
class LinuxHost : public Host {
  public:
    // What getApiLevel reports: the revision of this host's interface, not an Android
    // API level (the game only logs it).
    static constexpr int kApiLevel = 1;

    // What the host uses to reach the desktop; tests replace them.
    struct Services {
        Spawner spawn;                       // empty: spawnDetached
        std::unique_ptr<Notifier> notifier;  // null: the desktop's service (libnotify)
        std::string installationIdFile;      // empty: InstallationId::defaultPath()
    };

    explicit LinuxHost(const Config& config);
    LinuxHost(const Config& config, Services services);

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

    // The file trackEvent appends to.
    const std::string& analyticsFile() const { return analyticsFile_; }
    // "$XDG_STATE_HOME/lumora/analytics.jsonl" (~/.local/state when unset).
    static std::string defaultAnalyticsFile();
    // Starts argv with posix_spawnp and reaps the child when it ends.
    static bool spawnDetached(const std::vector<std::string>& argv);

  private:
    // Hands url to xdg-open if it is an address the host may open.
    void open(const std::string& url);

    std::string socialPageUrl_;
    std::string analyticsFile_;
    std::string installationIdFile_;
    std::string installationId_;  // read or made on first use
    Spawner spawn_;
    NotificationScheduler notifications_;
};

}  // namespace platform
