#include "platform/LibnotifyNotifier.h"

#include <libnotify/notify.h>

#include <mutex>
#include <utility>

#include "engine/base/Log.h"

namespace platform {
namespace {

constexpr const char* kTag = "Notification";

// libnotify's state is process-wide: the first user initialises it, the last one
// releases it.
std::mutex libraryMutex;
int libraryUsers = 0;

bool acquireLibrary(const std::string& appName) {
    std::lock_guard<std::mutex> lock(libraryMutex);
    if (libraryUsers == 0 && !notify_init(appName.c_str())) {
        return false;
    }
    ++libraryUsers;
    return true;
}

void releaseLibrary() {
    std::lock_guard<std::mutex> lock(libraryMutex);
    if (--libraryUsers == 0) {
        notify_uninit();
    }
}

}  // namespace

LibnotifyNotifier::LibnotifyNotifier(std::string appName) : appName_(std::move(appName)) {}

LibnotifyNotifier::~LibnotifyNotifier() {
    for (auto& entry : shown_) {
        g_object_unref(entry.second);
    }
    if (initialised_) {
        releaseLibrary();
    }
}

void LibnotifyNotifier::reportUnavailable(const char* reason) {
    if (!reported_) {
        reported_ = true;
        engine::logInfo(kTag, "no desktop notification service (%s); notifications are not shown",
                        reason);
    }
}

bool LibnotifyNotifier::show(int id, const std::string& text) {
    // Initialised on the first notification, on the thread that makes every call.
    if (!initialised_) {
        initialised_ = acquireLibrary(appName_);
        if (!initialised_) {
            reportUnavailable("libnotify could not start");
            return false;
        }
    }
    // The service may read the body as markup: escape it so that "&" and "<" show as
    // they are.
    gchar* body = g_markup_escape_text(text.c_str(), -1);
    NotifyNotification*& notification = shown_[id];
    if (notification == nullptr) {
        notification = notify_notification_new(appName_.c_str(), body, nullptr);
    } else {
        // Updating keeps the service's id, so the new text replaces the old on screen.
        notify_notification_update(notification, appName_.c_str(), body, nullptr);
    }
    g_free(body);

    GError* error = nullptr;
    if (!notify_notification_show(notification, &error)) {
        reportUnavailable(error ? error->message : "unknown error");
        g_clear_error(&error);
        g_object_unref(notification);
        shown_.erase(id);
        return false;
    }
    return true;
}

void LibnotifyNotifier::withdraw(int id) {
    auto it = shown_.find(id);
    if (it == shown_.end()) {
        return;
    }
    GError* error = nullptr;
    if (!notify_notification_close(it->second, &error)) {
        // Already closed by the player or the service went away: nothing left to do.
        g_clear_error(&error);
    }
    g_object_unref(it->second);
    shown_.erase(it);
}

}  // namespace platform
