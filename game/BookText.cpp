/*
 * Fetches a follower's text from the scenario book, and fills one value into a printf-style text
 * without handing that text to printf.
 */
#include "game/BookText.h"

#include "engine/base/Log.h"

namespace bookText {

std::string followerText(const book::Book& book, FollowerText which, int followerId) {
    struct Field {
        const char* list;
        std::optional<std::string> book::Follower::*text;
    };
    static constexpr Field kFields[] = {
        {"name", &book::Follower::name},
        {"id", &book::Follower::id},
        {"profile", &book::Follower::profile},
        {"home_profile", &book::Follower::homeProfile},
        {"normal_end", &book::Follower::normalEnd},
    };
    // The enum value is the index, so kFields must keep the order of FollowerText: Handle is 1 and
    // picks the "id" row.
    const Field& field = kFields[static_cast<int>(which)];
    const book::Follower* follower = book.follower(followerId);
    // The null test comes first because the member pointer is applied to follower; an optional
    // without a value counts as missing too.
    if (follower == nullptr || !(follower->*field.text)) {
        engine::logError("book", "the scenario book has no text %s[%d] (follower %d)", field.list,
                         followerId - 1, followerId);
        return "";
    }
    return *(follower->*field.text);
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
            // A later "%s" stays as written: "%s %s 5%%" filled with "A" gives "A %s 5%".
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
