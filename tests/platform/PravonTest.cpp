// The ad-configuration client against a loopback HTTP server, and its handling of
// finished requests fed in directly.
#include "platform/Pravon.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "platform/Config.h"
#include "platform/RecordingHost.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/engine/render/LogCapture.h"
#include "tests/platform/PravonReplies.h"

namespace {

using namespace std::chrono_literals;
using platform::Config;
using pravontest::kCredential;
using pravontest::ReplyCase;
using pravontest::Server;

// Installs a host, settings with the given address and the test credential, and an
// empty stored configuration; puts everything back afterwards.
class PravonTest : public ::testing::Test {
  protected:
    // The stored configuration and the installed host are reached through static calls, so what
    // one test leaves behind would be seen by the next. Clearing first makes a slot that nothing
    // wrote read -99.
    void SetUp() override {
        Pravon::clearStoredConfiguration();
        platform::Host::install(
            std::make_unique<platform::RecordingHost>(1, "3.1.4", "0123456789abcdef"));
        configure("", kCredential);
    }
    void TearDown() override {
        Config::set(Config());
        platform::Host::install(nullptr);
        Pravon::clearStoredConfiguration();
    }

    // Starts from a default Config, so a setting not named here goes back to its default with each
    // call. Tests call it before load().
    static void configure(const std::string& url, const std::string& credential) {
        Config config;
        config.adServerUrl = url;
        config.adCredential = credential;
        config.adRequestTimeout = pravontest::kTimeoutSeconds;
        Config::set(config);
    }

    // Sends a request whose callback records its status and whether it ran on this
    // thread; returns the index of its record.
    std::size_t load() {
        const std::size_t index = statuses_.size();
        statuses_.emplace_back();
        // The callback keeps the index and not a reference to its record, because a further load()
        // may move the records when the vector grows. It also keeps the fixture's address, so a
        // test has to pump() before it ends.
        Pravon::getInstance()->loadPravon([this, index](int status) {
            statuses_[index].push_back(status);
            // Once false it stays false, so one callback on another thread is enough to fail the
            // check, whatever the later ones do.
            onMainThread_ = onMainThread_ && std::this_thread::get_id() == mainThread_;
        });
        return index;
    }

    // Runs the main thread's queue until every request sent has had its callback, then
    // a little longer so that a second call would show.
    bool pump() {
        // The callbacks arrive as tasks of this scheduler, and these tests run no frames that
        // would empty its queue, so without this loop no status would be recorded.
        auto& scheduler = engine::Director::getInstance()->getScheduler();
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        auto allDone = [this] {
            for (const auto& calls : statuses_) {
                if (calls.empty()) {
                    return false;
                }
            }
            return true;
        };
        while (!allDone()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            scheduler.runPendingTasks();
            std::this_thread::sleep_for(1ms);
        }
        // Twenty rounds of at least 1 ms each. A duplicate callback queued in that time is
        // appended to its record and breaks the tests' comparison with a single status.
        for (int i = 0; i < 20; ++i) {
            scheduler.runPendingTasks();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Indexed by what load() returned. An empty inner list means that request's callback has not
    // run yet, which is what pump() waits on.
    std::vector<std::vector<int>> statuses_;  // the statuses each request's callback got
    bool onMainThread_ = true;
    const std::thread::id mainThread_ = std::this_thread::get_id();
};

// ---- requests against the loopback server --------------------------------------------

class PravonReplyTest : public PravonTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(PravonReplyTest, CallbackStatusAndStoredFrequencies) {
    const ReplyCase& row = GetParam();
    engine::test::LogCapture log;
    // Started for every row, also for those not meant to reach it: the two unconfigured rows need
    // it running to show that no request arrived.
    nettest::LoopbackServer server(pravontest::handlerFor(row));
    switch (row.server) {
        case Server::Closed:
            configure("http://127.0.0.1:" + std::to_string(nettest::closedPort()), kCredential);
            break;
        case Server::NoAddress:
            configure("", kCredential);
            break;
        case Server::NoCredential:
            configure(server.url(""), "");
            break;
        default:
            configure(server.url(""), kCredential);
    }

    // Rows that fail without a connection, such as NoAddress, are held to the same rule: their 601
    // is queued and not delivered inside loadPravon.
    const std::size_t request = load();
    EXPECT_TRUE(statuses_[request].empty()) << "the callback waits for the main thread";
    ASSERT_TRUE(pump()) << "no callback";
    EXPECT_EQ(statuses_[request], std::vector<int>{row.status}) << "exactly one callback";
    EXPECT_TRUE(onMainThread_);

    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Pravon::getFrequency("5", slot), row.frequencies[slot]) << "slot " << slot;
    }
    EXPECT_EQ(Pravon::isIosRelease(), row.iosRelease);
    if (row.server == Server::NoAddress || row.server == Server::NoCredential) {
        EXPECT_TRUE(server.requests().empty()) << "nothing may be asked without both settings";
    }
    // Of the statuses in the table, 601 alone counts as a failed load. A body without a readable
    // status gives 600 and still logs a success.
    if (row.status == Pravon::kStatusRequestFailed) {
        EXPECT_TRUE(log.saw("Pravon load failure"));
    } else {
        EXPECT_TRUE(log.saw("Pravon load success"));
    }
    EXPECT_FALSE(log.saw(kCredential));
    EXPECT_FALSE(log.saw("Authorization"));
}

// GoogleTest builds the test's full name from the label, so a label has to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Replies, PravonReplyTest, ::testing::ValuesIn(pravontest::replyCases()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PravonTest, TheFullReplyStoresEveryField) {
    nettest::LoopbackServer server(
        [](nettest::Connection& c) { c.send(pravontest::jsonReply(200, pravontest::kFullReply)); });
    configure(server.url(""), kCredential);
    load();
    ASSERT_TRUE(pump());
    const engine::ValueMap setting = Pravon::getAdSetting();
    EXPECT_EQ(setting.at("release_status").asInt(), 1);
    // The reply's array is stored as a map keyed by position in decimal text, "0" and "1", and the
    // quoted numbers inside come back as integers: "3" as 3, "40" as 40.
    const engine::ValueMap& slots = setting.at("5").asValueMap();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots.at("0").asValueMap().at("ad_network_id").asInt(), 3);
    EXPECT_EQ(slots.at("1").asValueMap().at("ad_network_id").asInt(), 4);
    EXPECT_EQ(slots.at("1").asValueMap().at("frequency").asInt(), 40);
    EXPECT_EQ(setting.count("1"), 0u) << "types absent from the reply are not made up";
    EXPECT_TRUE(Pravon::isIosRelease());
}

TEST_F(PravonTest, TheRequestCarriesTheIdsAndTheOneHeaderLine) {
    struct Case {
        const char* base;  // appended to the server's address
        const char* uniqueId;
        const char* path;  // expected request target
    };
    // Slashes at the end of the base are dropped before the path is joined, so "" and "/" ask for
    // the same target and "/api//" leads to "/api/pravon/". The last id shows the escaping byte by
    // byte: & is %26, = is %3D, the space is %20, / is %2F, and é, two bytes in UTF-8, is %C3%A9.
    const Case cases[] = {
        {"", "0123456789abcdef",
         "/pravon/Applications/getInfo?unique_id=0123456789abcdef&platform_id=2&version_no=3.1.4"},
        {"/", "0123456789abcdef",
         "/pravon/Applications/getInfo?unique_id=0123456789abcdef&platform_id=2&version_no=3.1.4"},
        {"/api//", "a&b=c d/é",
         "/api/pravon/Applications/getInfo?unique_id=a%26b%3Dc%20d%2F%C3%A9&platform_id=2"
         "&version_no=3.1.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        platform::Host::install(std::make_unique<platform::RecordingHost>(1, "3.1.4", c.uniqueId));
        nettest::LoopbackServer server([](nettest::Connection& connection) {
            connection.send(pravontest::jsonReply(200, R"({"status":201})"));
        });
        configure(server.url(c.base), kCredential);
        load();
        ASSERT_TRUE(pump());
        const std::vector<std::string> requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        const std::string& head = requests[0];
        EXPECT_EQ(head.rfind(std::string("GET ") + c.path + " HTTP/1.1\r\n", 0), 0u) << head;
        // The content type is part of the Authorization value, after the credential and one space,
        // and the header line ends there.
        EXPECT_NE(head.find(std::string("\r\nAuthorization: Basic ") + kCredential +
                            " Content-Type: application/json; charset=utf-8\r\n"),
                  std::string::npos)
            << head;
        EXPECT_EQ(head.find("\r\nContent-Type:"), std::string::npos) << "no second header line";
    }
}

TEST_F(PravonTest, WithoutAHostTheIdsAreEmpty) {
    platform::Host::install(nullptr);
    EXPECT_EQ(Pravon::getUniqueId(), "");
    nettest::LoopbackServer server([](nettest::Connection& connection) {
        connection.send(pravontest::jsonReply(200, R"({"status":402})"));
    });
    configure(server.url(""), kCredential);
    load();
    ASSERT_TRUE(pump());
    EXPECT_EQ(statuses_[0], std::vector<int>{402});
    ASSERT_EQ(server.requests().size(), 1u);
    // The space after version_no= comes before the HTTP version, so matching it shows that the
    // value is empty.
    EXPECT_EQ(server.requests()[0].rfind(
                  "GET /pravon/Applications/getInfo?unique_id=&platform_id=2&version_no= ", 0),
              0u)
        << server.requests()[0];
}

TEST_F(PravonTest, RequestsInFlightTogetherEachGetTheirOneCallback) {
    std::atomic<int> served{0};
    nettest::LoopbackServer server([&served](nettest::Connection& connection) {
        // The first connection served gets 201 and the other 401. Which of the two requests that
        // is stays open, so the test compares the sum: 602 needs one of each, as two equal answers
        // would give 402 or 802.
        const int status = ++served == 1 ? 201 : 401;
        connection.send(pravontest::jsonReply(200, "{\"status\":" + std::to_string(status) + "}"));
    });
    configure(server.url(""), kCredential);
    load();
    load();
    ASSERT_TRUE(pump());
    ASSERT_EQ(statuses_[0].size(), 1u);
    ASSERT_EQ(statuses_[1].size(), 1u);
    EXPECT_EQ(statuses_[0][0] + statuses_[1][0], 201 + 401) << "one of each";
    EXPECT_TRUE(onMainThread_);
}

// ---- finished requests handled directly ----------------------------------------------

engine::HttpResponse reply(const std::string& body, long statusCode = 200) {
    // Here succeeded means that the exchange itself worked, whatever statusCode says; a 404 built
    // by this helper is still handled by its body.
    engine::HttpResponse response;
    response.succeeded = true;
    response.statusCode = statusCode;
    response.body = body;
    return response;
}

TEST_F(PravonTest, EachStatusLogsItsLineAndStoresOrNot) {
    struct Case {
        int status;
        const char* line;  // nullptr: no line of its own
        bool stored;
    };
    const Case cases[] = {
        {200, "Pravon:新規バージョンを追加しました", true},
        {201, nullptr, true},
        {401, "Pravon:アプリが登録されていません", false},
        {402, "Pravon:パラメーターが足りません", false},
        {403, "Pravon:広告設定がありません", true},
        {404, "Pravon:新規バージョンの保存に失敗しました", false},
        {405, "Pravon:バージョンの保存に失敗しました", false},
        {500, nullptr, false},
        {-1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The 30 stored by an accepting status would otherwise still be there for 401, which
        // stores nothing and has to read -99.
        Pravon::clearStoredConfiguration();
        // Keys in the order the logged dump writes them.
        const std::string body = R"({"1":[{"ad_network_id":"2","frequency":"30"}],"status":)" +
                                 std::to_string(c.status) + "}";
        engine::test::LogCapture log;
        // The HTTP code stays at 404 for all cases, yet the result follows the status in the JSON,
        // for instance 200. The code shows up in the first log line.
        EXPECT_EQ(Pravon::handleResponse(reply(body, 404)), c.status);
        EXPECT_EQ(Pravon::getFrequency("1", 0), c.stored ? 30 : -99);

        // Compared as a whole, so the order counts and a further line would fail: response code,
        // dump, the status's own line if it has one, then the success line, which a refusing
        // status such as 401 gets too.
        std::vector<std::string> expected = {"Pravon ResponseCode404",
                                             "Pravon:parse json\n" + body};
        if (c.line) {
            expected.emplace_back(c.line);
        }
        expected.emplace_back("Pravon load success");
        EXPECT_EQ(log.others, expected);
        EXPECT_TRUE(log.errors.empty());
    }
}

TEST_F(PravonTest, StatusMustBeAWholeNumber) {
    struct Case {
        const char* status;  // JSON text
        int expected;
    };
    // Two cases catch a narrowing cast: 4294967496 is 2^32 + 200 and -4294967096 is -2^32 + 200,
    // so both would turn into 200 if cut to 32 bits. 200.0 passes because its value is whole;
    // 200.5 does not.
    const Case cases[] = {
        {"200", 200},     {"200.0", 200},      {"-5", -5},           {"200.5", 600},
        {"\"200\"", 600}, {"null", 600},       {"true", 600},        {"[200]", 600},
        {"1e300", 600},   {"4294967496", 600}, {"-4294967096", 600}, {"2147483647", INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        engine::test::LogCapture log;
        EXPECT_EQ(Pravon::handleResponse(reply(std::string("{\"status\":") + c.status + "}")),
                  c.expected);
        EXPECT_EQ(log.saw("Pravon:jsonのパースor取得に失敗しました"), c.expected == 600);
        EXPECT_TRUE(log.saw("Pravon load success"));
    }
}

TEST_F(PravonTest, AFailedRequestIs601AndSaysWhy) {
    engine::HttpResponse failed;
    failed.error = engine::HttpError::TimedOut;
    failed.errorText = "timed out: after 1000 ms";
    engine::test::LogCapture log;
    EXPECT_EQ(Pravon::handleResponse(failed), 601);
    EXPECT_TRUE(log.saw("Pravon load failure: timed out: after 1000 ms"));
    EXPECT_FALSE(log.saw("ResponseCode"));
    EXPECT_FALSE(log.saw("load success"));
}

TEST_F(PravonTest, StoringReplacesTypesInTheReplyAndKeepsTheOthers) {
    ASSERT_EQ(Pravon::handleResponse(
                  reply(R"({"status":200,"1":[{"frequency":"5"},{"frequency":"6"}],)"
                        R"("2":[{"frequency":"7"}],"3":[{"frequency":"8"}],"release_status":"4",)"
                        R"("is_ios_release":true})")),
              200);
    engine::test::LogCapture log;
    // The second reply is laid over what the first one stored. Values of the wrong type are not
    // all treated alike: release_status falls from 4 to 0, while ad type 2 and is_ios_release keep
    // their old values.
    ASSERT_EQ(
        Pravon::handleResponse(reply(R"({"status":201,"1":[{"frequency":"9"}],"2":"none","3":[],)"
                                     R"("release_status":2,"is_ios_release":"yes"})")),
        201);
    EXPECT_EQ(Pravon::getFrequency("1", 0), 9);
    EXPECT_EQ(Pravon::getFrequency("1", 1), -99) << "the type is replaced as a whole";
    EXPECT_EQ(Pravon::getFrequency("2", 0), 7) << "a type that is not an array is skipped";
    EXPECT_EQ(Pravon::getFrequency("3", 0), -99) << "an empty array empties the type";
    EXPECT_EQ(Pravon::getAdSetting().at("release_status").asInt(), 0) << "not a string";
    EXPECT_TRUE(Pravon::isIosRelease()) << "not a boolean: left as it was";
    for (const char* warning :
         {"ad type 2 is not an array", "release_status is not a string", "is_ios_release"}) {
        EXPECT_TRUE(log.saw(warning)) << warning;
    }

    // A reply that leaves out the ad types touches none of them, and a real boolean false does
    // overwrite the stored true.
    ASSERT_EQ(Pravon::handleResponse(reply(R"({"status":201,"is_ios_release":false})")), 201);
    EXPECT_FALSE(Pravon::isIosRelease());
    EXPECT_EQ(Pravon::getFrequency("1", 0), 9);

    Pravon::clearStoredConfiguration();
    EXPECT_TRUE(Pravon::getAdSetting().empty());
    EXPECT_FALSE(Pravon::isIosRelease());
}

TEST_F(PravonTest, NumbersInStringsAreReadAsAtoiReadsThem) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading skips leading blanks, takes a sign and stops at the first character that is no
    // digit, so "12abc" is 12 and text without digits is 0. Beyond the int range the value is held
    // at INT_MAX or INT_MIN, a case for which atoi itself promises nothing.
    const Case cases[] = {
        {"42", 42},
        {" 7", 7},
        {"-3", -3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"+8", 8},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = std::string("\"") + c.text + "\"";
        ASSERT_EQ(Pravon::handleResponse(reply(R"({"status":201,"6":[{"frequency":)" + text +
                                               R"(,"ad_network_id":)" + text +
                                               R"(}],"release_status":)" + text + "}")),
                  201);
        const engine::ValueMap setting = Pravon::getAdSetting();
        EXPECT_EQ(Pravon::getFrequency("6", 0), c.value);
        EXPECT_EQ(setting.at("6").asValueMap().at("0").asValueMap().at("ad_network_id").asInt(),
                  c.value);
        EXPECT_EQ(setting.at("release_status").asInt(), c.value);
    }
}

TEST_F(PravonTest, GetFrequencyAnswersOnlyForStoredSlots) {
    ASSERT_EQ(Pravon::handleResponse(
                  reply(R"({"status":200,"4":[{"frequency":"0"}],"release_status":"3"})")),
              200);
    EXPECT_EQ(Pravon::getFrequency("4", 0), 0);
    EXPECT_EQ(Pravon::getFrequency("4", 1), -99);
    EXPECT_EQ(Pravon::getFrequency("4", -1), -99);
    EXPECT_EQ(Pravon::getFrequency("7", 0), -99);
    // This key does exist in the stored map, but it holds the integer 3 and not a map of slots, so
    // the lookup has to check the kind of value before it descends.
    EXPECT_EQ(Pravon::getFrequency("release_status", 0), -99);
    EXPECT_EQ(Pravon::getFrequency("", 0), -99);
}

TEST_F(PravonTest, AServerEchoingTheCredentialDoesNotGetItLogged) {
    engine::test::LogCapture log;
    // The body is valid JSON holding the credential that SetUp configured, so it reaches the
    // logged dump; the dump line must appear with the token taken out.
    const std::string body = std::string(R"({"status":402,"echo":"Basic )") + kCredential + "\"}";
    EXPECT_EQ(Pravon::handleResponse(reply(body)), 402);
    engine::HttpResponse failed;
    failed.error = engine::HttpError::Other;
    failed.errorText = std::string("server said ") + kCredential;
    EXPECT_EQ(Pravon::handleResponse(failed), 601);
    EXPECT_TRUE(log.saw("Pravon:parse json"));
    EXPECT_FALSE(log.saw(kCredential));
}

}  // namespace
