#pragma once

#include <string>

// The game's calls to the host (platform::Host), each skipped when no host is
// installed: a skipped call yields 0, false or "".

class OpenUrl {
  public:
    static void show(const std::string& url);
    static int getApiLevel();
    // Body and extra are not passed on: the host opens a mail with address and subject.
    static void showMail(const std::string& address, const std::string& subject,
                         const std::string& body, const std::string& extra);
};

namespace ext {

class AppShare {
  public:
    // target: 0 the microblog network, 1 the friends network, 2 the messenger; any other
    // value shares with no particular network.
    static void showShareDialog(const std::string& text, int target, const std::string& image);
    // The app package of a share target, "" for none.
    static const char* packageForTarget(int target);
};

class GoogleAnalytics {
  public:
    // value is not passed on.
    static void trackEvent(const std::string& category, const std::string& action,
                           const std::string& label, int value);
};

}  // namespace ext

class LocalNotification {
  public:
    static void show(const std::string& text, int delaySeconds, int id);
    static void cancel(int id);
};
