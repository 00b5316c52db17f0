/*
 * Forwards the game's static calls to the installed platform::Host. The host is looked up anew on
 * each call, so installing or removing one takes effect from the next call on.
 */
#include "platform/HostCalls.h"

#include "platform/Host.h"

using platform::Host;

void OpenUrl::show(const std::string& url) {
    if (Host* host = Host::get()) {
        host->showOpenUrl(url);
    }
}

int OpenUrl::getApiLevel() {
    Host* host = Host::get();
    return host ? host->getApiLevel() : 0;
}

void OpenUrl::showMail(const std::string& address, const std::string& subject, const std::string&,
                       const std::string&) {
    if (Host* host = Host::get()) {
        host->showOpenMail(address, subject);
    }
}

namespace ext {

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* AppShare::packageForTarget(int target) {
    switch (target) {
        case 0:
            return "twitter.android";
        case 1:
            return "facebook.katana";
        case 2:
            return "line.android";
        default:
            return "";
    }
}

void AppShare::showShareDialog(const std::string& text, int target, const std::string& image) {
    if (Host* host = Host::get()) {
        // The target number is turned into a package name here; the host sees only the name, ""
        // for an unknown target.
        host->showShareDialog(text, packageForTarget(target), image);
    }
}

void GoogleAnalytics::trackEvent(const std::string& category, const std::string& action,
                                 const std::string& label, int) {
    if (Host* host = Host::get()) {
        host->trackEvent(category, action, label);
    }
}

}  // namespace ext

void LocalNotification::show(const std::string& text, int delaySeconds, int id) {
    if (Host* host = Host::get()) {
        host->showLocalNotification(text, delaySeconds, id);
    }
}

void LocalNotification::cancel(int id) {
    if (Host* host = Host::get()) {
        host->cancelLocalNotification(id);
    }
}
