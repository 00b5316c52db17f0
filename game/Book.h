#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/BookRules.h"

// The scenario book as typed records, read once from the property list (BookLoader) and
// shared by every screen. Lists are indexed as the book indexes them: followers by id - 1,
// mobs by id - 1 (names) or id - 11 (their tmeets), news by id - 1.
//
// The loader guarantees every type and every field a record requires; what it cannot
// see (an index pointing into another list, the seven entries of a per-follower list,
// the story's rules) the start-up lint checks. The lookups below return nullptr for an
// index the book does not have, so a stale save or a partial test book shows nothing
// rather than crashing.
namespace book {

inline constexpr const char* kFileName = "settings.plist";

// A tmeet record: every timeline, detail and conversation record shows one.
struct Tmeet {
    std::string text{};  // "tmeet": "[ID]" and "[NAME]" are replaced when shown
    std::optional<std::string> image{};
    std::optional<std::string> url{};  // promotional tmeets open it
    std::optional<int> rt{}, fav{};
    bool retweet = false;  // "rt_tmeet": the cell carries the retweet banner
    std::optional<int> detailId{};
    std::optional<int> mobId{};  // shown as posted by this mob
};
using TmeetList = std::vector<Tmeet>;

// Tmeets of a follower's special group to post, from index 0.
struct SpecialPost {
    int group = 0;
    int count = 0;
};

// A follower's message in the conversation ("branch_tmeet"); answer 0 opens it.
struct Answer : Tmeet {
    std::optional<int> nextSet;  // "branch_id": the choice set offered after it
    std::optional<SpecialPost> special;
};

// One reply button of a choice set ("branch").
struct Choice {
    std::string label;  // "choice": the button's text
    Tmeet sent;         // "tmeet": the reply as the conversation shows it once sent
    int replyId = -1;   // the follower's answer to it
    std::optional<int> fireFlag;
    std::optional<bool> block;  // present: the choice takes the block path
    std::optional<bool> end;    // present: the choice takes the ending path
    std::optional<SpecialPost> special;
    std::optional<int> span;  // present: choosing it starts a new wait

    bool blocks() const { return block.value_or(false); }
    bool ends() const { return end.value_or(false); }
};
using ChoiceSet = std::vector<Choice>;

struct Follower {
    // Absent when the book's per-follower list has no entry for this follower.
    std::optional<std::string> name, id, profile, homeProfile, normalEnd;
    std::optional<double> gauge;
    std::optional<Tmeet> firstTmeet;
    std::vector<TmeetList> tmeetGroups;  // "tmeet"
    std::vector<ChoiceSet> choiceSets;   // "branch"
    std::vector<Answer> answers;         // "branch_tmeet"
    std::vector<TmeetList> specialGroups;
    // Absent when "end_tmeet" has no entry for this follower: a cleared follower
    // then posts nothing, where an empty list is a content error.
    std::optional<TmeetList> endTmeets;
    TmeetList endMobTmeets;
    std::vector<TmeetList> detailThreads;
};

struct Dialogs {
    std::optional<std::string> notMovie, endRollAfter;
    std::array<std::optional<std::string>, 5> gameOver;  // "game_over00".."game_over04"
};

// The choice set an answer leads to.
struct Offer {
    int set = -1;
    const ChoiceSet* choices = nullptr;  // nullptr: the answer leads nowhere the book has
};

// The record a packed record names, with its book path for messages.
struct RecordRef {
    const Tmeet* tmeet = nullptr;  // nullptr: the book has no such record
    std::string path;              // "tmeet[2][0][5]"; "" for a class that has no record
};

struct Book {
    std::array<Follower, bookRules::kFollowers> followers;
    std::vector<std::string> mobNames, mobIds;  // "name_mob", "id_mob": mob id - 1
    std::vector<TmeetList> mobTmeets;           // "tmeet_mob": mob id - 11
    TmeetList ads;                              // "tmeet_ad"
    std::vector<std::string> news, hints;
    std::optional<std::string> notice;
    Dialogs dialogs;
    std::optional<std::string> shareBase;    // "share"."base"
    std::optional<std::string> packageName;  // "app"."PACKAGE_NAME"
    std::optional<std::string> blockHome;    // "other_text"."block_home"

    // Follower 1..7, or nullptr.
    const Follower* follower(int id) const;
    const ChoiceSet* choiceSet(int follower, int set) const;
    const Choice* choice(int follower, int set, int index) const;
    const Answer* answer(int follower, int reply) const;
    // The choice set offered after answer `reply`.
    Offer setAfter(int follower, int reply) const;
    const TmeetList* specialGroup(int follower, int group) const;
    const Tmeet* specialTmeet(int follower, int group, int index) const;
    const TmeetList* detailThread(int follower, int thread) const;
    const TmeetList* tmeetGroup(int follower, int group) const;
    const TmeetList* mobTmeetList(int mob) const;
    const std::string* mobName(int mob) const;
    const std::string* mobHandle(int mob) const;

    // The record of a packed record's class, chara, branch and index (the classes of
    // game/PackedRecord.h); a player's reply (class 3) is the choice's sent text.
    RecordRef record(int classId, int chara, int branch, int index) const;
};

// The element i of a list, or nullptr (a negative i included).
template <typename T>
const T* item(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? &list[static_cast<std::size_t>(i)]
                                                               : nullptr;
}

// "branch[0][3][1]", for messages.
std::string pathOf(const char* list, std::initializer_list<int> indexes);

// Logs that the book has no `path` and what could not be done because of it
// ("settings.plist has no branch[0][3][1]: the answer cannot be delivered").
void missing(const std::string& path, const char* consequence);

}  // namespace book
