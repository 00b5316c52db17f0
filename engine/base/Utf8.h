#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine::utf8 {

// Byte length of a character from its lead byte: below 0x80 one byte, below 0xE0 two,
// below 0xF0 three, else four. Continuation bytes are not special-cased, so text is
// walked the same way whether or not it is well formed.
std::size_t charLength(unsigned char lead);

// The characters of a text, walked by lead byte; a last character cut short by the
// end of the text keeps only the bytes that are there.
std::vector<std::string_view> characters(std::string_view text);

// Number of characters as characters() counts them.
std::size_t length(std::string_view text);

}  // namespace engine::utf8
