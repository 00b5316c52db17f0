/*
 * Looks up one follower's string in the book, and fills a text's placeholder in one left-to-right
 * pass that builds a new string.
 */
#include "game/BookText.h"

#include "engine/base/Log.h"
#include "game/BookPaths.h"

namespace bookText {

std::string followerText(const engine::ValueMap& book, const char* list, int followerId) {
    auto it = book.find(list);
    // Follower ids start at 1 and list elements at 0, so id 3 reads element 2; testing the id
    // first keeps -1 from becoming a huge std::size_t.
    const engine::Value* text =
        followerId < 1 || it == book.end()
            ? nullptr
            : bookPaths::element(&it->second, static_cast<std::size_t>(followerId - 1));
    if (text == nullptr || text->getType() != engine::Value::Type::String) {
        engine::logError("book", "the scenario book has no text %s[%d] (follower %d)", list,
                         followerId - 1, followerId);
        return "";
    }
    return text->asString();
}

std::string fillFormat(const std::string& format, const std::string& value) {
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            // "%s: 50%% of %s" with "abc" gives "abc: 50% of %s"; the inserted value is not
            // scanned again.
            if (format[i + 1] == 's' && !filled) {
                out += value;
                filled = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace bookText
