#pragma once

// Replies of the ad-configuration service and what the game makes of them: shared by
// the client's own tests (tests/platform/PravonTest.cpp) and the runs of the built game
// against the same replies (tests/headless/PravonGameTest.cpp).

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/net/LoopbackServer.h"

namespace pravontest {

// An HTTP Basic token ("pravon:test"); never to be seen in a log.
inline constexpr const char* kCredential = "cHJhdm9uOnRlc3Q=";
// The time-out the runs use, so that a silent server costs one second.
inline constexpr int kTimeoutSeconds = 1;

// What stands behind the configured address.
enum class Server {
    Answers,       // writes `reply` and closes
    Silent,        // reads the request and never answers
    Closed,        // nothing listens on the port
    NoAddress,     // answers, but no address is configured
    NoCredential,  // answers, but no credential is configured
};

struct ReplyCase {
    const char* name;  // a test-name-friendly label
    Server server;
    std::string reply;  // the bytes written, for Server::Answers and the unconfigured rows
    int status;         // what the callback gets
    std::array<int, 3> frequencies;  // getFrequency("5", 0), ("5", 1), ("5", 2) afterwards
    bool iosRelease = false;
};

// Test names and failure messages show the row's label.
inline void PrintTo(const ReplyCase& row, std::ostream* out) {
    *out << row.name;
}

inline constexpr std::array<int, 3> kNothingStored = {-99, -99, -99};

inline const std::string kFullReply =
    R"({"status":200,"5":[{"ad_network_id":"3","frequency":"25"},)"
    R"({"ad_network_id":"4","frequency":"40"}],"release_status":"1","is_ios_release":true})";

inline std::string jsonReply(int httpStatus, const std::string& body) {
    return nettest::httpResponse(httpStatus, body, "Content-Type: application/json\r\n");
}

// A JSON object of exactly `size` bytes with status 201 and no ad settings.
inline std::string paddedReply(std::size_t size) {
    const std::string head = R"({"status":201,"pad":")";
    const std::string tail = R"("})";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

inline const std::vector<ReplyCase>& replyCases() {
    constexpr std::size_t kCap = 256 * 1024;
    static const std::vector<ReplyCase> cases = {
        {"Stored200", Server::Answers, jsonReply(200, kFullReply), 200, {25, 40, -99}, true},
        {"Stored201",
         Server::Answers,
         jsonReply(200, R"({"status":201,"5":[{"ad_network_id":"1","frequency":"7"}]})"),
         201,
         {7, -99, -99}},
        {"NotRegistered401", Server::Answers,
         jsonReply(200, R"({"status":401,"5":[{"ad_network_id":"1","frequency":"7"}]})"), 401,
         kNothingStored},
        {"NoAdSettings403",
         Server::Answers,
         jsonReply(200, R"({"status":403,"5":[{"ad_network_id":"1","frequency":"8"}]})"),
         403,
         {8, -99, -99}},
        {"UnknownStatusNotStored", Server::Answers,
         jsonReply(200, R"({"status":7,"5":[{"ad_network_id":"1","frequency":"8"}]})"), 7,
         kNothingStored},
        {"FrequencyAsNumberReadsZero",
         Server::Answers,
         jsonReply(200, R"({"status":200,"5":[{"ad_network_id":3,"frequency":25}]})"),
         200,
         {0, -99, -99}},
        {"NonObjectSlotEndsTheSlots",
         Server::Answers,
         jsonReply(200, R"({"status":200,"5":[{"frequency":"9"},"x",{"frequency":"7"}]})"),
         200,
         {9, -99, -99}},
        {"TypeNotAnArraySkipped", Server::Answers,
         jsonReply(200, R"({"status":200,"5":{"0":{"frequency":"9"}}})"), 200, kNothingStored},
        {"JsonStatusBeatsHttpStatus",
         Server::Answers,
         jsonReply(500, R"({"status":200,"5":[{"frequency":"12"}]})"),
         200,
         {12, -99, -99}},
        {"StatusAsStringIs600", Server::Answers,
         jsonReply(200, R"({"status":"200","5":[{"frequency":"12"}]})"), 600, kNothingStored},
        {"NoStatusIs600", Server::Answers, jsonReply(200, R"({"5":[{"frequency":"12"}]})"), 600,
         kNothingStored},
        {"EmptyBodyIs600", Server::Answers, jsonReply(200, ""), 600, kNothingStored},
        {"NotJsonIs600", Server::Answers, jsonReply(200, "status=200"), 600, kNothingStored},
        {"DeepNestingIs600", Server::Answers,
         jsonReply(200, R"({"status":200,"5":)" + std::string(100000, '[') +
                            std::string(100000, ']') + "}"),
         600, kNothingStored},
        {"JsonArrayIs600", Server::Answers, jsonReply(200, R"([{"status":200}])"), 600,
         kNothingStored},
        {"Http500HtmlIs600", Server::Answers,
         nettest::httpResponse(500, "<html><body>Internal Server Error</body></html>",
                               "Content-Type: text/html\r\n"),
         600, kNothingStored},
        {"BodyAtTheCapIsRead", Server::Answers, jsonReply(200, paddedReply(kCap)), 201,
         kNothingStored},
        {"OversizeBodyIs601", Server::Answers, jsonReply(200, paddedReply(kCap + 1)), 601,
         kNothingStored},
        {"RedirectToFtpIs601", Server::Answers,
         nettest::httpResponse(302, "", "Location: ftp://127.0.0.1/pravon\r\n"), 601,
         kNothingStored},
        {"SilentServerTimesOut601", Server::Silent, "", 601, kNothingStored},
        {"ClosedPortIs601", Server::Closed, "", 601, kNothingStored},
        {"NoAddressIs601", Server::NoAddress, jsonReply(200, kFullReply), 601, kNothingStored},
        {"NoCredentialIs601", Server::NoCredential, jsonReply(200, kFullReply), 601,
         kNothingStored},
    };
    return cases;
}

// The server of a row: answers with the row's reply, or holds the connection open.
inline nettest::LoopbackServer::Handler handlerFor(const ReplyCase& row) {
    if (row.server == Server::Silent) {
        return [](nettest::Connection& connection) { connection.keepOpen(); };
    }
    const std::string reply = row.reply;
    return [reply](nettest::Connection& connection) { connection.send(reply); };
}

}  // namespace pravontest
