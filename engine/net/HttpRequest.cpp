#include "engine/net/HttpRequest.h"

#include <cctype>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (std::tolower(a) != std::tolower(b))
            return false;
    }
    return true;
}

// Spaces, C0 controls and DEL: curl would either reject or pass them on, and they
// have no business in the URLs the game builds.
bool isForbiddenUrlChar(unsigned char c) {
    return c <= 0x20 || c == 0x7F;
}

HttpRefusal refuse(HttpError error, std::string text) {
    return {error, std::move(text)};
}

}  // namespace

HttpRefusal checkHttpRequest(const HttpRequest& request) {
    const std::string& url = request.url;
    if (url.empty())
        return refuse(HttpError::InvalidRequest, "refused empty URL");
    for (char c : url) {
        if (isForbiddenUrlChar(static_cast<unsigned char>(c))) {
            return refuse(HttpError::InvalidRequest,
                          "refused URL containing a space or control character");
        }
    }
    // Without an explicit scheme curl would guess one; we only speak http and https.
    if (!startsWithNoCase(url, "http://") && !startsWithNoCase(url, "https://")) {
        return refuse(HttpError::RefusedScheme, "refused scheme: only http and https URLs");
    }
    for (std::size_t i = 0; i < request.headers.size(); ++i) {
        const std::string& line = request.headers[i];
        if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            // The line itself is not quoted: it may carry a credential.
            return refuse(HttpError::InvalidRequest,
                          formatString("refused header line %zu: contains CR, LF or NUL", i + 1));
        }
        if (line.empty())
            return refuse(HttpError::InvalidRequest, "refused empty header line");
    }
    if (request.connectTimeout.count() <= 0 || request.totalTimeout.count() <= 0) {
        return refuse(HttpError::InvalidRequest, "refused request: time-outs must be positive");
    }
    if (request.maxRedirects < 0) {
        return refuse(HttpError::InvalidRequest, "refused request: negative redirect limit");
    }
    return {};
}

std::string urlForLog(std::string_view url) {
    std::size_t authority = url.find("://");
    authority = authority == std::string_view::npos ? 0 : authority + 3;
    const std::size_t end = url.find_first_of("?#", authority);
    std::string_view kept = url.substr(0, end);
    // User information (user:password@) sits between the scheme and the first '/'.
    const std::size_t authorityEnd = std::min(kept.find('/', authority), kept.size());
    const std::size_t at = kept.substr(0, authorityEnd).rfind('@');
    if (at != std::string_view::npos && at >= authority) {
        return std::string(kept.substr(0, authority)) + std::string(kept.substr(at + 1));
    }
    return std::string(kept);
}

}  // namespace engine
