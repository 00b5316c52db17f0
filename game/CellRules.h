#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/Book.h"

namespace engine {
class KeyValueStore;
}

// The rules of a tmeet cell that need no nodes: which book record a packed record shows
// and as whom, the icon, name, handle and date it shows, which taps it takes, which
// letters of its text are links and the conversation list's preview of that text.
//
// A record or name missing from the book is a content error: it is logged once per book
// path (tag "cell") and the cell shows nothing in its place.
namespace cellRules {

inline constexpr engine::Color3B kGrey{140, 140, 140};
inline constexpr engine::Color3B kLinkColor{32, 153, 254};

// The status mark of a follower the player owes a reply, with kBadgeMarkFrame on it.
inline constexpr const char* kBadgeFrame = "batch.png";
inline constexpr const char* kBadgeMarkFrame = "batch_bikkurimark.png";

// What a packed record shows.
struct Source {
    const book::Tmeet* tmeet = nullptr;  // the book's record (the book outlives the cell)
    int charaId = 0;                     // the account shown: 0 the player, a follower or a mob id
    bool mob = false;  // drawn as a mob: mob icon, name and handle, no profile tap
    std::string path;  // the record's book path ("tmeet[2][0][5]"); "" for no record
};

// Logs that the book has no path ("tmeet_ad[0].url"), once per path.
void reportMissing(const std::string& path);

// Looks the record's class, chara, branch and index up in the book:
//   0 tmeet[n-1][b][i]          1 tmeet_mob[n-11][i] (mob)    2 branch_tmeet[n-1][i]
//   3 branch[n-1][b][i], shown as the player (chara 0) except on the conversation list
//   4 special_tmeet[n-1][b][i], shown as its mob_id when it has one
//   5 end_tmeet[n-1][i]         6 end_tmeet_mob[n-1][i], shown as its mob_id
//   7 first_tmeet[n-1]          8 detail_tmeet[n-1][b][i]
//   9 detail_tmeet[n-1][b][i], shown as its mob_id        10 tmeet_ad[n-1]
// Any other class has no record. talkList: the cell is for the conversation list.
Source lookUp(const book::Book& book, const std::string& entry, bool talkList);

// The sprite frame of the cell's icon.
std::string iconFrame(const Source& source, int classId, bool talkList, int userIcon);

struct Names {
    std::string name;
    std::string handle;
};
// The name and handle shown: the book's for followers and mobs (handles as stored), the
// save store's for the player (handle with "@").
Names names(const book::Book& book, const engine::KeyValueStore& store, const Source& source,
            bool talkList);

// The record's date prefix; "06/02" for every non-mob cell of follower 7.
std::string dateText(const std::string& entry, const Source& source);

// Fixed when the cell is built.
struct Flags {
    bool talk = false;            // a tap opens the conversation
    bool detail = false;          // a tap opens the detail thread
    bool promotional = false;     // a tap opens the record's url; no name, handle or date
    bool hasPicture = false;      // the cell shows the record's image
    bool iconButton = false;      // the icon opens a profile
    bool pressHighlight = false;  // the cell takes taps as a whole
};
Flags flags(int classId, const Source& source, bool talkList);

// The links of a text and its preview.
struct TextScan {
    std::vector<int> linkLetters;  // letter (= character) numbers in the link colour, ascending
    std::string preview;           // the conversation list's text, "..." included
};
// Walks the text once by UTF-8 lead byte. A mention or hashtag runs from "@" (or "#" not
// directly followed by ")") up to the next space or line break. Characters outside them
// are counted for the preview, which ends before the 21st counted character or before a
// line break counted second or later. Once the preview has ended, the first "p" outside
// a mention starts a link to the end of a text that contains "pict.".
TextScan scanText(std::string_view text);

// The marks of a follower's row on the conversation list.
struct TalkListMarks {
    std::string clear;   // "clear_on.png" / "clear_off.png"
    std::string flame;   // "flamingend_on.png" / "flamingend_off.png"
    std::string status;  // flamed, cleared, blocked, kBadgeFrame when menuBadge, or ""
};
TalkListMarks talkListMarks(const engine::KeyValueStore& store, int followerId, bool menuBadge);

}  // namespace cellRules
