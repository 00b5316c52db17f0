/*
 * Decides what a tmeet cell shows and how it reacts, without touching any node. lookUp comes
 * first: it resolves a packed entry to a Source, which iconFrame, names, dateText and flags then
 * read instead of searching the book for the record again. The account in a Source depends on
 * talkList, so the same value has to be passed to lookUp and to the functions that take the
 * Source. scanText and talkListMarks stand apart and work from a plain text and from the save
 * store.
 */
#include "game/CellRules.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/store/KeyValueStore.h"
#include "game/BookRules.h"
#include "game/PackedRecord.h"
#include "game/SaveKeys.h"

namespace cellRules {
namespace {

constexpr const char* kPastFollowerDate = "06/02";
constexpr int kPreviewCounted = 20;  // counted characters the preview keeps at most

// The text of a name list's element, or "" (reported) when there is none.
std::string listText(const std::string* text, const char* key, int index) {
    if (text == nullptr) {
        reportMissing(std::string(key) + "[" + std::to_string(index) + "]");
        return "";
    }
    return *text;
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

Source lookUp(const book::Book& book, const std::string& entry, bool talkList) {
    Source source;
    const int classId = record::getClassId(entry);
    const int n = record::getCharaId(entry);
    source.charaId = n;

    book::RecordRef found =
        book.record(classId, n, record::getBranchId(entry), record::getTmeetIndex(entry));
    // An empty path is not reported as an error. charaId is already set, so the caller still gets
    // the account number of the entry.
    if (found.path.empty()) {
        return source;  // a class without a record
    }
    source.tmeet = found.tmeet;
    source.path = std::move(found.path);
    const std::string& path = source.path;
    // A path without a record is a content error, yet the switch below still runs so that the cell
    // gets its account and mob state.
    if (source.tmeet == nullptr) {
        reportMissing(path);
    }

    const bool hasMob = source.tmeet != nullptr && source.tmeet->mobId;
    const int mobId = hasMob ? *source.tmeet->mobId : 0;
    switch (classId) {
        case record::kClassMobTmeet:
            source.mob = true;
            break;
        case record::kClassPlayerReply:
            // Id 0 makes iconFrame and names choose the player; the conversation list keeps n
            // because its row stands for the follower.
            source.charaId = talkList ? n : 0;
            break;
        case record::kClassSpecialTmeet:
            // Without a mob_id the cell stays with account n and is not drawn as a mob.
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
            } else if (source.tmeet != nullptr) {
                // Reported only when the record exists, since a missing record has already been
                // reported under its own path. charaId then remains n.
                reportMissing(path + ".mob_id");
            }
            break;
        default:
            break;
    }
    return source;
}

std::string iconFrame(const Source& source, int classId, bool talkList, int userIcon) {
    const int id = source.charaId;
    // The order of the tests matters, and names follows the same one: the conversation list wins
    // over everything, then id 0 means the player, and only then does the mob flag or the class
    // count.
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

Names names(const book::Book& book, const engine::KeyValueStore& store, const Source& source,
            bool talkList) {
    const int id = source.charaId;
    if (!talkList && id == 0) {
        return {store.getStringForKey(saveKey::kUserName, "zoz"),
                "@" + store.getStringForKey(saveKey::kUserId, "homu_homu")};
    }
    if (!talkList && source.mob) {
        // Ids count from 1 and the book's lists from 0, so a missing name of mob 3 is reported as
        // name_mob[2].
        return {listText(book.mobName(id), "name_mob", id - 1),
                listText(book.mobHandle(id), "id_mob", id - 1)};
    }
    const book::Follower* follower = book.follower(id);
    return {listText(follower != nullptr && follower->name ? &*follower->name : nullptr, "name",
                     id - 1),
            listText(follower != nullptr && follower->id ? &*follower->id : nullptr, "id", id - 1)};
}

std::string dateText(const std::string& entry, const Source& source) {
    // The mob test is needed because mobs have their own numbering: a mob whose id equals
    // kPastFollower keeps the date of its entry.
    if (!source.mob && source.charaId == bookRules::kPastFollower) {
        return kPastFollowerDate;
    }
    return record::getTlDate(entry);
}

Flags flags(int classId, const Source& source, bool talkList) {
    Flags f;
    f.talk = classId == record::kClassFirstTmeet || talkList;
    f.detail = source.tmeet != nullptr && source.tmeet->detailId;
    f.promotional = classId == record::kClassAdTmeet;
    // The conversation list shows the preview text only, so a record's image is left out there.
    f.hasPicture = source.tmeet != nullptr && source.tmeet->image && !talkList;
    f.iconButton = !source.mob && !f.promotional;
    f.pressHighlight = classId != record::kClassMobTmeet;
    return f;
}

// letter numbers characters while at counts bytes; linkLetters needs the former, substr the
// latter. Both move on once per character, so a three-byte character advances at by 3 and letter
// by 1.
TextScan scanText(std::string_view text) {
    TextScan scan;
    const bool hasPict = text.find("pict.") != std::string_view::npos;
    bool inTag = false;       // inside a mention or hashtag
    bool previewOpen = true;  // characters still go into the preview
    int counted = 0;          // characters outside mentions and hashtags
    int letter = 0;
    for (std::size_t at = 0; at < text.size(); ++letter) {
        // The clamp keeps a multi-byte character that is cut off at the end of the text from
        // pushing at past the size.
        const std::size_t length = std::min(
            engine::utf8::charLength(static_cast<unsigned char>(text[at])), text.size() - at);
        const std::string_view ch = text.substr(at, length);
        // The space or line break that ends a tag is not part of it: it falls through and is
        // counted like any ordinary character.
        if (inTag && (ch == " " || isLineBreak(ch))) {
            inTag = false;
        } else if (!inTag &&
                   (ch == "@" || (ch == "#" && !(at + 1 < text.size() && text[at + 1] == ')')))) {
            // "#" followed by ")" does not get here and stays plain text, whereas a "#" at the
            // very end of the text does open a tag.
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
            // The character that closes the preview is dropped. The 20th counted character is
            // still kept and the 21st is not; a line break is kept only as the very first counted
            // character. Tags add to the preview without using up this budget.
            if (counted > kPreviewCounted || (isLineBreak(ch) && counted >= 2)) {
                previewOpen = false;
            } else {
                scan.preview += ch;
            }
        }
        // at has already moved past ch, so at - length is where ch starts. The check comes after
        // the preview step, so the character that closes the preview can itself start the link.
        if (!previewOpen && hasPict && ch == "p" && text.substr(at - length).starts_with("pict.")) {
            // A picture link: from its "pict." to the end of the text.
            const int letters =
                letter + static_cast<int>(engine::utf8::length(text.substr(at))) + 1;
            // letters is one past the last character: "pict.x" starting at letter 30 leaves 5
            // characters after the "p", giving 36, so 30 to 35 are marked.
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
    // Only one status is shown, and the first match wins: a follower that is both flamed and
    // blocked gets the flaming mark. The badge comes last, so it appears only when none of the
    // three flags is set.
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
