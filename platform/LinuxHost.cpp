/*
 * Carries out the game's host calls on a Linux desktop. Web, mail and share requests are each
 * turned into an address and meet in open, which checks it and starts xdg-open; notices go to the
 * notification scheduler, and analytics events are appended to a local file as JSON lines.
 * Failures to open, share or record are logged and not reported to the game.
 */
#include "platform/LinuxHost.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/XdgDirs.h"
#include "engine/core/Clock.h"
#include "platform/InstallationId.h"
#include "platform/LibnotifyNotifier.h"
#include "platform/WebLinks.h"

// POSIX leaves the declaration of environ to the program; spawnDetached passes it on so the child
// gets the game's environment.
extern char** environ;

namespace platform {
namespace {

constexpr const char* kTag = "Host";

std::unique_ptr<Notifier> orDesktopNotifier(std::unique_ptr<Notifier> notifier) {
    return notifier ? std::move(notifier) : std::make_unique<LibnotifyNotifier>("Lumora");
}

}  // namespace

LinuxHost::LinuxHost(const Config& config) : LinuxHost(config, Services{}) {}

// Each empty member of services selects the real desktop behaviour, so a caller can replace just
// one of them. An empty installationIdFile is kept as it is and resolved in getUniqueId.
LinuxHost::LinuxHost(const Config& config, Services services)
    : socialPageUrl_(config.socialPageUrl),
      analyticsFile_(config.analyticsFile.empty() ? defaultAnalyticsFile() : config.analyticsFile),
      installationIdFile_(services.installationIdFile),
      spawn_(services.spawn ? std::move(services.spawn) : Spawner(spawnDetached)),
      notifications_(orDesktopNotifier(std::move(services.notifier))) {}

std::string LinuxHost::defaultAnalyticsFile() {
    return (engine::xdgBaseDirectory("XDG_STATE_HOME", ".local/state") / "lumora" /
            "analytics.jsonl")
        .string();
}

// Starts argv[0], looked up in PATH, without a shell, so characters such as "&" in an address stay
// literal. True means only that the process was started, not that it did its work.
bool LinuxHost::spawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return false;
    }
    // posix_spawnp wants non-const char pointers, which the copy provides. The copy must not
    // change once args points into its strings.
    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    for (std::string& arg : copy) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    pid_t pid = 0;
    // Returns the error number instead of setting errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        engine::logWarning(kTag, "cannot start %s: %s", args[0], std::strerror(rc));
        return false;
    }
    // The child may outlive the call by much (a browser started in the foreground):
    // a small thread waits for it so it never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait; without the retry the child would stay unreaped.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

void LinuxHost::showLocalNotification(const std::string& text, int delaySeconds, int id) {
    notifications_.schedule(id, text, delaySeconds);
}

void LinuxHost::cancelLocalNotification(int id) {
    notifications_.cancel(id);
}

void LinuxHost::setInBackground(bool inBackground) {
    notifications_.setInBackground(inBackground);
}

int LinuxHost::getApiLevel() {
    return kApiLevel;
}

void LinuxHost::open(const std::string& url) {
    if (!weblinks::isOpenableUrl(url)) {
        engine::logWarning(kTag, "not opened: \"%s\" is not an http, https or mailto address",
                           url.c_str());
        return;
    }
    // The address is passed as one argument of its own, never joined into a command line.
    if (!spawn_({"xdg-open", url})) {
        engine::logWarning(kTag, "could not hand \"%s\" to xdg-open", url.c_str());
    }
}

void LinuxHost::showOpenUrl(const std::string& url) {
    open(url);
}

void LinuxHost::showOpenMail(const std::string& address, const std::string& subject) {
    open(weblinks::mailtoUrl(address, subject));
}

void LinuxHost::showShareDialog(const std::string& text, const std::string& package,
                                const std::string& imageFile) {
    const std::string url = weblinks::shareUrl(package, text, socialPageUrl_);
    // Checked first, so a package without a share page opens nothing, and the picture notice
    // appears only when a page is about to be opened.
    if (url.empty()) {
        engine::logWarning(kTag, "nothing shared: no share page for \"%s\"", package.c_str());
        return;
    }
    if (!imageFile.empty()) {
        engine::logInfo(kTag, "a web share page takes no picture: %s is left out",
                        imageFile.c_str());
    }
    open(url);
}

void LinuxHost::trackEvent(const std::string& category, const std::string& action,
                           const std::string& label) {
    // ordered_json writes the keys in the order given here. The compact dump escapes line breaks
    // inside the texts, so one event stays one line.
    const nlohmann::ordered_json event = {{"time", engine::Clock::get().unixSeconds()},
                                          {"category", category},
                                          {"action", action},
                                          {"label", label}};
    // Text that is not valid UTF-8 would make dump() throw: it is written with U+FFFD.
    const std::string line =
        event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::string error;
    // Repeated for each event, so recording goes on even if the directory was removed during the
    // run.
    if (!engine::createPrivateDirectory(std::filesystem::path(analyticsFile_).parent_path(),
                                        error)) {
        engine::logWarning(kTag, "analytics event not written: %s", error.c_str());
        return;
    }
    // The file is opened and closed for each event; mode 0600 applies only when this call creates
    // it.
    const int fd = ::open(analyticsFile_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::logWarning(kTag, "analytics event not written: %s: %s", analyticsFile_.c_str(),
                           std::strerror(errno));
        return;
    }
    // One write per line: an appended line is never interleaved with another.
    const ssize_t written = ::write(fd, line.data(), line.size());
    // Only logged: the event is not retried, and after a short write the partial line stays in the
    // file.
    if (written != static_cast<ssize_t>(line.size())) {
        engine::logWarning(kTag, "analytics event not fully written to %s: %s",
                           analyticsFile_.c_str(),
                           written < 0 ? std::strerror(errno) : "short write");
    }
    ::close(fd);
}

std::string LinuxHost::getVersionNo() {
    return LUMORA_VERSION;
}

std::string LinuxHost::getUniqueId() {
    // The id is loaded on the first request and then kept. That also holds it steady for this host
    // when it could not be stored, since another loadOrCreate would draw a different one.
    if (installationId_.empty()) {
        installationId_ = InstallationId::loadOrCreate(
            installationIdFile_.empty() ? InstallationId::defaultPath() : installationIdFile_);
    }
    return installationId_;
}

}  // namespace platform
