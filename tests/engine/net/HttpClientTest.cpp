#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"
#include "tests/engine/net/LoopbackServer.h"

using engine::HttpClient;
using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;
using nettest::Connection;
using nettest::LoopbackServer;
using namespace std::chrono_literals;

namespace {

// Runs the scheduler's main-thread tasks until done() holds. The deadline only keeps
// a broken build from hanging; no test depends on how long anything takes.
bool pumpUntil(engine::Scheduler& scheduler, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        scheduler.runPendingTasks();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Waits, without running anything, until the scheduler holds n tasks.
bool waitForQueued(const engine::Scheduler& scheduler, std::size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (scheduler.pendingTaskCount() < n) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Streams a response of `total` body bytes in 64 KiB pieces until the client stops
// reading; records how many bytes went out.
void streamBody(Connection& c, const std::string& head, std::size_t total, std::size_t& sent) {
    sent = 0;
    if (!c.send(head))
        return;
    const std::string piece(64 * 1024, 'x');
    while (sent < total && c.send(piece))
        sent += piece.size();
}

class HttpClientTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Loopback traffic must not go through a proxy set in the environment.
        ::setenv("no_proxy", "*", 1);
        ::setenv("NO_PROXY", "*", 1);
    }

    // Sends one request and pumps until its reply arrives; checks it came once, on
    // this (the main) thread.
    HttpResponse fetch(HttpRequest request) {
        std::optional<HttpResponse> reply;
        int calls = 0;
        const auto mainThread = std::this_thread::get_id();
        client_->send(std::move(request), [&](HttpResponse response) {
            ++calls;
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            reply = std::move(response);
        });
        EXPECT_TRUE(pumpUntil(scheduler_, [&] { return reply.has_value(); }));
        scheduler_.runPendingTasks();
        EXPECT_EQ(calls, 1);
        return reply.value_or(HttpResponse{});
    }

    engine::Scheduler scheduler_;
    std::optional<HttpClient> client_{std::in_place, scheduler_};
};

TEST_F(HttpClientTest, DeliversBodyOnMainThreadOnlyWhenSchedulerRuns) {
    // Binary, and long enough to arrive in several pieces.
    std::string body(300 * 1024, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7);
    LoopbackServer server([&](Connection& c) { c.send(nettest::httpResponse(200, body)); });

    std::optional<HttpResponse> reply;
    std::thread::id deliveredOn;
    client_->send({.url = server.url("/hello")}, [&](HttpResponse response) {
        deliveredOn = std::this_thread::get_id();
        reply = std::move(response);
    });
    ASSERT_TRUE(waitForQueued(scheduler_, 1));
    EXPECT_FALSE(reply.has_value()) << "callback ran before the main thread pumped";

    EXPECT_EQ(scheduler_.runPendingTasks(), 1u);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    EXPECT_TRUE(reply->succeeded);
    EXPECT_EQ(reply->statusCode, 200);
    EXPECT_EQ(reply->error, HttpError::None);
    EXPECT_TRUE(reply->errorText.empty());
    EXPECT_TRUE(reply->body == body) << "body of " << reply->body.size() << " bytes differs";
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].rfind("GET /hello HTTP/1.1\r\n", 0), 0u);
}

TEST_F(HttpClientTest, ErrorStatusIsACompletedTransferWithItsBody) {
    for (int status : {404, 500}) {
        LoopbackServer server(
            [&](Connection& c) { c.send(nettest::httpResponse(status, "no such page")); });
        const HttpResponse reply = fetch({.url = server.url("/missing")});
        EXPECT_TRUE(reply.succeeded) << status;
        EXPECT_EQ(reply.statusCode, status);
        EXPECT_EQ(reply.body, "no such page");
        EXPECT_EQ(reply.error, HttpError::None);
    }
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
    LoopbackServer server([](Connection& c) { c.keepOpen(); });
    const HttpResponse reply = fetch({.url = server.url("/"), .totalTimeout = 300ms});
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.error, HttpError::TimedOut);
    EXPECT_EQ(reply.errorText.rfind("timed out", 0), 0u) << reply.errorText;
    EXPECT_TRUE(reply.body.empty());
}

TEST_F(HttpClientTest, OversizeBodyAbortsTheTransfer) {
    constexpr std::size_t kCap = 64 * 1024;
    constexpr std::size_t kServed = 64 * 1024 * 1024;
    const std::string length = "Content-Length: " + std::to_string(kServed) + "\r\n";
    struct Case {
        const char* name;
        std::string head;
    };
    const Case cases[] = {
        {"announced length", "HTTP/1.1 200 OK\r\n" + length + "\r\n"},
        {"until close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"},
    };
    for (const Case& c : cases) {
        std::size_t sent = 0;
        {
            LoopbackServer server(
                [&](Connection& conn) { streamBody(conn, c.head, kServed, sent); });
            const HttpResponse reply = fetch({.url = server.url("/big"), .maxBodyBytes = kCap});
            EXPECT_FALSE(reply.succeeded) << c.name;
            EXPECT_EQ(reply.error, HttpError::BodyTooLarge) << c.name;
            EXPECT_EQ(reply.errorText, "body larger than 65536 bytes") << c.name;
            EXPECT_TRUE(reply.body.empty()) << c.name;
        }  // the server thread has finished streaming here
        EXPECT_LT(sent, kServed) << c.name << ": the client read the whole body";
    }
}

TEST_F(HttpClientTest, BodyExactlyAtTheCapIsAccepted) {
    const std::string body(1000, 'b');
    struct Case {
        const char* name;
        std::string reply;
    };
    const Case cases[] = {
        {"announced length", nettest::httpResponse(200, body)},
        {"until close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body},
    };
    for (const Case& c : cases) {
        LoopbackServer server([&](Connection& conn) { conn.send(c.reply); });
        const HttpResponse fits = fetch({.url = server.url("/"), .maxBodyBytes = body.size()});
        EXPECT_TRUE(fits.succeeded) << c.name << ": " << fits.errorText;
        EXPECT_EQ(fits.body, body) << c.name;
        const HttpResponse over = fetch({.url = server.url("/"), .maxBodyBytes = body.size() - 1});
        EXPECT_EQ(over.error, HttpError::BodyTooLarge) << c.name;
    }
}

TEST_F(HttpClientTest, FollowsHttpRedirectsAndDeliversOnlyTheFinalBody) {
    LoopbackServer server([&](Connection& c) {
        if (c.request().rfind("GET /final ", 0) == 0) {
            c.send(nettest::httpResponse(200, "final"));
        } else {
            c.send(nettest::httpResponse(302, "moved", "Location: /final\r\n"));
        }
    });
    const HttpResponse reply = fetch({.url = server.url("/start")});
    EXPECT_TRUE(reply.succeeded) << reply.errorText;
    EXPECT_EQ(reply.statusCode, 200);
    EXPECT_EQ(reply.body, "final");
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(HttpClientTest, RedirectLoopStopsAtTheLimit) {
    LoopbackServer server(
        [&](Connection& c) { c.send(nettest::httpResponse(302, "", "Location: /again\r\n")); });
    const HttpResponse reply = fetch({.url = server.url("/"), .maxRedirects = 3});
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.error, HttpError::TooManyRedirects);
    EXPECT_TRUE(reply.body.empty());
    EXPECT_EQ(server.requests().size(), 4u);  // the first request and three redirects
}

TEST_F(HttpClientTest, RedirectToAnotherSchemeIsRefusedAndNotFetched) {
    nettest::IdleListener ftpTarget;
    const std::string targets[] = {
        "ftp://127.0.0.1:" + std::to_string(ftpTarget.port()) + "/pub/file",
        "file:///etc/passwd",
        "gopher://127.0.0.1:" + std::to_string(ftpTarget.port()) + "/",
    };
    for (const std::string& target : targets) {
        LoopbackServer server([&](Connection& c) {
            c.send(nettest::httpResponse(302, "", "Location: " + target + "\r\n"));
        });
        // A short time-out only so that a followed ftp redirect fails fast.
        const HttpResponse reply = fetch({.url = server.url("/"), .totalTimeout = 5s});
        EXPECT_FALSE(reply.succeeded) << target;
        EXPECT_EQ(reply.error, HttpError::RefusedScheme) << target << ": " << reply.errorText;
        EXPECT_EQ(reply.errorText.rfind("refused scheme", 0), 0u) << reply.errorText;
        EXPECT_TRUE(reply.body.empty()) << target;
        EXPECT_FALSE(ftpTarget.hadConnection()) << target;
    }
}

TEST_F(HttpClientTest, HeaderLinesArriveExactlyAsGiven) {
    const std::string authorization =
        "Authorization: Basic dXNlcjpwYXNz Content-Type: application/json; charset=utf-8";
    LoopbackServer server([](Connection& c) { c.send(nettest::httpResponse(200, "{}")); });
    const HttpResponse reply =
        fetch({.url = server.url("/config"), .headers = {authorization, "X-Client: lumora"}});
    ASSERT_TRUE(reply.succeeded) << reply.errorText;
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string head = server.requests()[0];
    EXPECT_NE(head.find("\r\n" + authorization + "\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nX-Client: lumora\r\n"), std::string::npos) << head;
    // One line, not split into an Authorization and a Content-Type header.
    EXPECT_EQ(head.find("\r\nContent-Type:"), std::string::npos) << head;
}

TEST_F(HttpClientTest, UnsafeRequestIsRefusedWithoutSending) {
    LoopbackServer server([](Connection& c) { c.send(nettest::httpResponse(200, "ok")); });
    struct Case {
        const char* name;
        HttpRequest request;
        HttpError error;
    };
    const Case cases[] = {
        {"CRLF in header",
         {.url = server.url("/"), .headers = {"X-A: 1\r\nX-Injected: 2"}},
         HttpError::InvalidRequest},
        {"LF in header",
         {.url = server.url("/"), .headers = {"X-A: 1\nGET /"}},
         HttpError::InvalidRequest},
        {"space in URL", {.url = server.url("/a b")}, HttpError::InvalidRequest},
        {"control in URL", {.url = server.url("/a\x01")}, HttpError::InvalidRequest},
        {"ftp URL",
         {.url = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/"},
         HttpError::RefusedScheme},
    };
    for (const Case& c : cases) {
        const HttpResponse reply = fetch(c.request);
        EXPECT_FALSE(reply.succeeded) << c.name;
        EXPECT_EQ(reply.error, c.error) << c.name;
        EXPECT_FALSE(reply.errorText.empty()) << c.name;
    }
    // Only the valid request after them reaches the server.
    EXPECT_TRUE(fetch({.url = server.url("/valid")}).succeeded);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].rfind("GET /valid ", 0), 0u);
}

TEST_F(HttpClientTest, ClosedPortFailsWithConnectError) {
    const std::uint16_t port = nettest::closedPort();
    const HttpResponse reply = fetch({.url = "http://127.0.0.1:" + std::to_string(port) + "/"});
    EXPECT_FALSE(reply.succeeded);
    EXPECT_EQ(reply.error, HttpError::ConnectFailed);
    EXPECT_EQ(reply.statusCode, 0);
    EXPECT_EQ(reply.errorText.rfind("could not connect: ", 0), 0u) << reply.errorText;
    EXPECT_GT(reply.errorText.size(), std::string("could not connect: ").size());
}

TEST_F(HttpClientTest, BrokenRepliesAreFailures) {
    const std::string cases[] = {
        "",  // connection closed without a reply
        "this is not http\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly part",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nbroken\r\n",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",  // no last chunk
    };
    for (const std::string& raw : cases) {
        LoopbackServer server([&](Connection& c) { c.send(raw); });
        const HttpResponse reply = fetch({.url = server.url("/")});
        EXPECT_FALSE(reply.succeeded) << raw;
        EXPECT_EQ(reply.error, HttpError::BadReply) << raw << ": " << reply.errorText;
        EXPECT_FALSE(reply.errorText.empty()) << raw;
        EXPECT_TRUE(reply.body.empty()) << raw;
    }
}

TEST_F(HttpClientTest, LogsNeitherHeaderValuesNorQueryNorUserInfo) {
    std::mutex mutex;
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel, const std::string&, const std::string& message) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(message);
    });
    engine::setLogLevel(engine::LogLevel::Debug);

    LoopbackServer server([](Connection& c) { c.send(nettest::httpResponse(200, "ok")); });
    const std::string port = std::to_string(server.port());
    const std::string secretHeader = "Authorization: Basic SECRET-HEADER";
    const std::string withSecrets = "http://user:SECRET-PW@127.0.0.1:" + port + "/path?k=SECRET-Q";
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/path?k=SECRET-Q";
    EXPECT_TRUE(fetch({.url = withSecrets, .headers = {secretHeader}}).succeeded);
    EXPECT_FALSE(fetch({.url = closed, .headers = {secretHeader}}).succeeded);
    EXPECT_FALSE(fetch({.url = withSecrets, .headers = {secretHeader + "\r\nX: 1"}}).succeeded);
    engine::setLogSink({});

    ASSERT_GE(lines.size(), 3u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }
    EXPECT_NE(lines[0].find("http://127.0.0.1:" + port + "/path"), std::string::npos) << lines[0];
}

TEST_F(HttpClientTest, EveryRequestIsAnsweredExactlyOnce) {
    LoopbackServer server([](Connection& c) {
        if (c.request().rfind("GET /silent ", 0) == 0) {
            c.keepOpen();
        } else if (c.request().rfind("GET /missing ", 0) == 0) {
            c.send(nettest::httpResponse(404, "no"));
        } else {
            c.send(nettest::httpResponse(200, "yes"));
        }
    });
    const std::string closed = "http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/";
    const std::vector<HttpRequest> requests = {
        {.url = server.url("/ok")},
        {.url = server.url("/missing")},
        {.url = server.url("/silent"), .totalTimeout = 200ms},
        {.url = closed},
        {.url = server.url("/"), .headers = {"X: \r\n"}},
        {.url = "file:///etc/passwd"},
    };
    constexpr int kRounds = 4;
    std::vector<int> calls(requests.size() * kRounds, 0);
    std::vector<bool> succeeded(calls.size(), false);
    for (int round = 0; round < kRounds; ++round) {
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const std::size_t slot = round * requests.size() + i;
            client_->send(requests[i], [&, slot](HttpResponse response) {
                ++calls[slot];
                succeeded[slot] = response.succeeded;
            });
        }
    }
    ASSERT_TRUE(pumpUntil(scheduler_, [&] {
        for (int n : calls) {
            if (n == 0)
                return false;
        }
        return true;
    }));
    // Nothing more may arrive, not even once the worker is gone.
    client_.reset();
    scheduler_.runPendingTasks();
    for (std::size_t slot = 0; slot < calls.size(); ++slot) {
        EXPECT_EQ(calls[slot], 1) << "request " << slot;
        EXPECT_EQ(succeeded[slot], slot % requests.size() < 2) << "request " << slot;
    }
}

TEST(HttpClientLifetime, DestroyingTheClientDropsEveryPendingCallback) {
    LoopbackServer server([](Connection& c) {
        if (c.request().rfind("GET /silent ", 0) == 0) {
            c.keepOpen();
        } else {
            c.send(nettest::httpResponse(200, "done"));
        }
    });
    engine::Scheduler scheduler;
    auto captured = std::make_shared<int>(0);
    int calls = 0;
    {
        HttpClient client(scheduler);
        // Finished, its reply queued on the scheduler but not yet run.
        client.send({.url = server.url("/fast")}, [&calls, captured](HttpResponse) { ++calls; });
        ASSERT_TRUE(waitForQueued(scheduler, 1));
        // In flight, waiting on a server that never answers.
        client.send({.url = server.url("/silent")}, [&calls, captured](HttpResponse) { ++calls; });
        ASSERT_TRUE(server.waitForRequests(2));
        // Sent, possibly not yet picked up by the worker.
        client.send({.url = server.url("/late")}, [&calls, captured](HttpResponse) { ++calls; });
    }
    scheduler.runPendingTasks();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scheduler.pendingTaskCount(), 0u);
    // Every callback, and what it held, is gone.
    EXPECT_EQ(captured.use_count(), 1);
}

TEST(HttpClientLifetime, CallbackMayDestroyTheClient) {
    LoopbackServer server([](Connection& c) { c.send(nettest::httpResponse(200, "ok")); });
    engine::Scheduler scheduler;
    std::optional<HttpClient> client(std::in_place, scheduler);
    int calls = 0;
    for (int i = 0; i < 2; ++i) {
        client->send({.url = server.url("/")}, [&](HttpResponse response) {
            EXPECT_TRUE(response.succeeded);
            ++calls;
            client.reset();
        });
    }
    ASSERT_TRUE(waitForQueued(scheduler, 2));
    scheduler.runPendingTasks();
    EXPECT_FALSE(client.has_value());
    EXPECT_EQ(calls, 1);  // the second reply belonged to the destroyed client
}

}  // namespace
