/*
 * Walks UTF-8 text by lead byte alone, and since characters() and length() take the same steps,
 * the count matches the list's size.
 */
#include "engine/base/Utf8.h"

#include <algorithm>

namespace engine::utf8 {

std::size_t charLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        // The clamp keeps the last step inside the text: with two bytes left, a lead of 0xE2 asks
        // for 3 and gets 2.
        std::size_t n = std::min(charLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        i += std::min(charLength(static_cast<unsigned char>(text[i])), text.size() - i);
    }
    return count;
}

}  // namespace engine::utf8
