/*
 * Resolves a packed record in stages. lookUp turns its class and ids into a path of list indexes,
 * copies the map found there and settles whose account is shown. iconFrame, names, dateText and
 * flags then work from that Source, so it has to be filled first. scanText and talkListMarks stand
 * apart: one reads just the text, the other just the save store and its arguments.
 */
#include "game/CellRules.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookPaths.h"
#include "game/BookRules.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace cellRules {
namespace {

using engine::Value;
using engine::ValueMap;

constexpr const char* kPastFollowerDate = "06/02";
constexpr int kPreviewCounted = 20;  // counted characters the preview keeps at most

// Where a class's record sits: a root list and the indexes into it.
struct Place {
    const char* list = nullptr;
    std::vector<int> indexes;
};

// Chara ids count from 1, so n - 1 is the list index, while branch and index are used as they are:
// chara 3, branch 0, index 5 of the tmeet class gives {2, 0, 5}. The indexes must follow the
// nesting of the book's lists, because lookUp descends in that order.
Place placeOf(const std::string& entry) {
    const int n = record::getCharaId(entry);
    const int b = record::getBranchId(entry);
    const int i = record::getTmeetIndex(entry);
    switch (record::getClassId(entry)) {
        case record::kClassTmeet:
            return {"tmeet", {n - 1, b, i}};
        case record::kClassMobTmeet:
            return {"tmeet_mob", {n - bookRules::kFirstTimelineMob, i}};
        case record::kClassBranchTmeet:
            return {"branch_tmeet", {n - 1, i}};
        case record::kClassPlayerReply:
            return {"branch", {n - 1, b, i}};
        case record::kClassSpecialTmeet:
            return {"special_tmeet", {n - 1, b, i}};
        case record::kClassEndTmeet:
            return {"end_tmeet", {n - 1, i}};
        case record::kClassEndTmeetMob:
            return {"end_tmeet_mob", {n - 1, i}};
        case record::kClassFirstTmeet:
            return {"first_tmeet", {n - 1}};
        case record::kClassDetailTmeet:
        case record::kClassDetailMob:
            return {"detail_tmeet", {n - 1, b, i}};
        case record::kClassAdTmeet:
            return {"tmeet_ad", {n - 1}};
        default:
            return {};
    }
}

// place.list must not be null, since a std::string cannot be built from a null pointer; lookUp
// returns before this call for a class without a record.
std::string pathText(const Place& place) {
    std::string path = place.list;
    for (int index : place.indexes) {
        path += "[" + std::to_string(index) + "]";
    }
    return path;
}

const Value* rootList(const ValueMap& book, const char* key) {
    auto it = book.find(key);
    return it == book.end() ? nullptr : &it->second;
}

// An id of 0 becomes index -1 after the subtraction; without the sign test the cast would turn it
// into a huge position.
const Value* elementAt(const Value* list, int index) {
    return index < 0 ? nullptr : bookPaths::element(list, static_cast<std::size_t>(index));
}

// The string element index of a root list, or "" (reported) when there is none.
std::string listText(const ValueMap& book, const char* key, int index) {
    const Value* v = elementAt(rootList(book, key), index);
    if (v == nullptr) {
        reportMissing(std::string(key) + "[" + std::to_string(index) + "]");
        return "";
    }
    return v->asString();
}

bool has(const ValueMap& map, const char* key) {
    return map.find(key) != map.end();
}

bool isLineBreak(std::string_view ch) {
    return ch == "\r" || ch == "\n";
}

}  // namespace

void reportMissing(const std::string& path) {
    // Once per path: lists are rebuilt often, and a bad entry would repeat its error.
    static std::set<std::string> reported;
    if (reported.insert(path).second) {
        engine::logError("cell", "content error: the scenario book has no %s", path.c_str());
    }
}

Source lookUp(const ValueMap& book, const std::string& entry, bool talkList) {
    Source source;
    const int classId = record::getClassId(entry);
    const int n = record::getCharaId(entry);
    source.charaId = n;

    const Place place = placeOf(entry);
    if (place.list == nullptr) {
        return source;  // a class without a record
    }
    const Value* found = rootList(book, place.list);
    for (int index : place.indexes) {
        found = elementAt(found, index);
    }
    source.path = pathText(place);
    const std::string& path = source.path;
    if (found == nullptr || found->getType() != Value::Type::Map) {
        reportMissing(path);
    } else {
        // When this copy is not made the map stays empty, so the later tests for mob_id, detail_id
        // and image fail and the cell has none of them.
        source.tmeet = found->asValueMap();
        if (!has(source.tmeet, "tmeet")) {
            reportMissing(path + ".tmeet");
        }
    }

    const bool hasMob = has(source.tmeet, "mob_id");
    const int mobId = hasMob ? source.tmeet.at("mob_id").asInt() : 0;
    switch (classId) {
        case record::kClassMobTmeet:
            source.mob = true;
            break;
        case record::kClassPlayerReply:
            // Chara 0 makes iconFrame and names pick the player's own icon and name; the
            // conversation list keeps n because its row stands for the follower.
            source.charaId = talkList ? n : 0;
            break;
        case record::kClassSpecialTmeet:
            if (hasMob) {
                source.charaId = mobId;
                source.mob = true;
            }
            break;
        case record::kClassEndTmeetMob:
        case record::kClassDetailMob:
            source.mob = true;
            if (hasMob) {
                source.charaId = mobId;
            } else if (!source.tmeet.empty()) {
                // An empty record has already been reported above, so only a filled one without
                // mob_id gets this message.
                reportMissing(path + ".mob_id");
            }
            break;
        default:
            break;
    }
    return source;
}

// The order of the tests matters: the conversation list ignores mob and class, and the player's id
// 0 is caught before the mob test. Ids are padded to two digits, so mob 3 gives
// "mobu_icon_03.png".
std::string iconFrame(const Source& source, int classId, bool talkList, int userIcon) {
    const int id = source.charaId;
    if (talkList) {
        return engine::formatString("divizov_icon_%02d.png", id);
    }
    if (id == 0) {
        return engine::formatString("divizov_icon_my_%02d.png", userIcon);
    }
    if (source.mob) {
        return engine::formatString("mobu_icon_%02d.png", id);
    }
    if (classId == record::kClassAdTmeet) {
        return engine::formatString("velkor_icon_%02d.png", id);
    }
    return engine::formatString("divizov_icon_%02d.png", id);
}

// Book names are stored from element 0, so id 1 reads name[0]. The player's id 0 has to be caught
// first, or id - 1 would ask for element -1.
Names names(const ValueMap& book, const engine::KeyValueStore& store, const Source& source,
            bool talkList) {
    const int id = source.charaId;
    if (!talkList && id == 0) {
        return {store.getStringForKey(saveKey::kUserName, "zoz"),
                "@" + store.getStringForKey(saveKey::kUserId, "homu_homu")};
    }
    if (!talkList && source.mob) {
        return {listText(book, "name_mob", id - 1), listText(book, "id_mob", id - 1)};
    }
    return {listText(book, "name", id - 1), listText(book, "id", id - 1)};
}

std::string dateText(const std::string& entry, const Source& source) {
    // Mob ids and follower ids both count from 1 in their own lists, so the mob test keeps a mob
    // with the same number from getting the fixed date.
    if (!source.mob && source.charaId == bookRules::kPastFollower) {
        return kPastFollowerDate;
    }
    return record::getTlDate(entry);
}

Flags flags(int classId, const Source& source, bool talkList) {
    Flags f;
    f.talk = classId == record::kClassFirstTmeet || talkList;
    f.detail = has(source.tmeet, "detail_id");
    f.promotional = classId == record::kClassAdTmeet;
    f.hasPicture = has(source.tmeet, "image") && !talkList;
    f.iconButton = !source.mob && !f.promotional;
    f.pressHighlight = classId != record::kClassMobTmeet;
    return f;
}

// letter counts characters while at counts bytes, so linkLetters stays right for text with
// multi-byte characters. Characters of a mention enter an open preview without being counted, so a
// long mention does not use up the limit of 20.
TextScan scanText(std::string_view text) {
    TextScan scan;
    const bool hasPict = text.find("pict.") != std::string_view::npos;
    bool inTag = false;       // inside a mention or hashtag
    bool previewOpen = true;  // characters still go into the preview
    int counted = 0;          // characters outside mentions and hashtags
    int letter = 0;
    for (std::size_t at = 0; at < text.size(); ++letter) {
        // A character cut off at the end of the text is clamped to the bytes that remain, so at
        // does not pass text.size().
        const std::size_t length = std::min(
            engine::utf8::charLength(static_cast<unsigned char>(text[at])), text.size() - at);
        const std::string_view ch = text.substr(at, length);
        // The space or line break that ends a tag is not part of the link; it falls through and is
        // counted like plain text.
        if (inTag && (ch == " " || isLineBreak(ch))) {
            inTag = false;
        } else if (!inTag &&
                   (ch == "@" || (ch == "#" && !(at + 1 < text.size() && text[at + 1] == ')')))) {
            inTag = true;
        }
        at += length;

        if (inTag) {
            scan.linkLetters.push_back(letter);
            if (previewOpen) {
                scan.preview += ch;
            }
            continue;
        }
        if (previewOpen) {
            ++counted;
            // A line break as the first counted character is kept. In "ab", a line break and "cd",
            // the break is the third counted character, so it closes the preview and the result is
            // "ab...".
            if (counted > kPreviewCounted || (isLineBreak(ch) && counted >= 2)) {
                previewOpen = false;
            } else {
                scan.preview += ch;
            }
        }
        // at has already moved past the p, so at - length points back to it.
        if (!previewOpen && hasPict && ch == "p" && text.substr(at - length).starts_with("pict.")) {
            // A picture link: from its "pict." to the end of the text.
            const int letters =
                letter + static_cast<int>(engine::utf8::length(text.substr(at))) + 1;
            // With the p at letter 25 and "pict.ab" left, six characters follow it, so letters is
            // 25 + 6 + 1 = 32 and letters 25 to 31 are marked.
            for (int k = letter; k < letters; ++k) {
                scan.linkLetters.push_back(k);
            }
            break;
        }
    }
    scan.preview += "...";
    return scan;
}

TalkListMarks talkListMarks(const engine::KeyValueStore& store, int followerId, bool menuBadge) {
    TalkListMarks marks;
    marks.clear = store.getBoolForKey(saveKey::followerClear(followerId), false) ? "clear_on.png"
                                                                                 : "clear_off.png";
    marks.flame = store.getBoolForKey(saveKey::followerFire(followerId), false)
                      ? "flamingend_on.png"
                      : "flamingend_off.png";
    // The order sets the priority when several flags are stored: flaming wins over clear, clear
    // over block, and the badge shows only when none of the three is set.
    if (store.getBoolForKey(saveKey::followerFireNow(followerId), false)) {
        marks.status = "mark_flaming.png";
    } else if (store.getBoolForKey(saveKey::followerClearNow(followerId), false)) {
        marks.status = "mark_clear.png";
    } else if (store.getBoolForKey(saveKey::followerBlock(followerId), false)) {
        marks.status = "mark_block.png";
    } else if (menuBadge) {
        marks.status = kBadgeFrame;
    }
    return marks;
}

}  // namespace cellRules
