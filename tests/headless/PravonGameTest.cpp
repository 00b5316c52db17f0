// The built game against the ad-configuration replies of tests/platform/PravonReplies.h:
// whatever the service answers, the launch reports the status once and goes on to the
// opening. The reply comes in real time while the game's time is virtual: `wait-log`
// waits for it in real time.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/net/LoopbackServer.h"
#include "tests/headless/LumoraRun.h"
#include "tests/platform/PravonReplies.h"

namespace headless::test {
namespace {

namespace fs = std::filesystem;
using pravontest::ReplyCase;
using pravontest::Server;

// Each reply case runs in its own temporary directory, which holds the settings, the save
// directory and the files runLumora writes.
class PravonGameTest : public ::testing::TestWithParam<ReplyCase> {
  protected:
    void SetUp() override {
        // The case name and process id keep test processes running side by side apart. The
        // directory is emptied first in case an earlier process had the same id.
        dir_ = fs::temp_directory_path() /
               ("lumora-pravon-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // After a failure the directory stays, so the script, output and settings can be looked
        // at.
        if (!HasFailure()) {
            fs::remove_all(dir_);
        }
    }

    // The settings file of a run: the row decides which of address and credential it has.
    std::string writeSettings(const ReplyCase& row, const std::string& url) {
        const fs::path file = dir_ / "lumora.conf";
        std::ofstream out(file);
        // NoAddress leaves out the address line and NoCredential the credential line; the timeout
        // is written in every case.
        if (row.server != Server::NoAddress) {
            out << "ad_server_url = " << url << "\n";
        }
        if (row.server != Server::NoCredential) {
            out << "ad_credential = " << pravontest::kCredential << "\n";
        }
        out << "ad_request_timeout = " << pravontest::kTimeoutSeconds << "\n";
        out.close();
        chmod(file.c_str(), 0600);  // it holds the credential
        return file.string();
    }

    fs::path dir_;
};

TEST_P(PravonGameTest, TheLaunchReportsTheStatusOnceAndGoesOn) {
    const ReplyCase& row = GetParam();
    // Declared before the run and kept to the end of the test, because its request list is checked
    // after the game has exited.
    nettest::LoopbackServer server(pravontest::handlerFor(row));
    const std::string url = row.server == Server::Closed
                                ? "http://127.0.0.1:" + std::to_string(nettest::closedPort())
                                : server.url("");
    // Replies are indexed by script line from 0: wait-log is r[0], log r[2], wait-screen r[3] and
    // screen r[4]. A command added in between shifts the checks below.
    const LumoraRun r = runLumora(
        dir_, {"--save-dir", (dir_ / "save").string(), "--config", writeSettings(row, url)},
        "wait-log 20 loadPravonCallBack\n"
        "advance 0.5\n"
        "log\n"
        "wait-screen 2 30\n"
        "screen\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r[0]["ok"], true) << r[0];

    std::vector<std::string> messages;
    for (const auto& line : r[2]["lines"]) {
        messages.push_back(line.value("message", ""));
    }
    // Counting by prefix also catches a second report with a different status, which the exact
    // match below would miss.
    const auto reports = std::count_if(messages.begin(), messages.end(), [](const auto& m) {
        return m.rfind("loadPravonCallBack:", 0) == 0;
    });
    EXPECT_EQ(reports, 1);
    for (const std::string& line : {"loadPravonCallBack:" + std::to_string(row.status),
                                    std::string("iOS RELEASE:") + (row.iosRelease ? "1" : "0")}) {
        EXPECT_EQ(std::count(messages.begin(), messages.end(), line), 1) << line;
    }
    EXPECT_EQ(r[3]["ok"], true) << r[3];
    EXPECT_EQ(r[4]["class"], "OpeningScene");

    // Only Answers and Silent should lead to a request, and to exactly one. The other kinds lack a
    // setting or point at another port, so the server must have seen nothing.
    const bool asks = row.server == Server::Answers || row.server == Server::Silent;
    EXPECT_EQ(server.requests().size(), asks ? 1u : 0u);
    // The credential must show up neither in the logged messages nor, below, on standard error.
    for (const std::string& m : messages) {
        EXPECT_EQ(m.find(pravontest::kCredential), std::string::npos) << m;
    }
    EXPECT_EQ(r.errors.find(pravontest::kCredential), std::string::npos);
}

// The case name becomes part of the test name, so it must be unique and use only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Replies, PravonGameTest, ::testing::ValuesIn(pravontest::replyCases()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace headless::test
