/*
 * Each host call is appended to calls_ under its name with its arguments turned into text, and
 * nothing reaches the desktop. Notification and background calls also update state that can be
 * read back, and the getters answer with the constructor's values. Getters are recorded too, so a
 * mere query shows up in the call list. There is no locking.
 */
#include "platform/RecordingHost.h"

#include <utility>

namespace platform {

RecordingHost::RecordingHost(int apiLevel, std::string versionNo, std::string uniqueId)
    : apiLevel_(apiLevel), versionNo_(std::move(versionNo)), uniqueId_(std::move(uniqueId)) {}

void RecordingHost::showLocalNotification(const std::string& text, int delaySeconds, int id) {
    calls_.push_back(
        {"showLocalNotification", {text, std::to_string(delaySeconds), std::to_string(id)}});
    // Scheduling again under an id replaces this entry, while calls_ keeps both calls. The delay
    // is stored and not counted down, so the entry stays until it is cancelled or replaced.
    notifications_[id] = Notification{id, delaySeconds, text};
}

void RecordingHost::cancelLocalNotification(int id) {
    calls_.push_back({"cancelLocalNotification", {std::to_string(id)}});
    // An unknown id removes nothing, yet the call is still recorded.
    notifications_.erase(id);
}

int RecordingHost::getApiLevel() {
    calls_.push_back({"getApiLevel", {}});
    return apiLevel_;
}

void RecordingHost::showOpenUrl(const std::string& url) {
    calls_.push_back({"showOpenUrl", {url}});
}

void RecordingHost::showOpenMail(const std::string& address, const std::string& subject) {
    calls_.push_back({"showOpenMail", {address, subject}});
}

void RecordingHost::showShareDialog(const std::string& text, const std::string& package,
                                    const std::string& imageFile) {
    calls_.push_back({"showShareDialog", {text, package, imageFile}});
}

void RecordingHost::trackEvent(const std::string& category, const std::string& action,
                               const std::string& label) {
    calls_.push_back({"trackEvent", {category, action, label}});
}

std::string RecordingHost::getVersionNo() {
    calls_.push_back({"getVersionNo", {}});
    return versionNo_;
}

std::string RecordingHost::getUniqueId() {
    calls_.push_back({"getUniqueId", {}});
    return uniqueId_;
}

void RecordingHost::setInBackground(bool inBackground) {
    calls_.push_back({"setInBackground", {inBackground ? "true" : "false"}});
    inBackground_ = inBackground;
}

std::vector<RecordingHost::Call> RecordingHost::takeCalls() {
    // Leaves calls_ empty but does not touch notifications_ or inBackground_.
    return std::exchange(calls_, {});
}

}  // namespace platform
