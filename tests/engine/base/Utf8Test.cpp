/*
 * Checks that UTF-8 text is split by the length its lead bytes announce, and that a cut-off last
 * character never reaches past the end.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace utf8 = engine::utf8;

// The length comes from the byte's range alone and says nothing about validity: even 0x80, which
// cannot start a character, counts as 2, and 0xFF as 4.
TEST(Utf8, CharacterLengthFromLeadByte) {
    const std::pair<unsigned char, std::size_t> cases[] = {
        {0x00, 1}, {0x41, 1}, {0x7F, 1}, {0x80, 2}, {0xC3, 2}, {0xDF, 2},
        {0xE0, 3}, {0xE3, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xFF, 4},
    };
    for (auto [lead, length] : cases) {
        EXPECT_EQ(utf8::charLength(lead), length) << "lead 0x" << std::hex << int(lead);
    }
}

TEST(Utf8, SplitsMixedTextIntoCharacters) {
    const std::string text = "a\xC3\xA9\xE3\x81\x82\xF0\x9F\x94\xA5z";  // a é あ 🔥 z
    std::vector<std::string_view> chars = utf8::characters(text);
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[1], "\xC3\xA9");
    EXPECT_EQ(chars[2], "\xE3\x81\x82");
    EXPECT_EQ(chars[3], "\xF0\x9F\x94\xA5");
    EXPECT_EQ(utf8::length(text), 5u);
}

TEST(Utf8, TruncatedLastCharacterStaysInsideTheText) {
    const std::string text = "ab\xE3\x81";  // a three-byte character cut after two bytes
    std::vector<std::string_view> chars = utf8::characters(text);
    ASSERT_EQ(chars.size(), 3u);
    // The lead byte 0xE3 announces three bytes but two remain, so the last view is shortened to
    // two.
    EXPECT_EQ(chars[2], "\xE3\x81");
    EXPECT_EQ(utf8::length(text), 3u);
    EXPECT_EQ(utf8::length(""), 0u);
}
