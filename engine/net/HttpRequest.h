#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One HTTP GET. Only http:// and https:// URLs are accepted, for the request and for
// every redirect it follows. Every member has an initializer so that designated
// initializers ({.url = u, .totalTimeout = 5s}) leave the rest at their defaults.
struct HttpRequest {
    std::string url{};
    // Whole header lines ("Name: value"), sent exactly as given: never split, merged or
    // rewritten. A line containing CR, LF or NUL makes the request fail before sending.
    // Values are never logged (credentials travel here).
    std::vector<std::string> headers{};
    // Both must be positive: libcurl treats 0 as "no limit".
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // Largest body accepted; a longer one aborts the transfer with BodyTooLarge.
    std::size_t maxBodyBytes = 1024 * 1024;
    // Redirects followed before the request fails with TooManyRedirects.
    int maxRedirects = 5;
    // Log tag for this request's lines.
    std::string tag = "Http";
};

enum class HttpError {
    None,              // the transfer completed (whatever the HTTP status)
    InvalidRequest,    // refused before sending: URL, header line or limits
    RefusedScheme,     // a scheme other than http or https, in the URL or a redirect
    BodyTooLarge,      // the body exceeded HttpRequest::maxBodyBytes
    TimedOut,          // connect or total time-out
    ConnectFailed,     // host not resolved or connection refused
    TooManyRedirects,  // more than HttpRequest::maxRedirects
    BadReply,          // empty, malformed, truncated or reset reply
    Other,             // any other transfer failure (TLS, out of memory, ...)
};

struct HttpResponse {
    // True when the transfer completed, whatever the status: a 404 succeeded.
    bool succeeded = false;
    // Status of the last response received; 0 when none arrived.
    long statusCode = 0;
    // The complete body when succeeded; empty on failure (a partial body is dropped).
    std::string body{};
    HttpError error = HttpError::None;
    // Human-readable reason when !succeeded ("timed out: ...", "body larger than N bytes").
    std::string errorText{};
};

using HttpCallback = std::function<void(HttpResponse response)>;

// The failure a request gets without being sent; error is None when it may be sent.
struct HttpRefusal {
    HttpError error = HttpError::None;
    std::string text{};
};

// Checks the URL (scheme http or https, no spaces or control characters), every header
// line (no CR, LF or NUL) and the limits. The text never quotes a header line.
HttpRefusal checkHttpRequest(const HttpRequest& request);

// The URL as it may appear in logs: without user information, query and fragment.
std::string urlForLog(std::string_view url);

}  // namespace engine
