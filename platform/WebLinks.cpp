/*
 * Checks and builds the address strings that leave the program. isOpenableUrl is the base test,
 * and isWebUrl narrows it by ruling out mail. The builders put fixed text around values that pass
 * through encode, so a value supplied by the caller cannot add a query separator of its own. No
 * state is kept between calls, so their order does not matter.
 */
#include "platform/WebLinks.h"

#include <initializer_list>

namespace platform::weblinks {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// ASCII only, whatever the process's locale.
bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Space, control characters and DEL end a link in text and make an address unusable.
bool isBreak(unsigned char c) {
    return c <= 0x20 || c == 0x7f;
}

std::string encode(std::string_view text, std::string_view keep) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Without the unsigned cast a byte above 0x7f could be negative and index kHex out of
        // range. Byte 0xE3 gives 'E' from c >> 4 = 14 and '3' from c & 0x0f = 3, so "%E3".
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c) || keep.find(ch) != std::string_view::npos) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0f];
        }
    }
    return out;
}

// The first "http://" or "https://" link in text, up to a space, a control character
// or a non-ASCII byte (Japanese punctuation often follows a link directly).
std::string_view firstLink(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        if (startsWithNoCase(rest, "http://") || startsWithNoCase(rest, "https://")) {
            std::size_t end = 0;
            while (end < rest.size() && !isBreak(static_cast<unsigned char>(rest[end])) &&
                   static_cast<unsigned char>(rest[end]) < 0x80) {
                ++end;
            }
            return rest.substr(0, end);
        }
    }
    return {};
}

}  // namespace

std::string percentEncode(std::string_view text) {
    return encode(text, "");
}

bool isWebUrl(std::string_view url) {
    return isOpenableUrl(url) && !startsWithNoCase(url, "mailto:");
}

bool isOpenableUrl(std::string_view url) {
    std::size_t schemeLength = 0;
    for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
        if (startsWithNoCase(url, scheme)) {
            schemeLength = scheme.size();
        }
    }
    if (schemeLength == 0 || url.size() == schemeLength) {
        return false;
    }
    for (char c : url) {
        if (isBreak(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string mailtoUrl(std::string_view address, std::string_view subject) {
    return "mailto:" + encode(address, "@") + "?subject=" + percentEncode(subject);
}

std::string shareUrl(std::string_view package, std::string_view text,
                     std::string_view fallbackLink) {
    if (package == "twitter.android") {
        return "https://twitter.com/intent/tweet?text=" + percentEncode(text);
    }
    if (package == "line.android") {
        return "https://line.me/R/share?text=" + percentEncode(text);
    }
    if (package == "facebook.katana") {
        std::string_view link = firstLink(text);
        if (link.empty()) {
            link = fallbackLink;
        }
        if (link.empty()) {
            return "";
        }
        return "https://www.facebook.com/sharer/sharer.php?u=" + percentEncode(link);
    }
    return "";
}

}  // namespace platform::weblinks
