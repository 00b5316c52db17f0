#pragma once

#include <string>
#include <string_view>

// Addresses the desktop host hands to the browser or the mail program: which ones may be
// opened, and how mail and share addresses are built.
namespace platform::weblinks {

// Every byte outside the unreserved set (letters, digits, "-._~") as %XX, so UTF-8 text,
// spaces, "&", "#" and line breaks survive as one query value.
std::string percentEncode(std::string_view text);

// An openable http or https address.
bool isWebUrl(std::string_view url);
// An address the host may open: "http://", "https://" or "mailto:" (in any case)
// followed by something, with no space or control character anywhere. Since it must start with a
// scheme, an accepted address can never be read as a command-line option.
bool isOpenableUrl(std::string_view url);

// "mailto:<address>?subject=<subject>", both percent-encoded ("@" kept in the address).
std::string mailtoUrl(std::string_view address, std::string_view subject);

// The web share page of the network named by an app package, with text in it:
// "twitter.android" the microblog's post page, "line.android" the messenger's share
// page, "facebook.katana" the friends network's share page, which takes a link rather
// than text: the first http(s) link in text, else fallbackLink. "" for an unknown
// package, or for the friends network when there is no link at all.
std::string shareUrl(std::string_view package, std::string_view text,
                     std::string_view fallbackLink);

}  // namespace platform::weblinks
