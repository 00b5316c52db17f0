/*
 * Drives a Linux host whose outside effects are replaced: program launches are captured as
 * argument vectors, notifications go to a recording notifier, and files land in a temporary
 * directory made for the test. A fixture test builds a host through makeHost, calls it, and then
 * compares the captured launches, the notifier's log or the files left on disk. Hosts built in one
 * test share the same file paths, which is how persistence between runs is imitated. The two tests
 * outside the fixture call static functions directly, one of them starting a real program and the
 * other changing environment variables.
 */
#include "platform/LinuxHost.h"

#include <sys/stat.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "platform/InstallationId.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/platform/RecordingNotifier.h"

namespace {

using platform::Config;
using platform::LinuxHost;
using platformtest::NotifierLog;
using platformtest::RecordingNotifier;
using Argv = std::vector<std::string>;

// The spawn callback keeps a pointer to the fixture and the notifier reports into its log, so a
// host must not outlive the test body that made it.
class LinuxHostTest : public platformtest::TempDirTest {
  protected:
    std::unique_ptr<LinuxHost> makeHost(Config config = {}) {
        // A path chosen by the test is kept. The default lies in a "state" directory that nothing
        // here creates, so the host itself has to make it before the first event can be written.
        if (config.analyticsFile.empty()) {
            config.analyticsFile = file("state/analytics.jsonl");
        }
        LinuxHost::Services services;
        services.spawn = [this](const Argv& argv) {
            spawned.push_back(argv);
            return spawnSucceeds;
        };
        services.notifier = std::make_unique<RecordingNotifier>(notices);
        services.installationIdFile = file("installation-id");
        return std::make_unique<LinuxHost>(config, std::move(services));
    }

    std::vector<Argv> spawned;
    // Read at each launch through the captured fixture pointer, so a test can change it after the
    // host has been built.
    bool spawnSucceeds = true;
    NotifierLog notices;
};

TEST_F(LinuxHostTest, OpensOnlyCheckedAddressesThroughXdgOpen) {
    auto host = makeHost();
    const std::string accepted[] = {"https://www.example.com/lumora", "HTTP://example.com/a?b=c",
                                    "mailto:support@example.com"};
    const std::string refused[] = {"",
                                   "--help",
                                   "-x https://example.com",
                                   "file:///etc/passwd",
                                   "ftp://example.com",
                                   "https://example.com/a b",
                                   "javascript:alert(1)",
                                   "https://example.com/\n--version"};
    for (const std::string& url : refused) {
        host->showOpenUrl(url);
    }
    // Checked before the accepted addresses are tried, so that a refused one that slipped through
    // cannot be mistaken for one of them.
    EXPECT_TRUE(spawned.empty());
    for (const std::string& url : accepted) {
        host->showOpenUrl(url);
    }
    ASSERT_EQ(spawned.size(), 3u);
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        EXPECT_EQ(spawned[i], (Argv{"xdg-open", accepted[i]}));
    }

    spawnSucceeds = false;  // xdg-open missing: logged, nothing else happens
    host->showOpenUrl(accepted[0]);
    // The callback records the attempt before it reports failure, so the count rises from 3 to 4;
    // a retry or a second program would make it 5.
    EXPECT_EQ(spawned.size(), 4u);
}

TEST_F(LinuxHostTest, MailAndShareOpenBuiltAddresses) {
    Config config;
    config.socialPageUrl = "https://social.example.org/lumora";
    auto host = makeHost(config);
    host->showOpenMail("support@example.com", "件名 & more");
    host->showShareDialog("燃えた #Lumora", "twitter.android", "shareimg.jpg");
    host->showShareDialog("no link", "facebook.katana", "");
    host->showShareDialog("text", "com.example.unknown", "shareimg.jpg");
    host->showShareDialog("text", "", "");
    // Five calls give three launches: an unknown share target and an empty one open nothing. The
    // text is percent-encoded so that it stays inside its parameter: a bare "&" would start
    // another parameter and a bare "#" a fragment. The Facebook address carries only the
    // configured page, not the text "no link".
    EXPECT_EQ(
        spawned,
        (std::vector<Argv>{
            {"xdg-open", "mailto:support@example.com?subject=%E4%BB%B6%E5%90%8D%20%26%20more"},
            {"xdg-open",
             "https://twitter.com/intent/tweet?text="
             "%E7%87%83%E3%81%88%E3%81%9F%20%23Lumora"},
            {"xdg-open",
             "https://www.facebook.com/sharer/sharer.php?u="
             "https%3A%2F%2Fsocial.example.org%2Flumora"},
        }));
}

TEST_F(LinuxHostTest, AnalyticsEventsAreJsonLinesInAPrivateFile) {
    auto clock = std::make_shared<engine::VirtualClock>(1767225600);
    engine::Clock::install(clock);
    auto host = makeHost();
    host->trackEvent("reply", "choice", "follower1");
    clock->advance(5);
    // The quote and the newline must be escaped in the output, or the event would break into two
    // lines and fail to parse below. The byte 0xFF cannot occur in valid UTF-8.
    host->trackEvent("カテゴリ", "a\"b\nc", std::string("bad\xff utf-8"));
    // The virtual clock is removed before the first assertion that can leave the test early, so it
    // cannot leak into later tests.
    engine::Clock::install(nullptr);

    std::istringstream lines(platformtest::readFile(file("state/analytics.jsonl")));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) {
        events.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (nlohmann::json{{"time", 1767225600},
                                         {"category", "reply"},
                                         {"action", "choice"},
                                         {"label", "follower1"}}));
    EXPECT_EQ(events[1]["time"], 1767225605);
    EXPECT_EQ(events[1]["category"], "カテゴリ");
    EXPECT_EQ(events[1]["action"], "a\"b\nc");
    EXPECT_EQ(events[1]["label"], "bad\xEF\xBF\xBD utf-8");  // replaced, not thrown

    struct stat st {};
    ASSERT_EQ(stat(file("state").c_str(), &st), 0);
    // The directory must have exactly the owner's rights. For the file, the 0077 mask only demands
    // that group and others have none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(file("state/analytics.jsonl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(LinuxHostTest, AnalyticsFileThatCannotBeWrittenIsSkipped) {
    Config config;
    platformtest::writeFile(file("blocker"), "");
    config.analyticsFile = file("blocker/analytics.jsonl");  // parent is a file
    auto host = makeHost(config);
    host->trackEvent("c", "a", "l");  // logged, no throw, no crash
    EXPECT_EQ(platformtest::readFile(file("blocker")), "");
}

TEST_F(LinuxHostTest, InstallationIdPersistsAndGarbageIsReplaced) {
    const std::string first = makeHost()->getUniqueId();
    EXPECT_TRUE(platform::InstallationId::isValid(first)) << first;
    // Each makeHost() here is a temporary that is gone after its statement, so an equal id can
    // only have come from the file.
    EXPECT_EQ(makeHost()->getUniqueId(), first);
    EXPECT_EQ(platformtest::readFile(file("installation-id")), first + "\n");

    // Besides an empty file and plain text, this tries 32 hex digits in capitals and a lower-case
    // id that is one digit short, at 31.
    for (const char* garbage : {"", "not an id\n", "0123456789ABCDEF0123456789ABCDEF\n",
                                "0123456789abcdef0123456789abcde\n"}) {
        SCOPED_TRACE(garbage);
        platformtest::writeFile(file("installation-id"), garbage);
        const std::string fresh = makeHost()->getUniqueId();
        EXPECT_TRUE(platform::InstallationId::isValid(fresh)) << fresh;
        EXPECT_NE(fresh, first);
        // A second host must find the replacement on disk; an id that was merely generated again
        // would differ.
        EXPECT_EQ(makeHost()->getUniqueId(), fresh);
    }
    struct stat st {};
    ASSERT_EQ(stat(file("installation-id").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(LinuxHostTest, InstallationIdThatCannotBeKeptStillServesTheRun) {
    // A directory under that name can be neither read nor written as a file, so the id can only be
    // held by the host itself. That is why one host is asked twice here, instead of two hosts.
    std::filesystem::create_directory(file("installation-id"));  // in the way
    auto host = makeHost();
    const std::string id = host->getUniqueId();
    EXPECT_TRUE(platform::InstallationId::isValid(id)) << id;
    EXPECT_EQ(host->getUniqueId(), id);
}

TEST_F(LinuxHostTest, NotificationsFollowTheBackgroundState) {
    using Event = NotifierLog::Event;
    auto host = makeHost();
    host->setInBackground(true);
    host->showLocalNotification("follower 1 answered", 0, 1);
    // Without this wait the cancel could overtake the notification while it is still pending, and
    // only the withdrawal would be recorded.
    ASSERT_TRUE(notices.waitForCount(1));
    host->cancelLocalNotification(1);
    ASSERT_TRUE(notices.waitForCount(2));
    EXPECT_EQ(notices.snapshot(),
              (std::vector<Event>{{true, 1, "follower 1 answered"}, {false, 1, ""}}));
}

TEST(LinuxHostSpawn, StartsProgramsFromPathWithoutAShell) {
    // A shell would split the argument at ";" and run "$(false)"; here it is passed on as one
    // plain argument, which "true" ignores. The missing program below must be reported as false to
    // the caller, not just fail in the child.
    EXPECT_TRUE(LinuxHost::spawnDetached({"true", "https://example.com/?a=1;b=$(false)"}));
    EXPECT_FALSE(LinuxHost::spawnDetached({"lumora-no-such-program"}));
    EXPECT_FALSE(LinuxHost::spawnDetached({}));
}

TEST(XdgDirs, DefaultPlacesFollowTheEnvironment) {
    platformtest::ScopedEnv home("HOME", "/home/someone");
    {
        platformtest::ScopedEnv state("XDG_STATE_HOME", "/var/state");
        EXPECT_EQ(LinuxHost::defaultAnalyticsFile(), "/var/state/lumora/analytics.jsonl");
    }
    // An empty or relative XDG_STATE_HOME counts as not set, and the place under HOME is used
    // instead.
    for (const char* unusable : {"", "relative/state"}) {
        platformtest::ScopedEnv state("XDG_STATE_HOME", unusable);
        EXPECT_EQ(LinuxHost::defaultAnalyticsFile(),
                  "/home/someone/.local/state/lumora/analytics.jsonl");
    }
}

}  // namespace
