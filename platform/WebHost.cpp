/*
 * Carries the game's host calls from C++ to JavaScript in the browser page. The EM_JS functions at
 * the top are the bridge: they turn C strings into JavaScript strings and do nothing when the page
 * has no lumoraHost. Links and mail pass through open(), which checks the address first, while
 * sharing makes its own check. The version and the installation id are answered in C++ without
 * asking the page.
 */
#include "platform/WebHost.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "platform/InstallationId.h"
#include "platform/WebLinks.h"

namespace {

constexpr const char* kTag = "WebHost";

// The page's side of each call; a page without its script (a bare test page) skips them.
// clang-format off
EM_JS(void, lumoraScheduleNotice, (int id, const char* text, int delaySeconds), {
    if (Module.lumoraHost) Module.lumoraHost.scheduleNotice(id, UTF8ToString(text), delaySeconds);
});
EM_JS(void, lumoraCancelNotice, (int id), {
    if (Module.lumoraHost) Module.lumoraHost.cancelNotice(id);
});
EM_JS(void, lumoraAskNoticePermission, (), {
    if (Module.lumoraHost) Module.lumoraHost.askNotificationPermission();
});
EM_JS(void, lumoraOpenTab, (const char* url), {
    if (Module.lumoraHost) Module.lumoraHost.openTab(UTF8ToString(url));
});
// The pointers refer to the program's memory, so the text is copied into JavaScript strings during
// the call. The C++ strings need to live only until it returns.
EM_JS(void, lumoraShare, (const char* text, const char* fallbackUrl), {
    if (Module.lumoraHost) Module.lumoraHost.share(UTF8ToString(text), UTF8ToString(fallbackUrl));
});
EM_JS(void, lumoraKeepEvent, (const char* line), {
    if (Module.lumoraHost) Module.lumoraHost.keepEvent(UTF8ToString(line));
});
// Depends on lumoraRest, not on lumoraHost as the others do. Without it the answer is 1, so a
// caller waiting for the data is not held up.
EM_JS(float, lumoraDataArrived, (), {
    return Module.lumoraRest ? Module.lumoraRest.fraction() : 1;
});
// clang-format on

}  // namespace

namespace platform {

WebHost::WebHost(const Config& config, std::string saveDir)
    : socialPageUrl_(config.socialPageUrl), saveDir_(std::move(saveDir)) {}

void WebHost::showLocalNotification(const std::string& text, int delaySeconds, int id) {
    lumoraScheduleNotice(id, text.c_str(), delaySeconds);
}

void WebHost::cancelLocalNotification(int id) {
    lumoraCancelNotice(id);
}

void WebHost::askNotificationPermission() {
    lumoraAskNoticePermission();
}

float WebHost::dataArrived() {
    return lumoraDataArrived();
}

int WebHost::getApiLevel() {
    return kApiLevel;
}

// The one place that opens a tab. A refused address is logged and dropped, and the caller is not
// told.
void WebHost::open(const std::string& url) {
    if (!weblinks::isOpenableUrl(url)) {
        engine::logWarning(kTag, "not opened: \"%s\" is not an http, https or mailto address",
                           url.c_str());
        return;
    }
    lumoraOpenTab(url.c_str());
}

void WebHost::showOpenUrl(const std::string& url) {
    open(url);
}

void WebHost::showOpenMail(const std::string& address, const std::string& subject) {
    open(weblinks::mailtoUrl(address, subject));
}

void WebHost::showShareDialog(const std::string& text, const std::string& package,
                              const std::string& imageFile) {
    // The share sheet, where the browser has one, takes the text; otherwise the
    // network's own web share page opens in a new tab.
    const std::string url = weblinks::shareUrl(package, text, socialPageUrl_);
    // An empty address is let through, because the page can still offer the text to the share
    // sheet. Only an address that is present but not http or https stops the share.
    if (!url.empty() && !weblinks::isWebUrl(url)) {
        engine::logWarning(kTag, "nothing shared: not a web address for \"%s\"", package.c_str());
        return;
    }
    if (!imageFile.empty())
        engine::logInfo(kTag, "the page shares no picture: %s is left out", imageFile.c_str());
    lumoraShare(text.c_str(), url.c_str());
}

void WebHost::trackEvent(const std::string& category, const std::string& action,
                         const std::string& label) {
    // The ordered type keeps the keys as written here, time first; the plain json type would sort
    // them by name.
    const nlohmann::ordered_json event = {{"time", engine::Clock::get().unixSeconds()},
                                          {"category", category},
                                          {"action", action},
                                          {"label", label}};
    // Text that is not valid UTF-8 would make dump() throw: it is written with U+FFFD.
    lumoraKeepEvent(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

std::string WebHost::getVersionNo() {
    return LUMORA_VERSION;
}

std::string WebHost::getUniqueId() {
    // Read or created on the first call and then kept in memory, so later calls do not touch the
    // file. An empty result is not remembered, and the next call tries again.
    if (installationId_.empty())
        installationId_ = InstallationId::loadOrCreate(saveDir_ + "/" + InstallationId::kFileName);
    return installationId_;
}

}  // namespace platform
