#pragma once

#include <memory>
#include <string>

namespace platform {

// The outside world the game calls: the desktop (or a recording stand-in in headless
// runs and tests). One host is installed per process; with none installed every call
// is skipped and yields 0, false or "".
class Host {
  public:
    virtual ~Host() = default;

    // A reply-arrival notice shown after delaySeconds under id (follower 1..7); a new
    // one under the same id replaces the old.
    virtual void showLocalNotification(const std::string& text, int delaySeconds, int id) = 0;
    virtual void cancelLocalNotification(int id) = 0;
    virtual int getApiLevel() = 0;
    // Opens an http, https or mailto address in the desktop's handler.
    virtual void showOpenUrl(const std::string& url) = 0;
    virtual void showOpenMail(const std::string& address, const std::string& subject) = 0;
    // Shares text (and an image file, where the target takes one) on a network named
    // by its app package ("twitter.android", "facebook.katana", "line.android").
    virtual void showShareDialog(const std::string& text, const std::string& package,
                                 const std::string& imageFile) = 0;
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::string& label) = 0;
    virtual std::string getVersionNo() = 0;
    virtual std::string getUniqueId() = 0;
    // The window went to the background (minimised) or came back; a desktop host shows
    // its notifications only while the game is in the background.
    virtual void setInBackground(bool) {}
    // The player turned notifications on: a host whose notifications need the user's
    // permission (the browser's) asks for it now, while the player is acting.
    virtual void askNotificationPermission() {}
    // How much of the game's data is in its file system, 0 to 1. A desktop's is all on
    // disk (1); the browser's host fetches part of it after the first frame, and the
    // loading bar holds until it is all there.
    virtual float dataArrived() { return 1; }

    // The installed host, or nullptr.
    static Host* get();
    // Installs a host (nullptr removes it) and returns the previous one.
    static std::unique_ptr<Host> install(std::unique_ptr<Host> host);
};

}  // namespace platform
