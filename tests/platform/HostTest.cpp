// The host interface without a desktop: the recording host, and the game's calls with
// and without a host installed.
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/Host.h"
#include "platform/HostCalls.h"
#include "platform/Pravon.h"
#include "platform/RecordingHost.h"

namespace platform {
// Readable failure messages for lists of calls.
void PrintTo(const RecordingHost::Call& call, std::ostream* os) {
    *os << call.name << "(";
    // A blank follows each argument, so a cancel of id 2 prints as cancelLocalNotification("2" ).
    for (const std::string& arg : call.args) {
        *os << '"' << arg << "\" ";
    }
    *os << ")";
}
}  // namespace platform

namespace {

using platform::Host;
using platform::RecordingHost;
using Call = RecordingHost::Call;

// The host keeps two records: the pending notifications, which change as later calls replace or
// cancel them, and the list of calls, which only grows until it is taken. Three shows and a cancel
// of id 2 leave one notification pending, while all the calls stay listed.
TEST(RecordingHost, KeepsNotificationsByIdAndEveryCallInOrder) {
    RecordingHost host(30, "2.0.0", "id-1");
    host.showLocalNotification("first", 10, 1);
    host.showLocalNotification("second", 20, 2);
    host.showLocalNotification("first again", 5, 1);  // replaces
    host.cancelLocalNotification(2);
    host.cancelLocalNotification(7);  // nothing there: only recorded
    host.setInBackground(true);
    // Reading a value is recorded like any other call, so these three checks account for three
    // entries in the expected list.
    EXPECT_EQ(host.getApiLevel(), 30);
    EXPECT_EQ(host.getVersionNo(), "2.0.0");
    EXPECT_EQ(host.getUniqueId(), "id-1");
    host.showOpenUrl("https://example.com");
    host.showOpenMail("a@example.com", "件名");
    host.showShareDialog("text", "line.android", "shareimg.jpg");
    host.trackEvent("cat", "act", "lab");

    ASSERT_EQ(host.notifications().size(), 1u);
    const RecordingHost::Notification& n = host.notifications().at(1);
    EXPECT_EQ(n.id, 1);
    EXPECT_EQ(n.delaySeconds, 5);
    EXPECT_EQ(n.text, "first again");
    EXPECT_TRUE(host.inBackground());

    // Numbers and flags are recorded as text, so 10 becomes "10" and true becomes "true".
    const std::vector<Call> expected = {
        {"showLocalNotification", {"first", "10", "1"}},
        {"showLocalNotification", {"second", "20", "2"}},
        {"showLocalNotification", {"first again", "5", "1"}},
        {"cancelLocalNotification", {"2"}},
        {"cancelLocalNotification", {"7"}},
        {"setInBackground", {"true"}},
        {"getApiLevel", {}},
        {"getVersionNo", {}},
        {"getUniqueId", {}},
        {"showOpenUrl", {"https://example.com"}},
        {"showOpenMail", {"a@example.com", "件名"}},
        {"showShareDialog", {"text", "line.android", "shareimg.jpg"}},
        {"trackEvent", {"cat", "act", "lab"}},
    };
    EXPECT_EQ(host.takeCalls(), expected);
    // The first takeCalls() handed the list over and emptied it; recording then goes on from
    // nothing.
    EXPECT_TRUE(host.takeCalls().empty());
    host.setInBackground(false);
    EXPECT_EQ(host.takeCalls(), (std::vector<Call>{{"setInBackground", {"false"}}}));
}

class HostCallsTest : public ::testing::Test {
  protected:
    // The installed host is shared by the whole process. Removing it after each test is what lets
    // the test below start without one, whatever ran before.
    void TearDown() override { Host::install(nullptr); }
};

// Without a host the getters give 0 and an empty string. The other calls return nothing to check,
// so the test is that they come back at all.
TEST_F(HostCallsTest, WithoutAHostEveryCallIsSkipped) {
    ASSERT_EQ(Host::get(), nullptr);
    EXPECT_EQ(OpenUrl::getApiLevel(), 0);
    EXPECT_EQ(Pravon::getVersionNo(), "");
    OpenUrl::show("https://example.com");
    OpenUrl::showMail("a@example.com", "s", "body", "extra");
    ext::AppShare::showShareDialog("t", 0, "shareimg.jpg");
    ext::GoogleAnalytics::trackEvent("c", "a", "l", 1);
    LocalNotification::show("n", 5, 1);
    LocalNotification::cancel(1);
}

TEST_F(HostCallsTest, ForwardToTheInstalledHost) {
    auto owned = std::make_unique<RecordingHost>(12, "3.1.4");
    // Taken before the move, since install() takes the ownership. The pointer stays good until
    // TearDown removes the host.
    RecordingHost* host = owned.get();
    EXPECT_EQ(Host::install(std::move(owned)), nullptr);
    ASSERT_EQ(Host::get(), host);

    EXPECT_EQ(OpenUrl::getApiLevel(), 12);
    EXPECT_EQ(Pravon::getVersionNo(), "3.1.4");
    OpenUrl::show("https://example.com");
    // Only the address and the subject reach the host; the body and the last argument are dropped.
    OpenUrl::showMail("a@example.com", "s", "body", "extra");
    // The number picks the target app: 0, 1 and 2 each have a name. 3 and -1 have none, and the
    // call is still passed on with an empty one.
    ext::AppShare::showShareDialog("t0", 0, "img");
    ext::AppShare::showShareDialog("t1", 1, "img");
    ext::AppShare::showShareDialog("t2", 2, "img");
    ext::AppShare::showShareDialog("t3", 3, "img");
    ext::AppShare::showShareDialog("t-1", -1, "");
    // The value 99 is not forwarded: the host records just the three texts.
    ext::GoogleAnalytics::trackEvent("c", "a", "l", 99);
    LocalNotification::show("n", 5, 3);
    LocalNotification::cancel(3);

    const std::vector<Call> expected = {
        {"getApiLevel", {}},
        {"getVersionNo", {}},
        {"showOpenUrl", {"https://example.com"}},
        {"showOpenMail", {"a@example.com", "s"}},
        {"showShareDialog", {"t0", "twitter.android", "img"}},
        {"showShareDialog", {"t1", "facebook.katana", "img"}},
        {"showShareDialog", {"t2", "line.android", "img"}},
        {"showShareDialog", {"t3", "", "img"}},
        {"showShareDialog", {"t-1", "", ""}},
        {"trackEvent", {"c", "a", "l"}},
        {"showLocalNotification", {"n", "5", "3"}},
        {"cancelLocalNotification", {"3"}},
    };
    EXPECT_EQ(host->takeCalls(), expected);
    // The notification shown under id 3 was cancelled again, which shows that both calls reached
    // the same host with the same id.
    EXPECT_TRUE(host->notifications().empty());
}

}  // namespace
