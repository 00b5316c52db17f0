/*
 * Checks the pure string functions that decide which addresses may be opened and that build mail
 * and share addresses. Percent encoding underlies the builders: the text they are given has to
 * come out as data and not as address syntax. An empty string is the builders' answer when there
 * is nothing to share to. The tests are tables or direct comparisons with no shared state, so they
 * can run in any order.
 */
#include "platform/WebLinks.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::weblinks;

TEST(WebLinks, OnlyHttpHttpsAndMailtoAddressesMayBeOpened) {
    struct Case {
        const char* url;
        bool openable;
        bool web;
    };
    // The scheme is matched without regard to case, must stand at the very start and needs
    // something after it. Spaces and control characters are refused anywhere. A mailto address is
    // openable but not a web address, so the two flags differ only in those rows.
    const Case cases[] = {
        {"https://www.example.com/lumora", true, true},
        {"HTTP://EXAMPLE.COM", true, true},
        {"HtTpS://example.com/a?b=c&d=%20", true, true},
        {"mailto:support@example.com?subject=x", true, false},
        {"MAILTO:support@example.com", true, false},
        {"https://例え.jp/パス", true, true},  // non-ASCII bytes are the browser's business
        {"", false, false},
        {"http://", false, false},
        {"mailto:", false, false},
        {"http:/example.com", false, false},
        {"ftp://example.com/file", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"www.example.com", false, false},
        {"--help", false, false},
        {"-https://example.com", false, false},
        {" https://example.com", false, false},
        {"https://example.com/a b", false, false},
        {"https://example.com/\n--version", false, false},
        {"https://example.com/\x7f", false, false},
    };
    for (const Case& c : cases) {
        // Adds the address to a failure message, which would otherwise not tell the rows apart.
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isOpenableUrl(c.url), c.openable);
        EXPECT_EQ(isWebUrl(c.url), c.web);
    }
}

TEST(WebLinks, PercentEncodingKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(percentEncode("aZ09-._~"), "aZ09-._~");
    // A space becomes %20 and not "+", while a literal "+" becomes %2B, so the two can't be
    // confused.
    EXPECT_EQ(percentEncode("a b&c=d/e?f#g+h%\n"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25%0A");
    // Encoding works on UTF-8 bytes: each of these three characters takes three bytes and so gives
    // three escapes.
    EXPECT_EQ(percentEncode("【火】"), "%E3%80%90%E7%81%AB%E3%80%91");
}

TEST(WebLinks, MailtoEncodesAddressAndSubject) {
    EXPECT_EQ(mailtoUrl("support@example.com", "【LumoraAndroid0.1.0】お問い合わせ"),
              "mailto:support@example.com?subject=%E3%80%90LumoraAndroid0.1.0%E3%80%91"
              "%E3%81%8A%E5%95%8F%E3%81%84%E5%90%88%E3%82%8F%E3%81%9B");
    // Characters that would end the address or start a second header are encoded.
    EXPECT_EQ(mailtoUrl("a?cc=x@example.com", "hi&body=x"),
              "mailto:a%3Fcc%3Dx@example.com?subject=hi%26body%3Dx");
    // Ties the builder to the check: a raw space would be refused, so this passes only if both
    // parts were encoded.
    EXPECT_TRUE(isOpenableUrl(mailtoUrl("a b@example.com", "s p a c e")));
}

TEST(WebLinks, ShareUrlsByPackage) {
    const std::string fallback = "https://www.example.com/lumora";
    struct Case {
        const char* package;
        const char* text;
        std::string url;
    };
    // Package names are matched exactly, including case, and an unknown one gives an empty string.
    // A link is recognised in either case but keeps its spelling, so "HTTPS" stays in capitals; it
    // ends before "。", and the second link is ignored.
    const Case cases[] = {
        {"twitter.android", "燃えた & #Lumora",
         "https://twitter.com/intent/tweet?text=%E7%87%83%E3%81%88%E3%81%9F%20%26%20%23Lumora"},
        {"line.android", "a b", "https://line.me/R/share?text=a%20b"},
        // The friends network takes a link: the first one in the text, up to a space or
        // Japanese punctuation ...
        {"facebook.katana", "遊んで HTTPS://store.example.com/x?id=a.b。次 http://other",
         "https://www.facebook.com/sharer/sharer.php?u="
         "HTTPS%3A%2F%2Fstore.example.com%2Fx%3Fid%3Da.b"},
        // ... else the game's own page.
        {"facebook.katana", "no link here",
         "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fwww.example.com%2Flumora"},
        {"", "text", ""},
        {"com.example.unknown", "text", ""},
        {"Twitter.Android", "text", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        EXPECT_EQ(shareUrl(c.package, c.text, fallback), c.url);
    }
    // With neither a link in the text nor a fallback, the result is empty and not a sharer address
    // with nothing in it.
    EXPECT_EQ(shareUrl("facebook.katana", "no link", ""), "");
}

}  // namespace
