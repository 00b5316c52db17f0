#include "engine/net/HttpRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::HttpError;
using engine::HttpRequest;

namespace {

const char* const kLongAuthorization =
    "Authorization: Basic c2VjcmV0dG9rZW4= Content-Type: application/json; charset=utf-8";

}  // namespace

TEST(HttpRequestCheck, AcceptsHttpUrlsAndHeaderLinesAsGiven) {
    const std::vector<HttpRequest> accepted = {
        {.url = "http://example.test/a?b=c", .headers = {kLongAuthorization}},
        {.url = "HTTPS://example.test:8443/", .headers = {"X-Tab:\tvalue", "Accept;"}},
        {.url = "https://example.test/%20encoded", .maxBodyBytes = 0, .maxRedirects = 0},
    };
    for (const HttpRequest& request : accepted) {
        const engine::HttpRefusal refusal = engine::checkHttpRequest(request);
        EXPECT_EQ(refusal.error, HttpError::None) << request.url << ": " << refusal.text;
        EXPECT_TRUE(refusal.text.empty()) << request.url;
    }
}

TEST(HttpRequestCheck, RefusesUnsafeUrlsHeadersAndLimits) {
    using namespace std::chrono_literals;
    const std::string ok = "http://example.test/";
    struct Case {
        const char* name;
        HttpRequest request;
        HttpError error;
    };
    const std::vector<Case> cases = {
        {"empty URL", {.url = ""}, HttpError::InvalidRequest},
        {"space in URL", {.url = "http://example.test/a b"}, HttpError::InvalidRequest},
        {"tab in URL", {.url = "http://example.test/\ta"}, HttpError::InvalidRequest},
        {"LF in URL", {.url = "http://example.test/\nGET /x"}, HttpError::InvalidRequest},
        {"DEL in URL", {.url = "http://example.test/\x7f"}, HttpError::InvalidRequest},
        {"NUL in URL",
         {.url = std::string("http://example.test/\0x", 22)},
         HttpError::InvalidRequest},
        {"ftp", {.url = "ftp://example.test/"}, HttpError::RefusedScheme},
        {"file", {.url = "file:///etc/passwd"}, HttpError::RefusedScheme},
        {"no scheme", {.url = "example.test/"}, HttpError::RefusedScheme},
        {"scheme prefix only", {.url = "httpx://example.test/"}, HttpError::RefusedScheme},
        {"CRLF in header",
         {.url = ok, .headers = {"X-A: secret\r\nX-Injected: 1"}},
         HttpError::InvalidRequest},
        {"LF in header",
         {.url = ok, .headers = {"X-A: 1", "X-B: secret\nX-C: 2"}},
         HttpError::InvalidRequest},
        {"CR at end of header",
         {.url = ok, .headers = {"X-A: secret\r"}},
         HttpError::InvalidRequest},
        {"NUL in header",
         {.url = ok, .headers = {std::string("X-A: secret\0X", 13)}},
         HttpError::InvalidRequest},
        {"empty header line", {.url = ok, .headers = {""}}, HttpError::InvalidRequest},
        {"zero total time-out", {.url = ok, .totalTimeout = 0ms}, HttpError::InvalidRequest},
        {"negative connect time-out",
         {.url = ok, .connectTimeout = -1ms},
         HttpError::InvalidRequest},
        {"negative redirect limit", {.url = ok, .maxRedirects = -1}, HttpError::InvalidRequest},
    };
    for (const Case& c : cases) {
        const engine::HttpRefusal refusal = engine::checkHttpRequest(c.request);
        EXPECT_EQ(refusal.error, c.error) << c.name;
        EXPECT_FALSE(refusal.text.empty()) << c.name;
        // The reason names the problem, never the header's content.
        EXPECT_EQ(refusal.text.find("secret"), std::string::npos) << c.name << ": " << refusal.text;
    }
}

TEST(HttpRequestCheck, UrlForLogDropsCredentialsQueryAndFragment) {
    struct Case {
        const char* url;
        const char* logged;
    };
    const Case cases[] = {
        {"https://example.test/ads/config?key=SECRET&v=2", "https://example.test/ads/config"},
        {"http://user:SECRET@example.test:8080/p#frag", "http://example.test:8080/p"},
        {"http://user:SECRET@example.test?q=1", "http://example.test"},
        {"http://example.test/a@b/c", "http://example.test/a@b/c"},
        {"http://example.test/p#SECRET?x", "http://example.test/p"},
        {"example.test/p?SECRET", "example.test/p"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::urlForLog(c.url), c.logged) << c.url;
}
